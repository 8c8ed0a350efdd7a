// The Host of a real window: shows frames in a ScreenView, turns SDL key events into PC key
// strings (with the PC's own key repeat), plays notes on the Speaker, tells the real time and
// hands printer bytes to the printer port. Closing the window throws HostQuit from whichever
// call is running.
#pragma once

#include <SDL_events.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/host.h"
#include "host/printer_port.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/speaker.h"
#include "host/sdl/typematic.h"
#include "host/sdl/window_options.h"

namespace qd {

class SdlHost final : public Host {
 public:
  // Opens the window (SDL's video must be initialised). Throws std::runtime_error when it cannot.
  SdlHost(const WindowOptions& options, std::unique_ptr<PrinterPort> printer);
  ~SdlHost() override;

  // The screen as it stands, for calls that do not bring a frame (a tone shows what was drawn
  // before it). Optional.
  void SetFrameSource(std::function<Frame()> source) { frame_source_ = std::move(source); }
  bool IsFullscreen() const { return view_.IsFullscreen(); }
  // Ends the print job in progress (the program is ending).
  void FinishPrinting() { printer_->Finish(); }

  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override;
  double MonotonicSeconds() override;
  double SecondsSinceMidnight() override;
  std::string Date() override;
  void Sound(double frequency_hz, double duration_ticks) override;
  int PrinterWrite(std::string_view bytes) override;
  void PrinterJobBegins() override { printer_->BeginJob(); }
  int PrinterJobEnds(const PrintJob& job) override { return printer_->EndJob(job); }

 private:
  void ShowIfChanged(const Frame& frame);
  // Seconds from now until the PC clock's next tick.
  double UntilNextTick();
  bool CursorPhaseOn(double now_s) const;
  std::optional<double> NextCursorToggle(const Frame& frame, double now_s) const;
  // Handles the events that are waiting; with `until_s` in the future, first blocks until an
  // event arrives or that time has come.
  void PumpEvents(double until_s);
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* utf8);
  void AddKey(std::string key);

  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  ScreenView view_;
  Speaker speaker_;
  std::unique_ptr<PrinterPort> printer_;
  std::function<Frame()> frame_source_;
  Typematic typematic_;
  std::deque<std::string> pending_keys_;  // arrived, not yet handed to the program
  bool skip_next_text_ = false;           // the text of a desktop key repeat
  uint64_t shown_generation_ = 0;
  bool shown_once_ = false;
  bool shown_cursor_on_ = false;
};

}  // namespace qd
