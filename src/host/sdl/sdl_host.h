// The Host of a real window: shows frames in a ScreenView, turns SDL key events into PC key
// strings (with the PC's own key repeat), plays notes on the Speaker and tells the real time.
// Closing the window throws HostQuit from whichever call is running.
//
// Its own message line says for a few seconds where each print went (or what failed, a record
// of results that could not be written too); F12, a key the program has no use for, opens the
// last printout with the desktop's viewer (xdg-open). Finished results go to RESULTS.CSV.
#pragma once

#include <SDL_events.h>

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "host/printer_port.h"
#include "host/sdl/notice_line.h"
#include "host/sdl/screen_view.h"
#include "host/sdl/speaker.h"
#include "host/sdl/window_options.h"
#include "host/typematic.h"
#include "host/wall_clock.h"

namespace qd {

class SdlHost final : public Host {
 public:
  // Opens the window (SDL's video must be initialised). Throws CannotRun
  // (host/front_end_prologue.h) when it cannot.
  explicit SdlHost(const WindowOptions& options);
  ~SdlHost() override;

  bool IsFullscreen() const { return view_.IsFullscreen(); }

  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override;
  double MonotonicSeconds() override { return clock_.MonotonicSeconds(); }
  double SecondsSinceMidnight() override { return clock_.SecondsSinceMidnight(); }
  std::string Date() override { return clock_.Date(); }
  void Sound(const Frame& frame, double frequency_hz, double duration_ticks) override;

  // A finished set or drill could not be kept: the message line says it.
  void NotKept(const std::string& failure);
  // The message line says `utf8` at the next empty poll; may be called from any thread (the
  // results' sender says how many rows wait).
  void SayFromAnyThread(const std::string& utf8);
  // A print is over: the message line says it, the printout's path made absolute, and a PDF
  // becomes what F12 opens.
  void Printed(const PrintoutReport& report);
  // What the message line says now (code page 437, as drawn), if anything.
  std::optional<std::string> MessageLine() { return notice_.ShownAt(MonotonicSeconds()); }

 private:
  // Opens the last printout with the desktop's viewer, without waiting for it.
  void OpenLastPrintout();
  // Collects the viewers that have ended; the message line says so when one could not open
  // its printout.
  void ReapViewers();
  void ShowIfChanged(const Frame& frame);
  bool CursorPhaseOn(double now_s) const;
  std::optional<double> NextCursorToggle(const Frame& frame, double now_s) const;
  // Handles the events that are waiting; with `until_s` in the future, first blocks until an
  // event arrives or that time has come.
  void PumpEvents(double until_s);
  void Handle(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleText(const char* utf8);
  void AddKey(std::string key);

  WallClock clock_;
  ScreenView view_;
  Speaker speaker_;
  Typematic typematic_;
  std::deque<std::string> pending_keys_;  // arrived, not yet handed to the program
  bool skip_next_text_ = false;           // the text of a desktop key repeat
  uint64_t shown_generation_ = 0;
  bool shown_once_ = false;
  bool shown_cursor_on_ = false;
  NoticeLine notice_;
  std::optional<std::string> shown_notice_;
  std::mutex said_mutex_;
  std::optional<std::string> said_;  // from another thread, not yet on the message line
  std::string last_printout_;
  struct Viewer {
    int pid = 0;
    std::string path;
  };
  std::vector<Viewer> viewers_;  // xdg-open runs not yet collected
};

}  // namespace qd
