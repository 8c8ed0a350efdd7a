// Times a windowed program from outside on an X display:
//   window_timing startup TITLE -- COMMAND...   ms from launch to the window's map and to its
//                                                first drawn pixel, then closes the window
//   window_timing keys TITLE COUNT              ms from a Down key (XTest) to the window's
//                                                change, COUNT times, on a running program
// Keys are Down presses: the main screen's pointer moves a row each time.
// The "first drawn pixel" is the window pixel at (40, 27): the title bar of QUIZ DRILL's main
// screen at 2x, and anywhere in the yardstick's blue window.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "x_probe.h"

namespace {

using qd::xprobe::NowSeconds;
using qd::xprobe::Pixel;
using qd::xprobe::XProbe;

constexpr int kProbeX = 40, kProbeY = 27;

int Startup(const std::string& title, char** command) {
  XProbe probe;
  const double start = NowSeconds();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(command[0], command);
    _exit(127);
  }
  std::optional<Window> window;
  while (!window && NowSeconds() - start < 30) window = probe.FindWindow(title, 0);
  if (!window) {
    std::fprintf(stderr, "window_timing: no window titled %s\n", title.c_str());
    kill(pid, SIGKILL);
    return 1;
  }
  const double mapped = NowSeconds();
  while (probe.Grab(*window, kProbeX, kProbeY, 1, 1).At(0, 0) == Pixel{} &&
         NowSeconds() - start < 30) {
  }
  const double drawn = NowSeconds();
  std::printf("map_ms %.1f first_pixel_ms %.1f\n", 1000 * (mapped - start), 1000 * (drawn - start));
  probe.RequestClose(*window);
  int status = 0;
  for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, WNOHANG);
  return 0;
}

int Keys(const std::string& title, int count) {
  XProbe probe;
  auto window = probe.FindWindow(title, 30);
  if (!window) return 1;
  probe.Focus(*window);
  int width = 0, height = 0;
  probe.Size(*window, width, height);
  std::vector<double> latencies_ms;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the screen settle
    // A column through the pointer panel (screen x = 200) shows the pointer move.
    const int column = width * 200 / 640;
    qd::xprobe::Image before = probe.Grab(*window, column, 0, 1, height);
    const double sent = NowSeconds();
    probe.TypeKey("Down");
    for (;;) {
      qd::xprobe::Image now = probe.Grab(*window, column, 0, 1, height);
      if (now.pixels != before.pixels) break;
      if (NowSeconds() - sent > 2) {
        std::fprintf(stderr, "window_timing: the key changed nothing\n");
        return 1;
      }
    }
    latencies_ms.push_back(1000 * (NowSeconds() - sent));
  }
  std::sort(latencies_ms.begin(), latencies_ms.end());
  std::printf("key_to_screen_ms median %.1f max %.1f (%d keys)\n",
              latencies_ms[latencies_ms.size() / 2], latencies_ms.back(), count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "startup") == 0 && std::strcmp(argv[3], "--") == 0) {
    return Startup(argv[2], argv + 4);
  }
  if (argc == 4 && std::strcmp(argv[1], "keys") == 0) return Keys(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr,
               "usage: window_timing startup TITLE -- COMMAND...\n"
               "       window_timing keys TITLE COUNT\n");
  return 2;
}
