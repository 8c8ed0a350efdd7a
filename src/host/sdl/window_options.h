// The window front end's command-line options (the program itself reads none).
#pragma once

#include <string>
#include <vector>

#include "host/printer_port.h"

namespace qd {

struct WindowOptions {
  enum class Action { Run, Help, Version };
  Action action = Action::Run;
  bool fullscreen = false;
  int scale = 2;  // window size in multiples of 640 x 480, the screen at 4:3
  bool mute = false;
  PrinterOptions printer{PrinterKind::Pdf, {}, Paper::Letter};
};

inline constexpr int kMaxScale = 8;

// Parses the options after the program name. On a usage error returns false and sets `error` to
// a one-line message.
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options,
                        std::string& error);

// The text of --help.
std::string WindowUsage();

}  // namespace qd
