// A static server on 127.0.0.1 for the page's benchmark, as a production
// server would answer: the folder's files held in memory, keep-alive, and
// the types a browser needs (the wasm as application/wasm, so that it is
// compiled while it arrives). Python's http.server, which the page's tests
// use, answers one request after another from the disk, logging each: its
// waits would be the figure, not the page's.
import {createServer} from 'node:http';
import {readdirSync, readFileSync} from 'node:fs';
import {extname, join} from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
  '.woff': 'font/woff', '.woff2': 'font/woff2', '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

// Serves `folder` on a free port; resolves to {url, close}.
export function serveFolder(folder) {
  const files = new Map(readdirSync(folder).map((name) => [`/${name}`, readFileSync(join(folder, name))]));
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const body = files.get(path === '/' ? '/index.html' : path);
    if (!body) {
      response.writeHead(404).end();
      return;
    }
    const name = path === '/' ? '/index.html' : path;
    response.writeHead(200, {'Content-Type': TYPES[extname(name)] ?? 'application/octet-stream',
                             'Content-Length': body.length, 'Cache-Control': 'no-cache'});
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `http://127.0.0.1:${server.address().port}/`,
      close: () => { server.closeAllConnections(); server.close(); },
    }));
  });
}
