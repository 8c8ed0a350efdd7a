// The front end's side of the emulated PC. A host shows frames, hands over keys, tells the time,
// plays notes and takes printer bytes; everything else about the PC lives in the console.
//
// Implemented by each front end (a folder of host/ each) and by the class set's host; the start-up
// the front ends share (host/start_up.h) adds the printer port. The console calls a host only from
// the program's one thread.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "console/print_job.h"

namespace qd {

class KeyBuffer;

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One text cell: the character and colours last printed into it.
struct Cell {
  uint8_t ch = ' ';  // code page 437
  uint8_t fg = 7;
  uint8_t bg = 0;
};

// The screen as the program left it, ready to be shown (or dumped). Its pointers are valid until
// the program draws again.
struct Frame {
  const uint8_t* pixels = nullptr;  // kScreenWidth * kScreenHeight attributes 0..15, row-major
  const Cell* cells = nullptr;      // kTextRows * kTextColumns cells, row-major
  std::array<Rgb, 16> palette{};    // attribute 0 already in the display colour in force
  bool text_mode = false;
  bool cursor_visible = false;  // text mode: a block over scan lines 0..7 of the cursor cell
  int cursor_row = 1;           // 1-based text cell of the cursor
  int cursor_col = 1;
  uint8_t cursor_attribute = 7;  // text mode: the cursor's colour, its cell's foreground
  uint64_t generation = 0;       // changes whenever pixels, cells, palette or cursor changed

  // The cell at 1-based `row` and `column`.
  const Cell& CellAt(int row, int column) const {
    return cells[(row - 1) * kTextColumns + (column - 1)];
  }
};

// The devices a host can make fail on purpose (headless fault injection).
enum class Device { Disk, Printer };

// Thrown by a host from any call when the run must end now: the window was closed, or the key
// script is used up. It unwinds the whole program; files close on the way out.
struct HostQuit : std::exception {
  const char* what() const noexcept override { return "host quit"; }
};

class Host {
 public:
  virtual ~Host() = default;

  // The program polled the keyboard and found no key. Show `frame` if it changed, move keys that
  // arrived into `keys`, and let a little time pass: block until a key arrives, the monotonic
  // clock reaches `wake_at_s`, or a short slice has gone by (a few milliseconds), whichever is
  // first. Never spins.
  virtual void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) = 0;

  // Monotonic seconds since the host started.
  virtual double MonotonicSeconds() = 0;
  // Local wall-clock seconds since midnight (fractional).
  virtual double SecondsSinceMidnight() = 0;
  // Today's date as "MM-DD-YYYY".
  virtual std::string Date() = 0;

  // Shows `frame` if it changed (what was drawn before the tone), then sounds `frequency_hz`
  // (0 = silence) for `duration_ticks` clock ticks of 1/18.2 s and returns when the duration is
  // over, as the PC speaker does.
  virtual void Sound(const Frame& frame, double frequency_hz, double duration_ticks) = 0;

  // Sends bytes to the printer. Returns 0 or the device-error number of the failure. A front end
  // leaves this alone: the shared start-up sends the bytes to its printer port first and hands
  // them here only when the port took them (a scripted host records them).
  virtual int PrinterWrite(std::string_view /*bytes*/) { return 0; }
  // The program starts one print (a worksheet with its answer sheet, a report ...): the bytes up
  // to PrinterJobEnds make one printout, however long the program waits in between. Like
  // PrinterWrite, taken care of by the shared start-up's printer port.
  virtual void PrinterJobBegins() {}
  // The print that began last is over; `job` says what it held. Returns 0, or the device-error
  // number when its printout could not be made (the program shows it and may call again to
  // repeat). A call without an open job returns 0.
  virtual int PrinterJobEnds(const PrintJob& /*job*/) { return 0; }

  // Called before every file or printer operation: 0 to let it run, or a device-error number
  // that the operation must fail with instead. Only the headless host injects faults.
  virtual int InjectedFault(Device /*device*/) { return 0; }

  // The disk refused a file for a reason its error screen cannot say (one far too large to be
  // the program's): `why` names the file and the reason, one line for a person. The screen
  // shows the error as usual; a host with a log (headless, a class set) says it there.
  virtual void FileRefused(const std::string& /*why*/) {}
};

}  // namespace qd
