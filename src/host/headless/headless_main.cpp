#include "host/headless/headless_main.h"

#include <filesystem>
#include <iostream>

#include "console/safe_file.h"
#include "host/exit_status.h"
#include "host/front_end_prologue.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_options.h"
#include "host/headless/key_script.h"
#include "host/headless/screen_dumps.h"
#include "host/pupil_question.h"
#include "host/sending/class_hub.h"
#include "host/start_up.h"

namespace qd {
namespace {

// The dumps and records the command line asked for, written once the run is over.
std::string WriteFinalFiles(const HeadlessOptions& o, const Frame& frame, HeadlessHost& host) {
  std::string failure;
  auto keep_first = [&](std::string f) {
    if (failure.empty()) failure = std::move(f);
  };
  if (!o.shot_path.empty()) keep_first(WritePng(frame, o.shot_path));
  if (!o.text_path.empty()) keep_first(WriteWholeFile(o.text_path, TextDump(frame)));
  if (!o.attrs_path.empty()) keep_first(WriteWholeFile(o.attrs_path, AttrDump(frame)));
  if (!o.printer_out_path.empty()) {
    keep_first(WriteWholeFile(o.printer_out_path, host.PrinterBytes()));
  }
  if (!o.sound_log_path.empty()) keep_first(WriteWholeFile(o.sound_log_path, host.SoundLog()));
  return failure;
}

int RunProgramHeadless(const HeadlessOptions& options, const KeyScript& script, std::ostream& err) {
  HeadlessHost host(script.steps, options.start);
  host.SetLog([&err](const std::string& why) { err << "quizdrill: " << why << "\n"; });
  FrontEndPorts ports;
  ports.printer = MakePrinterPort(options.printer);
  // Each finished printout's path on its own line (absolute: the folder the run works in need
  // not be where it was started), as it is made; what failed on stderr.
  ports.printed = [&err](const PrintoutReport& report) {
    if (!report.path.empty()) {
      std::cout << std::filesystem::absolute(report.path).string() << std::endl;
    }
    if (!report.ok) err << "quizdrill: " << report.message << "\n";
  };
  // Every finished set and drill goes to RESULTS.CSV; a failure is said, the drill goes on.
  ports.results = ResultsToFile(options.pupil, [&err](const std::string& failure) {
    err << "quizdrill: " << failure << "\n";
  });
  // In a folder joined to a class: rows to the outbox first, sent in the background; what the
  // sender has to say on stderr.
  std::string fatal;
  std::unique_ptr<ClassHub> hub = ClassHub::Open(
      options.hub.Join(), [&err](const std::string& line) { err << "quizdrill: " << line << "\n"; },
      fatal);
  if (!fatal.empty()) {
    err << "quizdrill: " << fatal << "\n";
    return kExitFailed;
  }
  if (hub) {
    hub->AddOutboxTo(ports.results);
    if (options.pupil.utf8.empty()) {
      ports.ask_pupil = [&hub](Context& ctx) {
        return AskPupilName(ctx, hub->account().class_name, hub->account().pupils);
      };
    }
  }
  std::string failure;
  RunProgramOn(host, std::move(ports),
               [&](const Frame& last) { failure = WriteFinalFiles(options, last, host); });
  if (hub) hub->Stop();
  if (!failure.empty()) {
    err << "quizdrill: " << failure << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int RunHeadless(const std::vector<std::string>& args, std::ostream& err) {
  HeadlessOptions options;
  KeyScript script;
  FrontEndSteps steps;
  steps.parse = [&](std::string& error) {
    HeadlessOptionsResult parsed = ParseHeadlessOptions(args);
    options = std::move(parsed.options);
    error = std::move(parsed.error);
    if (!error.empty() || options.action != Asked::Run) {
      return options.action;
    }
    script = ParseKeyScript(options.script_text);
    error = script.error;
    return Asked::Run;
  };
  steps.help = HelpText;
  steps.version = VersionText;
  steps.prepare = [&] {
    KeepPathsFromHere(options);
    return EnterFolderSaying(options.folder, err);
  };
  steps.run = [&] {
    RemoveTemporaryFilesOnSignals();  // a run stopped during a save or a print leaves none
    return RunProgramHeadless(options, script, err);
  };
  return RunFrontEnd(steps, std::cout, err);
}

int RunHeadless(const std::vector<std::string>& args) { return RunHeadless(args, std::cerr); }

}  // namespace qd
