/*
 * Joins a front end, a printer port and a results port into one run of the program. The console
 * talks to a wrapper host, which hands print jobs to the port and leaves screen, clock and sound
 * to the front end. The port in turn asks the front end for date, time and injected faults through
 * hooks, set before the console exists.
 */
#include "host/start_up.h"

#include "console/console.h"
#include "drill/entry_loop.h"
#include "program/context.h"

namespace qd {
namespace {

// The Host the console runs on: the front end, with the printer port in front of its printer.
class HostWithPrinter final : public Host {
 public:
  HostWithPrinter(Host& front_end, PrinterPort& printer) : front_(front_end), printer_(printer) {}

  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override {
    front_.Idle(frame, keys, wake_at_s);
    // The front end's wait is over by now, so the port gets the time after it, not before.
    printer_.Tick(front_.MonotonicSeconds());
  }
  double MonotonicSeconds() override { return front_.MonotonicSeconds(); }
  double SecondsSinceMidnight() override { return front_.SecondsSinceMidnight(); }
  std::string Date() override { return front_.Date(); }
  void Sound(const Frame& frame, double frequency_hz, double duration_ticks) override {
    front_.Sound(frame, frequency_hz, duration_ticks);
  }
  int PrinterWrite(std::string_view bytes) override {
    if (int error = printer_.Write(bytes)) return error;
    return front_.PrinterWrite(bytes);
  }
  void PrinterJobBegins() override { printer_.BeginJob(); }
  int PrinterJobEnds(const PrintJob& job) override { return printer_.EndJob(job); }
  int InjectedFault(Device device) override { return front_.InjectedFault(device); }
  void FileRefused(const std::string& why) override { front_.FileRefused(why); }

 private:
  Host& front_;
  PrinterPort& printer_;
};

}  // namespace

void RunProgramOn(Host& front_end, FrontEndPorts ports,
                  const std::function<void(const Frame&)>& at_end) {
  PrinterPort& printer = *ports.printer;
  PrinterPortHooks hooks;
  // The hooks refer to the caller's front end, which outlives the port owned by `ports`.
  hooks.now = [&front_end] {
    return printout::JobStamp{front_end.Date(), front_end.SecondsSinceMidnight()};
  };
  hooks.fault = [&front_end] { return front_end.InjectedFault(Device::Printer); };
  hooks.finished = std::move(ports.printed);
  printer.SetHooks(std::move(hooks));
  HostWithPrinter host(front_end, printer);
  ResultsPort results(front_end, std::move(ports.results));
  Console console(host);
  Context ctx(console, results);
  try {
    // The question stands inside the try as well: a front end that quits while asking ends the run
    // quietly, and the program never starts.
    if (ports.ask_pupil) results.SetPupil(ports.ask_pupil(ctx));
    RunProgram(ctx);
  } catch (const HostQuit&) {
    // The window was closed or the key script is used up: the unwinding closed every file.
  }
  // Reached after a normal end and after HostQuit alike.
  printer.Finish();
  if (at_end) at_end(console.screen.CurrentFrame());
}

}  // namespace qd
