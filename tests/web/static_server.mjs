// The page server of web/serve.mjs on a free port of 127.0.0.1 for the browser tests and the
// benchmark: `isolated` adds the two headers that make a page cross-origin isolated (the Worker
// build), without them the page loads the Asyncify build. The first of `roots` that has a file
// serves it.
import { createPageServer } from '../../web/serve.mjs';

export function serve(roots, { isolated }) {
  const server = createPageServer({ roots, isolated });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => {
          server.close();
          server.closeAllConnections();
        },
      });
    });
  });
}
