/*
 * Turns the window's command line into a WindowOptions. ParseWindowOptions splits the arguments by
 * the option table, hands the options one by one to ApplyWindowOption and stops at the first
 * error. Names not matched here go on to ApplyHubOption and then ApplyFolderOption. Options
 * applied before an error stay in the caller's struct, so a failed parse leaves it partly filled.
 */
#include "host/sdl/window_options.h"

#include <charconv>

#include "host/front_end_prologue.h"
#include "host/options_table.h"

namespace qd {
namespace {

// from_chars stops at the first character it cannot use, so "2x" leaves end short of the text and
// is refused, as is "". A refusal leaves scale as it was.
bool ParseScale(std::string_view text, std::optional<int>& scale) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  if (value < 1 || value > kMaxScale) return false;
  scale = value;
  return true;
}

std::string Refused(const GivenOption& given, std::string_view wants) {
  return RefusedValue(given.row->name, wants, given.value);
}

}  // namespace

bool ApplyWindowOption(const GivenOption& given, WindowOptions& options, std::string& error) {
  const std::string_view name = given.row->name;
  const std::string& v = given.value;
  if (name == "--help") {
    options.action = Asked::Help;
  } else if (name == "--version") {
    options.action = Asked::Version;
  } else if (name == "--fullscreen") {
    options.fullscreen = true;
  } else if (name == "--mute") {
    options.mute = true;
  } else if (name == "--scale") {
    // The message spells out kMaxScale, so the two must change together.
    if (!ParseScale(v, options.scale)) error = Refused(given, "a whole number from 1 to 8");
  } else if (name == "--printer") {
    if (!ParsePrinterKind(v, options.printer)) error = Refused(given, "pdf, lp, raw:FILE or none");
  } else if (name == "--paper") {
    if (!ParsePaper(v, options.printer)) error = Refused(given, "letter or a4");
  } else if (name == "--pupil") {
    error = ParsePupilName(v, options.pupil);
  } else if (!ApplyHubOption(given, options.hub)) {
    return ApplyFolderOption(given, options.folder, error);
  }
  // True only says that the option was handled; a refused value shows in error alone.
  return true;
}

bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options,
                        std::string& error) {
  SplitResult split = SplitCommandLine(args, FrontEnds::Window);
  if (!split.ok()) {
    error = split.error;
    return false;
  }
  for (const GivenOption& given : split.options) {
    if (!ApplyWindowOption(given, options, error)) {
      error = std::string(given.row->name) + " is not handled by the window";
    }
    if (!error.empty()) return false;
  }
  // Checked after the loop, because --hub and --class may come in either order.
  error = HubChoiceProblem(options.hub);
  return error.empty();
}

std::string WindowUsage() { return HelpText(); }

}  // namespace qd
