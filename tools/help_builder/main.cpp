// build_help SOURCE OUTPUT: turns the readable help source into QUIZDRIL.HLP, or says why not.
#include <fstream>
#include <iostream>
#include <sstream>

#include "help_builder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: build_help SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "build_help: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  try {
    // The whole file is built before the output is opened, so a BuildError leaves an existing
    // OUTPUT as it was.
    std::string file = qd::help::BuildHelpFile(qd::help::ParseHelpSource(source.str()));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << file;
    // Flushing pushes the buffered bytes out before the test; a failed open shows up here too,
    // since the stream stays in its failed state.
    if (!out.flush()) {
      std::cerr << "build_help: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const qd::help::BuildError& e) {
    std::cerr << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
