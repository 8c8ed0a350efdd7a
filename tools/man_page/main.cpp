// make_man_page VERSION DATE OUT: writes the manual page quizdrill(6) of that release to OUT.
#include <cstdio>
#include <fstream>

#include "man_page.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make_man_page VERSION DATE OUT\n", stderr);
    return 2;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << qd::ManPage(argv[1], argv[2]);
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_man_page: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
