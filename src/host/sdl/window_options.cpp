#include "host/sdl/window_options.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string_view>

namespace qd {
namespace {

bool ParseScale(std::string_view text, int& scale) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  if (value < 1 || value > kMaxScale) return false;
  scale = value;
  return true;
}

// An option that takes a value, given as "--name VALUE" or "--name=VALUE".
struct ValueOption {
  std::string_view name;
  std::string_view needs;  // what the value must be, for the error message
  std::function<bool(std::string_view, WindowOptions&)> apply;
};

const ValueOption kValueOptions[] = {
    {"--scale", "a whole number from 1 to 8",
     [](std::string_view v, WindowOptions& o) { return ParseScale(v, o.scale); }},
    {"--printer", "pdf, lp, raw:FILE or none",
     [](std::string_view v, WindowOptions& o) { return ParsePrinterKind(v, o.printer); }},
    {"--paper", "letter or a4",
     [](std::string_view v, WindowOptions& o) { return ParsePaper(v, o.printer); }},
};

// The value when `arg` names `option`: from "--name=VALUE" or from the next argument.
std::optional<std::string_view> ValueOf(const ValueOption& option,
                                        const std::vector<std::string>& args, std::size_t& i,
                                        bool& missing) {
  std::string_view arg = args[i];
  if (arg == option.name) {
    if (i + 1 >= args.size()) {
      missing = true;
      return std::nullopt;
    }
    return std::string_view(args[++i]);
  }
  if (arg.starts_with(option.name) && arg.size() > option.name.size() &&
      arg[option.name.size()] == '=') {
    return arg.substr(option.name.size() + 1);
  }
  return std::nullopt;
}

bool ParseFlag(std::string_view arg, WindowOptions& options) {
  if (arg == "--help" || arg == "-h") {
    options.action = WindowOptions::Action::Help;
  } else if (arg == "--version") {
    options.action = WindowOptions::Action::Version;
  } else if (arg == "--fullscreen") {
    options.fullscreen = true;
  } else if (arg == "--mute") {
    options.mute = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options,
                        std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (ParseFlag(args[i], options)) continue;
    bool known = false;
    for (const ValueOption& option : kValueOptions) {
      bool missing = false;
      std::optional<std::string_view> value = ValueOf(option, args, i, missing);
      if (!value && !missing) continue;
      if (!value || !option.apply(*value, options)) {
        error = std::string(option.name) + " needs " + std::string(option.needs);
        return false;
      }
      known = true;
      break;
    }
    if (!known) {
      error = "unknown option " + args[i] + " (try --help)";
      return false;
    }
  }
  return true;
}

std::string WindowUsage() {
  return "usage: quizdrill [OPTION]...\n"
         "       quizdrill --headless OPTION... (scripted, no window)\n"
         "Runs QUIZ DRILL in a window. It keeps its files in the current directory.\n"
         "  --fullscreen     start full screen (Alt+Enter switches at any time)\n"
         "  --scale N        window size N times 640x480 (1 to 8, default 2)\n"
         "  --mute           no sound\n"
         "  --printer KIND   pdf (default: a PDF per job in printouts/), lp (the print\n"
         "                   queue), raw:FILE (append the printer bytes to FILE) or none\n"
         "  --paper SIZE     letter (default) or a4\n"
         "  --help           this text\n"
         "  --version        the version\n";
}

}  // namespace qd
