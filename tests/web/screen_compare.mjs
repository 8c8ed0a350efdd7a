// Compares the page's canvas with the headless program's shots, in the page itself: the browser
// decodes the PNGs, so the tests need no image library.

// Runs in the page: the mismatches between the canvas #screen and the expected PNG, leaving out
// every pixel in which the variant PNGs (the same screen at other moments) differ from it.
async function compareInPage({ expected, variants }) {
  const decode = async (b64) => {
    const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
    const bitmap = await createImageBitmap(blob);
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
  };
  const want = await decode(expected);
  const others = await Promise.all(variants.map(decode));
  const screen = document.getElementById('screen');
  if (screen.width !== want.width || screen.height !== want.height) {
    return { error: `canvas is ${screen.width}x${screen.height}, the shot ${want.width}x${want.height}` };
  }
  const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
  const same = (a, b, i) => a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2];
  let masked = 0;
  let differing = 0;
  let first = null;
  for (let i = 0; i < want.data.length; i += 4) {
    if (others.some((o) => !same(o.data, want.data, i))) {
      masked++;
      continue;
    }
    if (!same(got, want.data, i)) {
      differing++;
      if (!first) {
        const p = i / 4;
        first = { x: p % want.width, y: Math.floor(p / want.width),
                  canvas: [got[i], got[i + 1], got[i + 2]],
                  shot: [want.data[i], want.data[i + 1], want.data[i + 2]] };
      }
    }
  }
  return { differing, masked, total: want.width * want.height, first };
}

// Throws unless the canvas equals the shot outside the clock-dependent areas.
export async function expectCanvasEqualsShot(page, shots, what) {
  const r = await page.evaluate(compareInPage, shots);
  if (r.error) throw new Error(`${what}: ${r.error}`);
  if (r.masked > r.total / 4) {
    throw new Error(`${what}: ${r.masked} of ${r.total} pixels change with the clock; too many to compare`);
  }
  if (r.differing > 0) {
    throw new Error(`${what}: ${r.differing} pixels differ from the headless shot ` +
                    `(first at ${r.first.x},${r.first.y}: canvas ${r.first.canvas}, shot ${r.first.shot}; ` +
                    `${r.masked} clock-dependent pixels left out)`);
  }
  return r;
}

// A digest of the canvas, to see whether it still changes.
export function canvasDigest(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const d = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let h = 2166136261;
    for (let i = 0; i < d.length; i += 4) h = Math.imul(h ^ (d[i] | (d[i + 1] << 8) | (d[i + 2] << 16)), 16777619);
    return h >>> 0;
  });
}
