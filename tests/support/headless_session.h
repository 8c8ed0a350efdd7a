// Test fixture: runs any screen routine, or the whole program, on the headless host in a fresh
// temporary directory, and lets the test read what a user would see or get afterwards, or what
// stood on the screen while the program waited.
//
//   HeadlessSession s("<Down> <Down> <Enter>");
//   s.WriteFile("QUIZDRIL.DAT", "...");          // files the routine should find
//   MainChoice choice{};
//   s.Run([&](Context& ctx) { choice = MainScreen(ctx); });
//   EXPECT_EQ(s.Text(24, 30, 20), "EXIT PROGRAM - Y/N ?");
//
// Run returns when the routine returns or when the routine waits for a key with the script used
// up (HostQuit is caught). The whole program runs as s.Run(RunProgram) (drill/entry_loop.h). Keys,
// waits, dumps and faults follow the headless host's rules.
//
// At every wait the session keeps the screen (WaitingRow) and runs the test's OnWait hook, which
// may add keys or switch a fault off, as a user who puts a device right:
//
//   HeadlessSession s("<wait 0.2> y a");
//   s.SetFault(Device::Disk, 70, 3);             // disk operations fail from the third on
//   s.OnWait([&] {
//     if (s.WaitingRow(25).text.find(" DISK PROTECTED ") != std::string::npos) {
//       s.SetFault(Device::Disk, 0);
//     }
//   });
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "host/headless/headless_host.h"
#include "program/context.h"
#include "program/results_record.h"
#include "support/file_bytes.h"
#include "support/session_host.h"
#include "support/temp_dir.h"

namespace qd::test {

// A screen row as it stood: its text (cp437) and each cell's colours.
struct RowSnapshot {
  std::string text;
  std::array<Cell, kTextColumns> cells{};
  // "fb" colour digits of columns first..last (1-based), e.g. "71" for light grey on blue.
  std::string Colours(int first, int last) const;
};

class HeadlessSession {
 public:
  // `script` uses the headless key-script tokens; a bad script fails the test at once.
  explicit HeadlessSession(std::string_view script = "", VirtualStart start = {});

  // Appends tokens to the script (before a second Run).
  void AddKeys(std::string_view script);

  // Runs `routine` until it returns (true) or the script is used up while it waits (false).
  bool Run(const std::function<void(Context&)>& routine);

  Context& ctx() { return ctx_; }
  Console& console() { return console_; }
  Screen& screen() { return console_.screen; }
  HeadlessHost& host() { return host_; }
  const std::filesystem::path& dir() const { return dir_.path(); }

  // --- The screen ----------------------------------------------------------------------------
  // Row `row` (1-25) as 80 characters of code page 437.
  std::string Row(int row) const;
  // `length` characters from (row, column), 1-based.
  std::string Text(int row, int column, int length) const;
  const Cell& CellAt(int row, int column) const;
  uint8_t Pixel(int x, int y) const;
  ScreenMode Mode() const { return console_.screen.Mode(); }
  // The whole screen as 25 lines (cp437), for readable failure messages.
  std::string ScreenText() const;
  // Row `row` with the colours of its cells.
  RowSnapshot RowWithColours(int row) const;
  // Fills row `row` with `ch` in the colours in force, leaving the print position alone.
  void FillRow(int row, char ch);

  // --- Waits ---------------------------------------------------------------------------------
  // Runs `hook` at every wait, after the screen was kept and before the host hands over a key.
  void OnWait(std::function<void()> hook) { on_wait_ = std::move(hook); }
  // How often the program waited so far, and row `row` as it stood at the last wait.
  int Waits() const { return waits_; }
  RowSnapshot WaitingRow(int row) const;

  // --- The record of results ---------------------------------------------------------------
  // Every finished set and drill the program handed over, in order.
  const std::vector<DrillResult>& Results() const { return results_.kept; }
  // The pupil's name the program is told (code page 437).
  void SetPupilName(std::string cp437) { results_.pupil = std::move(cp437); }

  // --- Devices and files ---------------------------------------------------------------------
  const std::string& PrinterBytes() const { return host_.PrinterBytes(); }
  const std::vector<Note>& Notes() const { return host_.Notes(); }
  std::string SoundLog() const { return host_.SoundLog(); }
  // Files of the session's directory, by the rules of support/file_bytes.h.
  void WriteFile(std::string_view name, std::string_view bytes) const;
  std::string ReadFile(std::string_view name) const;
  bool FileExists(std::string_view name) const;
  // Operations of `device` fail with device error `error` from the `fail_from`-th one on,
  // counted from now (not from the next wait, as the script's fault tokens); 0 clears it.
  void SetFault(Device device, int error, long fail_from = 1) {
    watched_.SetFault(device, error, fail_from);
  }

 private:
  void KeepTheScreen(const Frame& frame);

  // Keeps what the drill hands over, as the start-up's results port would.
  struct KeptResults final : ResultsRecord {
    std::vector<DrillResult> kept;
    std::string pupil;
    void Keep(const DrillResult& result) override { kept.push_back(result); }
    std::string PupilName() const override { return pupil; }
  };

  ScopedTempDir dir_;
  HeadlessHost host_;
  SessionHost watched_{host_};
  Console console_;
  KeptResults results_;
  Context ctx_;
  std::array<Cell, kTextRows * kTextColumns> waiting_cells_{};
  int waits_ = 0;
  std::function<void()> on_wait_;
};

// Runs the real quizdrill binary with `args` (a shell-quoted argument string) in the current
// directory and returns its exit code; its stderr is put into `err` when given.
int RunBinary(const std::string& args, std::string* err = nullptr);

}  // namespace qd::test
