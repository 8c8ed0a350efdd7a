// make_icon OUTDIR: writes the program's icon as OUTDIR/quizdrill-48.png, -128.png, -256.png and
// OUTDIR/quizdrill.svg.
#include <cstdio>
#include <fstream>
#include <string>

#include "icon_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_icon OUTDIR\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  // Drawn once; the three PNGs and the SVG are all made from this one art.
  const qd::icon::Art art = qd::icon::DrawArt();
  for (int size : {48, 128, 256}) {
    std::string path = folder + "/quizdrill-" + std::to_string(size) + ".png";
    std::string failure = qd::icon::WritePng(qd::icon::Rgba(art, size), size, path);
    // The first failure ends the run, so PNGs of smaller sizes may already have been written.
    if (!failure.empty()) {
      std::fprintf(stderr, "make_icon: %s\n", failure.c_str());
      return 1;
    }
  }
  std::ofstream svg(folder + "/quizdrill.svg", std::ios::binary | std::ios::trunc);
  svg << qd::icon::Svg(art);
  // Closing first flushes the buffer, so the test below sees late write errors as well as a failed
  // open.
  svg.close();
  if (!svg) {
    std::fprintf(stderr, "make_icon: cannot write %s/quizdrill.svg\n", folder.c_str());
    return 1;
  }
  return 0;
}
