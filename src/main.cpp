// quizdrill: chooses the front end (a real window, the scripted headless host, or a class set of
// worksheets) and runs the program on it. The choice is made here and nowhere else.
#include <iostream>
#include <string>
#include <vector>

#include "class_set/class_set.h"
#include "class_set/class_set_options.h"
#include "host/headless/headless_main.h"
#include "host/headless/headless_options.h"
#include "host/sdl/sdl_front_end.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (qd::WantsClassSet(args)) return qd::RunClassSet(args, std::cout, std::cerr);
  if (qd::WantsHeadless(args)) return qd::RunHeadless(args);
  return qd::RunWindow(argc, argv);
}
