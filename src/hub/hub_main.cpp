// quizdrill-hub: the class hub, where the results of every pupil's program meet.
#include <iostream>

#include "hub/hub_commands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qd::hub::RunHub(args, "/proc/self/exe", {std::cin, std::cout, std::cerr});
}
