// The prologue every command of this tree runs before its own work: the command line parsed,
// --help and --version answered, the command made ready (the working folder entered), then the
// work itself under one catch-all, so that no failure ends a command by std::terminate. Used by
// the window, the headless mode, the class set and the hub; it knows none of their options.
//
//   FrontEndSteps steps;
//   steps.parse = [&](std::string& error) { ... return Asked::Run; };
//   steps.help = HelpText;
//   steps.version = VersionText;
//   steps.prepare = [&] { return EnterTheFolder(...); };
//   steps.run = [&] { return DoTheWork(...); };
//   return RunFrontEnd(steps, std::cout, std::cerr);
#pragma once

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace qd {

// What the command line asks for.
enum class Asked { Run, Help, Version };

// Thrown by a command that cannot do its work, with a sentence for the user ("cannot open a
// window (no display); ..."): said as it stands, exit status 1. Any other exception is said as an
// internal failure.
struct CannotRun : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FrontEndSteps {
  // The name that heads every message ("quizdrill: ...").
  std::string name = "quizdrill";
  // Parses the arguments the command was given; on a usage error sets `error` to one line.
  std::function<Asked(std::string& error)> parse;
  // The text of --help (printed as it stands) and the line of --version (a line end is added).
  std::function<std::string()> help;
  std::function<std::string()> version;
  // Makes the command ready to run (enters its working folder ...): false when it cannot start,
  // having told the user why. May be empty.
  std::function<bool()> prepare;
  // The work itself: its exit status.
  std::function<int()> run;
};

// Runs the steps: exit status 2 on a usage error (its line on `err`), 0 after --help or
// --version (on `out`), 1 when `prepare` fails or `run` throws, else what `run` returns.
int RunFrontEnd(const FrontEndSteps& steps, std::ostream& out, std::ostream& err);

// "--paper wants letter or a4, not "legal"": the one wording of a refused option value.
std::string RefusedValue(std::string_view option, std::string_view wants, std::string_view value);

}  // namespace qd
