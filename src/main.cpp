// quizdrill: chooses the front end (a real window, or the scripted headless host) and runs the
// program on it. The choice is made here and nowhere else.
#include <string>
#include <vector>

#include "host/headless/headless_main.h"
#include "host/headless/headless_options.h"
#include "host/sdl/sdl_front_end.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (qd::WantsHeadless(args)) return qd::RunHeadless(args);
  return qd::RunWindow(argc, argv);
}
