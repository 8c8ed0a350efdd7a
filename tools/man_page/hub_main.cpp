// make_hub_man_page VERSION OUT: writes the manual page quizdrill-hub(8) to OUT.
#include <cstdio>
#include <fstream>

#include "hub_man_page.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_hub_man_page VERSION OUT\n", stderr);
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << qd::HubManPage(argv[1]);
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_hub_man_page: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
