// The window front end's command-line options (the program itself reads none).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/front_end_prologue.h"
#include "host/options_table.h"
#include "host/printer_port.h"
#include "host/pupil_name.h"
#include "host/sending/hub_options.h"
#include "host/working_folder.h"

namespace qd {

struct WindowOptions {
  Asked action = Asked::Run;  // --help and --version ask for those instead of a run
  bool fullscreen = false;
  // Window size in multiples of 640 x 480, the screen at 4:3; none: the largest that fits.
  std::optional<int> scale;
  bool mute = false;
  PrinterOptions printer{PrinterKind::Pdf, {}, std::nullopt};  // paper: codes, system, letter
  FolderChoice folder{
      FolderChoice::Kind::User, {}, false};  // a teacher's ~/QuizDrill unless --folder
  PupilName pupil;                           // --pupil; empty without it
  HubChoice hub;                             // --hub and --class
};

inline constexpr int kMaxScale = 8;

// Parses the options after the program name. On a usage error returns false and sets `error` to
// a one-line message.
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options,
                        std::string& error);

// Applies one option of the window (host/options_table.h) to `options`. Returns false when the
// option is not one the window handles; sets `error` when its value is refused.
bool ApplyWindowOption(const GivenOption& given, WindowOptions& options, std::string& error);

// The text of --help (the whole option table).
std::string WindowUsage();

}  // namespace qd
