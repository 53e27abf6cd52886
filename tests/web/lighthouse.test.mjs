// Lighthouse, the audit web engineers and school IT departments run on a page, against the built
// site on a loopback host, in Debian's chromium, with its default (mobile) settings:
//   node --test lighthouse.test.mjs   (VORANKA_SITE: the site folder)
// Accessibility, best practices and SEO must be 100. Performance must be at least 90 (the goal is
// 95; a shared machine is noisy, so a second run is made when the first falls short).
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { promisify } from 'node:util';
import * as lib from './lib.mjs';

const site = path.resolve(process.env.VORANKA_SITE || path.join(lib.repo, 'build-web/site'));
const lighthouse = path.join(path.dirname(new URL(import.meta.url).pathname), 'node_modules/.bin/lighthouse');
// Headless, and off the network but for the site: no updates, sync, or other background requests.
const CHROME_FLAGS = ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions', '--disable-quic'];
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

async function audit(url) {
  const { stdout } = await promisify(execFile)(lighthouse, [url, '--output=json', '--output-path=stdout', '--quiet',
    `--chrome-flags=${CHROME_FLAGS.join(' ')}`], {
    env: { ...process.env, CHROME_PATH: process.env.CHROMIUM || '/usr/bin/chromium' },
    maxBuffer: 64 * 1024 * 1024,
    timeout: 240000,
  });
  const report = JSON.parse(stdout);
  const scores = Object.fromEntries(CATEGORIES.map((name) => [name, Math.round(report.categories[name].score * 100)]));
  const ms = (id) => Math.round(report.audits[id].numericValue);
  const figures = {
    'first contentful paint': ms('first-contentful-paint'),
    'largest contentful paint': ms('largest-contentful-paint'),
    'total blocking time': ms('total-blocking-time'),
    'time to interactive': ms('interactive'),
    'speed index': ms('speed-index'),
  };
  // What held a category below 100, by the audit's name.
  const short = [];
  for (const name of CATEGORIES)
    for (const ref of report.categories[name].auditRefs) {
      const result = report.audits[ref.id];
      if (ref.weight > 0 && result.score !== null && result.score < 1)
        short.push(`${name}: ${ref.id} ${result.score}${result.displayValue ? ` (${result.displayValue})` : ''}`);
    }
  return { scores, figures, short, version: report.lighthouseVersion };
}

test('Lighthouse with its mobile settings: accessibility, best practices and SEO 100, performance at least 90', async () => {
  const host = await lib.serve(site);
  try {
    const runs = [];
    for (let run = 1; run <= 2; run++) {
      const result = await audit(host.url);
      runs.push(result);
      console.log(`Lighthouse ${result.version}, run ${run}: ` +
        CATEGORIES.map((name) => `${name} ${result.scores[name]}`).join(', '));
      console.log('  ' + Object.entries(result.figures).map(([name, value]) => `${name} ${value} ms`).join(', '));
      for (const line of result.short) console.log(`  below full marks: ${line}`);
      if (result.scores.performance >= 95) break;
    }
    const best = Math.max(...runs.map((result) => result.scores.performance));
    for (const name of ['accessibility', 'best-practices', 'seo'])
      assert.equal(Math.min(...runs.map((result) => result.scores[name])), 100, name);
    assert.ok(best >= 90, `performance ${best}`);
  } finally {
    await host.stop();
  }
});
