// The one start-up every front end runs the program with: the console and the program's context
// over the front end's Host, the printer port behind it, the results port that keeps each
// finished set and drill, the run ended quietly when the front end quits, and the print job in
// progress finished at the end.
//
// So a front end implements only Idle, Sound and its clock (host/wall_clock.h on a real machine),
// and says where printouts and results go.
#pragma once

#include <functional>
#include <memory>

#include "console/host.h"
#include "host/printer_port.h"
#include "host/results_port.h"

namespace qd {

struct Context;

// What a front end hands the start-up besides itself.
struct FrontEndPorts {
  std::unique_ptr<PrinterPort> printer;
  // A report of each finished print (may be empty).
  std::function<void(const PrintoutReport&)> printed;
  // The pupil's name and where the rows of the record of results go (none: nowhere).
  ResultsSetup results;
  // Asked before the program starts, on its console, when the name is not known (may be empty):
  // the name the rows and the result report carry from then on.
  std::function<PupilName(Context&)> ask_pupil;
};

// Runs the whole program on `front_end` until it ends or the front end throws HostQuit. Printer
// bytes go to the printer port first and, once the port took them, to the front end's
// PrinterWrite; the port is told the time after every empty poll, so that it can end a job that
// has gone idle. The program's print jobs go to the port, which names its printouts by the front
// end's clock, fails its file steps with the front end's injected printer faults and hands a
// report of each finished print to `ports.printed`. Each finished set and drill goes to the
// results port, stamped with the front end's clock.
// At the end the print job in progress is finished and `at_end` (if given) sees the screen as the
// program left it. Any other exception passes through.
void RunProgramOn(Host& front_end, FrontEndPorts ports,
                  const std::function<void(const Frame&)>& at_end = {});

}  // namespace qd
