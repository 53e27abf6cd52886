// What a school's admin console relies on when it force-installs the site as a web app on managed
// Chromebooks, read from the built site's manifest without a browser:
//   node --test manifest.test.mjs   (VORANKA_SITE: the site folder)
// The app is added by the site's address. Chrome takes the app's identity from the manifest's id,
// or from its start_url where it has none; the site must be that one app wherever a school puts
// it, at its host's root or in a folder, and a later version at the same address must update it.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

const site = path.resolve(process.env.VORANKA_SITE || new URL('../../build-web/site', import.meta.url).pathname);
const manifest = JSON.parse(readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));

// The start URL, scope and identity a browser reads from the manifest at this address, by the
// manifest's own rules: start_url and scope against the manifest's address, id against the start
// URL's origin, with the start URL in its place when it is missing or of another origin.
function read(address) {
  const at = new URL('manifest.webmanifest', address);
  const start = new URL(manifest.start_url, at);
  const scope = new URL(manifest.scope, at);
  let identity = start;
  if (typeof manifest.id === 'string' && manifest.id !== '') {
    const id = new URL(manifest.id, start.origin);
    if (id.origin === start.origin) identity = id;
  }
  identity.hash = '';
  return { start: start.href, scope: scope.href, identity: identity.href };
}

test('the app is the site at its address, wherever the school puts it', () => {
  for (const address of ['https://skola.example/', 'https://skola.example/hry/voranka/']) {
    assert.deepEqual(read(address), { start: address, scope: address, identity: address }, address);
  }
});

test('the icons a Chromebook shows on its shelf and in its launcher are there', () => {
  for (const size of ['192x192', '512x512']) {
    const icon = manifest.icons.find((entry) => entry.sizes === size && entry.type === 'image/png');
    assert.ok(icon, `no PNG icon of ${size}`);
    assert.ok(icon.purpose.split(' ').includes('any'), `the ${size} icon is not for any use`);
    assert.ok(existsSync(path.join(site, icon.src)), `${icon.src} is not in the site`);
  }
});
