#include "host/headless/headless_options.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace qd {
namespace {

bool TwoDigits(const std::string& s, std::size_t at, int& value) {
  if (at + 2 > s.size() || !std::isdigit(static_cast<unsigned char>(s[at])) ||
      !std::isdigit(static_cast<unsigned char>(s[at + 1]))) {
    return false;
  }
  value = (s[at] - '0') * 10 + (s[at + 1] - '0');
  return true;
}

bool ReadScriptFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text = content.str();
  return !in.bad();
}

// Options that take a value, and where the value goes.
using Setter = std::string (*)(HeadlessOptions&, const std::string&);

std::string SetPath(std::string& target, const std::string& value) {
  target = value;
  return {};
}

const std::map<std::string, Setter>& ValueOptions() {
  static const std::map<std::string, Setter> table = {
      {"--keys",
       [](HeadlessOptions& o, const std::string& v) { return SetPath(o.script_text, v); }},
      {"--script",
       [](HeadlessOptions& o, const std::string& v) -> std::string {
         if (!ReadScriptFile(v, o.script_text)) return "cannot read the key script " + v;
         return {};
       }},
      {"--date",
       [](HeadlessOptions& o, const std::string& v) -> std::string {
         if (!ParseDate(v)) return "--date wants MM-DD-YYYY, not \"" + v + "\"";
         o.start.date = v;
         return {};
       }},
      {"--time",
       [](HeadlessOptions& o, const std::string& v) -> std::string {
         if (!ParseTime(v, o.start.seconds_since_midnight)) {
           return "--time wants HH:MM:SS, not \"" + v + "\"";
         }
         return {};
       }},
      {"--shot", [](HeadlessOptions& o, const std::string& v) { return SetPath(o.shot_path, v); }},
      {"--text", [](HeadlessOptions& o, const std::string& v) { return SetPath(o.text_path, v); }},
      {"--attrs",
       [](HeadlessOptions& o, const std::string& v) { return SetPath(o.attrs_path, v); }},
      {"--printer-out",
       [](HeadlessOptions& o, const std::string& v) { return SetPath(o.printer_out_path, v); }},
      {"--sound-log",
       [](HeadlessOptions& o, const std::string& v) { return SetPath(o.sound_log_path, v); }},
      {"--printer",
       [](HeadlessOptions& o, const std::string& v) -> std::string {
         if (!ParsePrinterKind(v, o.printer)) {
           return "--printer wants pdf, lp, raw:FILE or none, not \"" + v + "\"";
         }
         return {};
       }},
      {"--paper",
       [](HeadlessOptions& o, const std::string& v) -> std::string {
         if (!ParsePaper(v, o.printer)) return "--paper wants letter or a4, not \"" + v + "\"";
         return {};
       }},
      {"--pupil",
       [](HeadlessOptions& o, const std::string& v) { return ParsePupilName(v, o.pupil); }},
  };
  return table;
}

}  // namespace

const char* const kHeadlessUsage =
    "usage: quizdrill --headless (--keys \"TOKENS\" | --script FILE) [--date MM-DD-YYYY] "
    "[--time HH:MM:SS] [--shot FILE.png] [--text FILE.txt] [--attrs FILE.txt] "
    "[--printer-out FILE] [--sound-log FILE] [--printer pdf|lp|raw:FILE|none] "
    "[--paper letter|a4] [--pupil NAME]";

bool ParseDate(const std::string& text) {
  int month = 0, day = 0, century = 0, year = 0;
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  if (!TwoDigits(text, 0, month) || !TwoDigits(text, 3, day) || !TwoDigits(text, 6, century) ||
      !TwoDigits(text, 8, year)) {
    return false;
  }
  year += century * 100;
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

HeadlessOptionsResult ParseHeadlessOptions(const std::vector<std::string>& args) {
  HeadlessOptionsResult result;
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") continue;
    if (arg == "--help" || arg == "-h") {
      result.options.help = true;
      return result;
    }
    auto option = ValueOptions().find(arg);
    if (option == ValueOptions().end()) {
      result.error = "unknown option \"" + arg + "\" (see --help)";
      return result;
    }
    if (i + 1 >= args.size()) {
      result.error = arg + " needs a value";
      return result;
    }
    std::string group = arg == "--script" ? "--keys" : arg;
    if (seen[group]++ > 0) {
      result.error = arg == "--script" || arg == "--keys" ? "give either --keys or --script, once"
                                                          : arg + " is given twice";
      return result;
    }
    result.error = option->second(result.options, args[++i]);
    if (!result.ok()) return result;
  }
  if (seen["--keys"] == 0) result.error = "--keys \"TOKENS\" or --script FILE is needed";
  return result;
}

}  // namespace qd
