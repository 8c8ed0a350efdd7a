/*
 * Turns the command line into HeadlessOptions or a single usage message. ParseHeadlessOptions has
 * the arguments split, then handles the options in the order given: GivenTwice refuses repeats,
 * and ApplyHeadlessOption offers the option to the output paths, the start options, the hub
 * options and the folder options in turn. The first error ends the loop. Checks that need the
 * whole command line, such as whether there is a script at all, come after it.
 */
#include "host/headless/headless_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace qd {
namespace {

// Leaves value alone unless both characters are digits. The length is tested first, so s is not
// read past its end.
bool TwoDigits(const std::string& s, std::size_t at, int& value) {
  if (at + 2 > s.size() || !std::isdigit(static_cast<unsigned char>(s[at])) ||
      !std::isdigit(static_cast<unsigned char>(s[at + 1]))) {
    return false;
  }
  value = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return true;
}

// Reads a key script: "" or why it cannot be taken. Only a regular file of at most
// kMaxScriptBytes is read (a device such as /dev/zero never ends), and opening never waits for a
// FIFO's writer.
std::string ReadScriptFile(const std::string& path, std::string& text) {
  const std::string cannot = "cannot read the key script " + path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return cannot + ": " + std::strerror(errno);
  struct stat info {};
  std::string error;
  // The check looks at the open descriptor, not the path, so it describes the very file that is
  // read below even if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "the key script " + path + " is not a regular file";
  } else if (info.st_size > kMaxScriptBytes) {
    error = "the key script " + path + " is " + std::to_string(info.st_size) +
            " bytes, over the limit of " + std::to_string(kMaxScriptBytes);
  } else {
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // One read may return less than asked, so the loop goes on from done. An interrupted read is
    // tried again; a result of 0 means the file shrank after fstat and ends the loop.
    while (done < text.size()) {
      const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error = cannot + ": " + std::strerror(errno);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    // Cuts off the zero bytes left over when the file ended early or a read failed.
    text.resize(done);
  }
  ::close(fd);
  return error;
}

// The options whose value is a file the run writes.
std::string* OutputPath(std::string_view name, HeadlessOptions& o) {
  // Returns a pointer into o, so the caller stores the value through it; nullptr tells the caller
  // to try the other groups.
  if (name == "--shot") return &o.shot_path;
  if (name == "--text") return &o.text_path;
  if (name == "--attrs") return &o.attrs_path;
  if (name == "--printer-out") return &o.printer_out_path;
  if (name == "--sound-log") return &o.sound_log_path;
  return nullptr;
}

// The options that set how the run starts: the keys, the clock and the printer.
bool ApplyStartOption(std::string_view name, const std::string& v, HeadlessOptions& o,
                      std::string& error) {
  // The result says only whether the name belongs to this group. A refused value still returns
  // true, with the reason in error, so that the caller does not go on to offer the option to the
  // next group.
  if (name == "--keys") {
    o.script_text = v;
  } else if (name == "--script") {
    error = ReadScriptFile(v, o.script_text);
  } else if (name == "--date") {
    if (ParseDate(v)) {
      o.start.date = v;
    } else {
      error = RefusedValue(name, "MM-DD-YYYY", v);
    }
  } else if (name == "--time") {
    if (!ParseTime(v, o.start.seconds_since_midnight)) error = RefusedValue(name, "HH:MM:SS", v);
  } else if (name == "--printer") {
    if (!ParsePrinterKind(v, o.printer)) error = RefusedValue(name, "pdf, lp, raw:FILE or none", v);
  } else if (name == "--paper") {
    if (!ParsePaper(v, o.printer)) error = RefusedValue(name, "letter or a4", v);
  } else if (name == "--pupil") {
    error = ParsePupilName(v, o.pupil);
  } else {
    return false;
  }
  return true;
}

// Each option once; --keys and --script are one choice.
std::string GivenTwice(std::string_view name, std::map<std::string, int>& seen) {
  bool is_script = name == "--keys" || name == "--script";
  // Both script options are counted under "--keys", so giving one of each is caught as a repeat.
  // ParseHeadlessOptions reads the same entry to learn whether either was given.
  if (seen[is_script ? "--keys" : std::string(name)]++ == 0) return {};
  return is_script ? "give either --keys or --script, once" : std::string(name) + " is given twice";
}

}  // namespace

bool ApplyHeadlessOption(const GivenOption& given, HeadlessOptions& o, std::string& error) {
  const std::string_view name = given.row->name;
  if (name == "--headless") return true;
  if (name == "--help") {
    o.action = Asked::Help;
  } else if (name == "--version") {
    o.action = Asked::Version;
  } else if (std::string* path = OutputPath(name, o)) {
    *path = given.value;
  } else if (!ApplyStartOption(name, given.value, o, error) && !ApplyHubOption(given, o.hub)) {
    return ApplyFolderOption(given, o.folder, error);
  }
  return true;
}

bool ParseDate(const std::string& text) {
  int month = 0, day = 0, century = 0, year = 0;
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  if (!TwoDigits(text, 0, month) || !TwoDigits(text, 3, day) || !TwoDigits(text, 6, century) ||
      !TwoDigits(text, 8, year)) {
    return false;
  }
  year += century * 100;
  // February has 29 here so that the table serves any year; the last line then turns down
  // 02-29-2027 but accepts 02-29-2028.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

bool ParseTime(const std::string& text, double& seconds_since_midnight) {
  int hours = 0, minutes = 0, seconds = 0;
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  if (!TwoDigits(text, 0, hours) || !TwoDigits(text, 3, minutes) || !TwoDigits(text, 6, seconds)) {
    return false;
  }
  // The largest time taken is 23:59:59, which gives 86399, so the start lies within one day.
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  seconds_since_midnight = hours * 3600.0 + minutes * 60.0 + seconds;
  return true;
}

bool WantsHeadless(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--headless") return true;
  }
  return false;
}

void KeepPathsFromHere(HeadlessOptions& o) {
  for (std::string* path : {&o.shot_path, &o.text_path, &o.attrs_path, &o.printer_out_path,
                            &o.sound_log_path, &o.printer.raw_path}) {
    KeepPathFromHere(*path);
  }
}

HeadlessOptionsResult ParseHeadlessOptions(const std::vector<std::string>& args) {
  HeadlessOptionsResult result;
  SplitResult split = SplitCommandLine(args, FrontEnds::Headless);
  result.error = split.error;
  std::map<std::string, int> seen;
  for (const GivenOption& given : split.options) {
    // Also stops before the first option when the split itself failed.
    if (!result.ok()) break;
    result.error = GivenTwice(given.row->name, seen);
    if (result.ok() && !ApplyHeadlessOption(given, result.options, result.error)) {
      result.error = std::string(given.row->name) + " is not handled by the headless mode";
    }
    // Help and version end parsing at once: later options are not looked at and no script is
    // demanded. An error in an earlier option still comes first, because the loop has then already
    // stopped.
    if (result.options.action != Asked::Run) return result;
  }
  // This tests the count, not the text, so an empty --keys value counts as given.
  if (result.ok() && seen["--keys"] == 0) {
    result.error = "--keys \"TOKENS\" or --script FILE is needed";
  }
  if (result.ok()) result.error = HubChoiceProblem(result.options.hub);
  return result;
}

}  // namespace qd
