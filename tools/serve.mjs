// A small static web host for the site, as a school's host would serve it: loopback only,
// gzip for clients that accept it, and validators so that a revisit costs a 304.
//   node tools/serve.mjs SITE [PORT] [--log] [--max-age=SECONDS]
// PORT 0 picks a free one. The address goes to stdout, and with --log one JSON line per response
// after it: [status, body bytes, path]. By default the browser asks again about every file
// (no-cache); --max-age lets it keep files that long without asking, as GitHub Pages does.
import { createServer } from 'node:http';
import { promises as fs } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const options = process.argv.slice(2).filter((arg) => arg.startsWith('--'));
const [site, portArg] = process.argv.slice(2).filter((arg) => !arg.startsWith('--'));
const root = path.resolve(site || '.');
const port = Number(portArg ?? 8000);
const logging = options.includes('--log'); // one JSON line per response on stdout
const maxAge = options.find((arg) => arg.startsWith('--max-age='))?.slice('--max-age='.length);
const caching = maxAge ? `max-age=${Number(maxAge)}` : 'no-cache';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.bmp': 'image/bmp',
  '.png': 'image/png',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
};
const ALREADY_SMALL = new Set(['.png']);
const packed = new Map(); // path -> { stamp, body }

const server = createServer(async (request, response) => {
  try {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    let name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      if (logging) console.log(JSON.stringify([404, 0, name]));
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    if (!stat.isFile()) {
      response.writeHead(404).end();
      return;
    }
    const extension = path.extname(file).toLowerCase();
    const stamp = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': TYPES[extension] || 'application/octet-stream',
      'Cache-Control': caching,
      ETag: stamp,
      'Last-Modified': stat.mtime.toUTCString(),
      Vary: 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === stamp) {
      if (logging) console.log(JSON.stringify([304, 0, name]));
      response.writeHead(304, headers).end();
      return;
    }
    let body;
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && !ALREADY_SMALL.has(extension)) {
      const known = packed.get(file);
      if (known && known.stamp === stamp) body = known.body;
      else {
        body = gzipSync(await fs.readFile(file), { level: 6 });
        packed.set(file, { stamp, body });
      }
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = await fs.readFile(file);
    }
    headers['Content-Length'] = body.length;
    if (logging) console.log(JSON.stringify([200, body.length, name]));
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch (error) {
    response.writeHead(500).end();
  }
});

// Compresses every file once at the start, as a host that keeps gzipped copies would.
async function pack(folder) {
  for (const entry of await fs.readdir(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) await pack(file);
    else if (!ALREADY_SMALL.has(path.extname(file).toLowerCase())) {
      const stat = await fs.stat(file);
      const stamp = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      packed.set(file, { stamp, body: gzipSync(await fs.readFile(file), { level: 6 }) });
    }
  }
}
await pack(root);

server.on('error', (error) => {
  console.error(
    error.code === 'EADDRINUSE'
      ? `serve.mjs: port ${port} on 127.0.0.1 is already in use by another program`
      : `serve.mjs: cannot serve on 127.0.0.1:${port}: ${error.message}`,
  );
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`http://127.0.0.1:${server.address().port}/`);
});
