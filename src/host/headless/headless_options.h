// The command line of the headless front end:
//   --headless (--keys "TOKENS" | --script FILE) [--date MM-DD-YYYY] [--time HH:MM:SS]
//   [--shot FILE.png] [--text FILE.txt] [--attrs FILE.txt] [--printer-out FILE]
//   [--sound-log FILE] [--printer pdf|lp|raw:FILE|none] [--paper letter|a4] [--pupil NAME]
#pragma once

#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/printer_port.h"
#include "host/pupil_name.h"

namespace qd {

struct HeadlessOptions {
  bool help = false;
  std::string script_text;  // the --keys tokens, or the content of the --script file
  VirtualStart start;
  std::string shot_path, text_path, attrs_path, printer_out_path, sound_log_path;
  PrinterOptions printer;  // no printer unless --printer says otherwise
  PupilName pupil;         // --pupil; empty without it
};

struct HeadlessOptionsResult {
  HeadlessOptions options;
  std::string error;  // a one-line usage message, or empty
  bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name. Reads the --script file.
HeadlessOptionsResult ParseHeadlessOptions(const std::vector<std::string>& args);

// Whether the arguments ask for the headless front end.
bool WantsHeadless(const std::vector<std::string>& args);

extern const char* const kHeadlessUsage;

// Validates "MM-DD-YYYY" and "HH:MM:SS" (seconds since midnight); false when malformed.
bool ParseDate(const std::string& text);
bool ParseTime(const std::string& text, double& seconds_since_midnight);

}  // namespace qd
