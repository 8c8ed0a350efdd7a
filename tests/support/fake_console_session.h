// A console on the fake host in a fresh temporary current directory, with a hook that looks at
// the screen whenever the program waits, so that a test can see an error screen or a prompt as
// it stood while it waited for its key.
//
//   FakeConsoleSession s;
//   s.host.QueueKeys({"y"});
//   s.Run([&](Context& ctx) { result = SaveSetup(ctx, "Add", values, SaveMode::Change); });
//   EXPECT_EQ(s.waiting_rows[25], "...");
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/console.h"
#include "program/context.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace qd::test {

// A screen row as it stood: its text and each cell's colours.
struct RowSnapshot {
  std::string text;
  std::array<Cell, kTextColumns> cells{};
  // "fb" colour digits of columns first..last (1-based), e.g. "71" for light grey on blue.
  std::string Colours(int first, int last) const {
    std::string out;
    static const char* kHex = "0123456789abcdef";
    for (int c = first; c <= last; ++c) {
      out += kHex[cells[static_cast<size_t>(c - 1)].fg & 15];
      out += kHex[cells[static_cast<size_t>(c - 1)].bg & 15];
    }
    return out;
  }
};

// Calls `on_idle` before every idle of the fake host, that is whenever the program waits.
class PeekingHost : public FakeHost {
 public:
  std::function<void()> on_idle;
  void Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) override {
    if (on_idle) on_idle();
    FakeHost::Idle(frame, keys, wake_at_s);
  }
};

class FakeConsoleSession {
 public:
  FakeConsoleSession() {
    host.quit_after_idle_s = 2;
    host.on_idle = [this] {
      for (int row = 1; row <= kTextRows; ++row) waiting_rows[static_cast<size_t>(row)] = Row(row);
      ++idles;
      if (on_wait) on_wait();
    };
  }

  // Runs `routine`; false when it was still waiting for a key when the script ran out.
  bool Run(const std::function<void(Context&)>& routine) {
    try {
      routine(ctx);
      return true;
    } catch (const HostQuit&) {
      return false;
    }
  }

  RowSnapshot Row(int row) const {
    RowSnapshot snapshot;
    for (int c = 1; c <= kTextColumns; ++c) {
      const Cell& cell = console.screen.CellAt(row, c);
      snapshot.text += static_cast<char>(cell.ch);
      snapshot.cells[static_cast<size_t>(c - 1)] = cell;
    }
    return snapshot;
  }

  // Fills row `row` with `ch` in the colours in force, leaving the print position alone.
  void FillRow(int row, char ch) {
    Screen& screen = console.screen;
    const int r = screen.Row(), c = screen.Column();
    screen.Locate(row, 1);
    screen.Print(std::string(kTextColumns, ch));
    screen.Locate(r, c);
  }

  ScopedTempDir dir;
  PeekingHost host;
  Console console{host};
  Context ctx{console};
  // The rows as they stood at the last wait (index 1-25), and how many waits there were.
  std::array<RowSnapshot, kTextRows + 1> waiting_rows{};
  int idles = 0;
  // Runs at every wait, after the snapshot (for instance to clear a fault the user "fixed").
  std::function<void()> on_wait;
};

}  // namespace qd::test
