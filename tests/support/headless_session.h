// Test fixture: runs any screen routine, or the whole program, on the headless host in a fresh
// temporary directory, and lets the test read what a user would see or get afterwards.
//
//   HeadlessSession s("<Down> <Down> <Enter>");
//   s.WriteFile("QUIZDRIL.DAT", "...");          // files the routine should find
//   int16_t sel = 0;
//   s.Run([&](Context& ctx) { sel = MainScreen(ctx); });
//   EXPECT_EQ(s.Text(24, 30, 20), "EXIT PROGRAM - Y/N ?");
//
// Run returns when the routine returns or when the routine waits for a key with the script used
// up (HostQuit is caught). The whole program runs as s.Run(RunProgram) (drill/entry_loop.h). Keys,
// waits, dumps and faults follow the headless host's rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "host/headless/headless_host.h"
#include "program/context.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace qd::test {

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

  // --- Devices and files ---------------------------------------------------------------------
  const std::string& PrinterBytes() const { return host_.PrinterBytes(); }
  const std::vector<Note>& Notes() const { return host_.Notes(); }
  std::string SoundLog() const { return host_.SoundLog(); }
  // Files of the session's directory, by the rules of support/file_bytes.h.
  void WriteFile(std::string_view name, std::string_view bytes) const;
  std::string ReadFile(std::string_view name) const;
  bool FileExists(std::string_view name) const;

 private:
  ScopedTempDir dir_;
  HeadlessHost host_;
  Console console_;
  Context ctx_;
};

// Runs the real quizdrill binary with `args` (a shell-quoted argument string) in the current
// directory and returns its exit code; its stderr is put into `err` when given.
int RunBinary(const std::string& args, std::string* err = nullptr);

}  // namespace qd::test
