// quizdrill: chooses the front end (a real window, or the scripted headless host) and runs the
// program on it.
#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/headless_main.h"
#include "host/headless/headless_options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (qd::WantsHeadless(args)) return qd::RunHeadless(args);
  std::fprintf(stderr, "quizdrill: the window front end is not built yet; use --headless\n");
  return 2;
}
