// The command line of the headless front end:
//   --headless (--keys "TOKENS" | --script FILE) [--date MM-DD-YYYY] [--time HH:MM:SS]
//   [--shot FILE.png] [--text FILE.txt] [--attrs FILE.txt] [--printer-out FILE]
//   [--sound-log FILE] [--printer pdf|lp|raw:FILE|none] [--paper letter|a4]
//   [--folder DIR | --user-folder] [--pupil NAME] [--help] [--version]
// Every option is a row of host/options_table.h.
#pragma once

#include <string>
#include <vector>

#include "host/front_end_prologue.h"
#include "host/headless/headless_host.h"
#include "host/options_table.h"
#include "host/printer_port.h"
#include "host/pupil_name.h"
#include "host/sending/hub_options.h"
#include "host/working_folder.h"

namespace qd {

// The largest key script file taken (--script): far more keys than any run needs.
inline constexpr long kMaxScriptBytes = 16L << 20;

struct HeadlessOptions {
  Asked action = Asked::Run;  // --help and --version ask for those instead of a run
  std::string script_text;    // the --keys tokens, or the content of the --script file
  VirtualStart start;
  std::string shot_path, text_path, attrs_path, printer_out_path, sound_log_path;
  PrinterOptions printer;  // no printer unless --printer says otherwise
  FolderChoice folder;     // the current folder (scripts, tests) unless --folder
  PupilName pupil;         // --pupil; empty without it
  HubChoice hub;           // --hub and --class
};

struct HeadlessOptionsResult {
  HeadlessOptions options;
  std::string error;  // a one-line usage message, or empty
  bool ok() const { return error.empty(); }
};

// Applies one option of the headless mode to `o`. Returns false when the option is not one the
// headless mode handles; sets `error` when its value is refused.
bool ApplyHeadlessOption(const GivenOption& given, HeadlessOptions& o, std::string& error);

// `args` are the arguments after the program name. Reads the --script file.
HeadlessOptionsResult ParseHeadlessOptions(const std::vector<std::string>& args);

// Makes the files the run writes absolute (host/working_folder.h), before the working folder
// is entered.
void KeepPathsFromHere(HeadlessOptions& o);

// Whether the arguments ask for the headless front end.
bool WantsHeadless(const std::vector<std::string>& args);

// Validates "MM-DD-YYYY" and "HH:MM:SS" (seconds since midnight); false when malformed.
bool ParseDate(const std::string& text);
bool ParseTime(const std::string& text, double& seconds_since_midnight);

}  // namespace qd
