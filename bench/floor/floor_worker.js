// The floor's frame made in a worker and posted to the page (floor_worker.html).
const { instance } = await WebAssembly.instantiateStreaming(fetch('floor.wasm'));
const at = instance.exports.fill();
const pixels = new Uint8ClampedArray(instance.exports.memory.buffer, at, 640 * 350 * 4).slice();
postMessage(pixels.buffer, [pixels.buffer]);
