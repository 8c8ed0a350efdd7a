#include "host/sdl/sdl_front_end.h"

#include <SDL.h>
#include <signal.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "host/exit_status.h"
#include "host/front_end_prologue.h"
#include "host/pupil_question.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/window_options.h"
#include "host/sending/class_hub.h"
#include "host/start_up.h"

namespace qd {
namespace {

CannotRun NoWindow(const std::string& why) {
  return CannotRun("cannot open a window (" + why + "); quizdrill --headless runs without one");
}

// A hang-up (the terminal closed, the user logged out) ends the program as SIGTERM does: SDL
// turns that into the window's quit, so an open print job is finished and files are closed.
// raise() is safe in a signal handler; SDL's own SIGTERM handler only marks the quit.
void HangUpAsTerminate(int /*signal*/) { std::raise(SIGTERM); }

void EndOnHangUp() {
  struct sigaction action {};
  if (sigaction(SIGHUP, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) return;  // nohup
  action.sa_handler = HangUpAsTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &action, nullptr);
}

// SDL's video for as long as the window lives.
struct SdlVideo {
  SdlVideo() {
    // SDL reads the window's class and app id from its environment (a user's own still wins).
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoWindow(SDL_GetError());
    EndOnHangUp();
    // Without a display SDL falls back to windows no one can see; a program waiting for keys
    // there would wait forever. Only a user who asks for such a driver by name gets one.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_Quit();
      throw NoWindow("no display");
    }
  }
  ~SdlVideo() { SDL_Quit(); }
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
};

// `text` with its lines broken at blanks to at most `width` characters (a message box breaks
// lines only where the text does).
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t line_start = 0, last_blank = std::string::npos;
  for (char c : text) {
    out += c;
    if (c == '\n') {
      line_start = out.size();
      last_blank = std::string::npos;
    } else if (c == ' ') {
      last_blank = out.size() - 1;
    }
    if (out.size() - line_start > width && last_blank != std::string::npos) {
      out[last_blank] = '\n';
      line_start = last_blank + 1;
      last_blank = std::string::npos;
    }
  }
  return out;
}

// Tells the user on stderr and, as a program started from a menu has no terminal, in a box
// (where the desktop can show one).
void Tell(const std::string& message, Uint32 kind) {
  std::fprintf(stderr, "quizdrill: %s\n", message.c_str());
  std::string sentence = message;
  if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(sentence[0]));
  SDL_ShowSimpleMessageBox(kind, "QUIZ DRILL", Wrapped(sentence + ".", 72).c_str(), nullptr);
}

// Enters the working folder; false when the program cannot start there.
bool EnterFolder(WindowOptions& options) {
  KeepPathFromHere(options.printer.raw_path);
  FolderStart folder = EnterWorkingFolder(options.folder);
  std::string warnings;
  for (const std::string& warning : folder.warnings) warnings += warning + "\n";
  if (!folder.shipped_missing.empty()) warnings += folder.shipped_missing + "\n";
  if (!warnings.empty()) Tell(warnings.substr(0, warnings.size() - 1), SDL_MESSAGEBOX_WARNING);
  if (!folder.ok()) Tell(folder.fatal, SDL_MESSAGEBOX_ERROR);
  return folder.ok();
}

int RunProgramInWindow(const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_APP_NAME, "QUIZ DRILL");
  // A drill left waiting on a classroom machine should not keep its screen from blanking.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SdlVideo video;
  SdlHost host(options);
  FrontEndPorts ports;
  ports.printer = MakePrinterPort(options.printer);
  ports.printed = [&host](const PrintoutReport& report) { host.Printed(report); };
  ports.results =
      ResultsToFile(options.pupil, [&host](const std::string& failure) { host.NotKept(failure); });
  // In a folder joined to a class: the name asked first, rows to the outbox and sent in the
  // background, what the sender has to say on the message line.
  std::string fatal;
  std::unique_ptr<ClassHub> hub = ClassHub::Open(
      options.hub.Join(), [&host](const std::string& line) { host.SayFromAnyThread(line); }, fatal);
  if (!fatal.empty()) throw CannotRun(fatal);
  if (hub) {
    hub->AddOutboxTo(ports.results);
    if (options.pupil.utf8.empty()) {
      ports.ask_pupil = [&hub](Context& ctx) {
        return AskPupilName(ctx, hub->account().class_name, hub->account().pupils);
      };
    }
  }
  RunProgramOn(host, std::move(ports));
  if (hub) hub->Stop();
  return kExitOk;
}

}  // namespace

int RunWindow(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  WindowOptions options;
  FrontEndSteps steps;
  steps.parse = [&](std::string& error) {
    ParseWindowOptions(args, options, error);
    return options.action;
  };
  steps.help = WindowUsage;
  steps.version = VersionText;
  steps.prepare = [&] { return EnterFolder(options); };
  steps.run = [&] { return RunProgramInWindow(options); };
  return RunFrontEnd(steps, std::cout, std::cerr);
}

}  // namespace qd
