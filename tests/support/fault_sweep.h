// A fault sweep of one screen, the way a database engine tests its I/O: the screen's work is
// run once without faults to learn how many file (or printer) operations it takes, then again
// with its K-th operation failing, for K = 1, 2, ... up to that count, for each error number
// and for each way of answering the error screen. Each run must end (no crash, no hang, no
// screen left waiting), show the error screen of the profile in force with its exact text, and
// leave the program's files either as they were or as the fault-free run left them, whole.
//
// A screen is one SweepScreen; the script of one run is
//   <start> <before...> <fault N K> <work...> <text dump> <fault cleared> <answer> <leave...>
// where the routine starts at its first key, `before` brings it to the wait in front of the
// work, `work` holds the keys whose handling does every operation swept (the next wait ends
// the work), and `leave` leaves the screen from wherever the work ended.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/host.h"
#include "model/error_state.h"
#include "program/context.h"

namespace qd::test {

// What a profile does with an error number, written out from the program's rules for its
// error screens (independently of the code that draws them).
enum class Response {
  Repeatable,  // a status-line screen: any key but Esc repeats the step, Esc gives it up
  EscOnly,     // a screen that waits for Esc and gives the step up
  Silent,      // no screen: the file counts as missing
  Quiet        // no screen: the step is given up
};

struct ExpectedErrorScreen {
  Response response = Response::Quiet;
  int row = 0;       // 25 status line, 2 drill error line, 0 nothing shown
  int column = 1;    // where `text` starts
  std::string text;  // the row (status line: all 80 columns) as the screen must show it
  // Status line only: the colours of its 80 cells as the attribute dump writes them ("71" light
  // grey on blue, "74" light grey on red, one pair per cell); empty for the drill error line,
  // which keeps the colours it finds.
  std::string colours;
};

ExpectedErrorScreen ExpectedScreen(ErrorProfile profile, int error);

struct SweepScreen {
  std::string name;
  Device device = Device::Disk;                // which operations fail
  ErrorProfile profile = ErrorProfile::Quiet;  // the profile in force for every swept step
  std::vector<int> errors;                     // the error numbers swept
  std::vector<std::pair<std::string, std::string>> files;  // written before each run
  std::function<void(Context&)> routine;  // the screen, started by the script's first key
  std::string before;                     // keys up to the work (the first starts the routine)
  std::string work;
  std::string leave;
  std::vector<std::string> checked;  // files that must stay old or new, and whole
  // Makes printer bytes of two runs comparable (a sheet number drawn from the clock), or null.
  std::function<std::string(std::string)> printer_view;
  // Links planted before each run under names the work writes (a folder someone else can write
  // to), each to the file kOutsideFile of the user's in a folder beside: no run may change it.
  std::vector<std::string> links = {};
};

inline constexpr const char* kOutsideFile = "outside/precious.txt";

// GoogleTest names a screen by its name in messages.
inline void PrintTo(const SweepScreen& screen, std::ostream* out) { *out << screen.name; }

struct SweepFigures {
  long work_steps = 0;  // operations of the screen's work, so the largest K swept
  int runs = 0;         // runs made, the fault-free ones included
};

// Sweeps `screen`; failures are reported through GoogleTest, the first one per error number
// and answer with its K, so that a fault shows once with the run that found it.
SweepFigures RunFaultSweep(const SweepScreen& screen);

}  // namespace qd::test
