// The floor page's program: fills a 640 x 350 RGBA frame, the least a page can do to show a
// first frame from WebAssembly.
#include <stdint.h>

#define kPixels (640 * 350)
static uint32_t frame[kPixels];

__attribute__((export_name("fill"))) uint32_t* fill(void) {
  for (int i = 0; i < kPixels; ++i) frame[i] = 0xFFAA0000u;  // the screen's blue, opaque
  return frame;
}
