/*
 * Runs a routine on a console whose host is wrapped, so that at every wait the frame is copied
 * into waiting_cells_ before the test's hook is called. Row, Text, Pixel and RowWithColours read
 * the live screen while WaitingRow reads that copy, so they differ once a routine draws after its
 * last wait. RunBinary stands apart: it starts a process and needs no session.
 */
#include "support/headless_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "host/headless/key_script.h"

namespace qd::test {
namespace {

// ADD_FAILURE marks the test failed without stopping it, so the caller carries on with no steps.
std::vector<ScriptStep> ParsedOrFail(std::string_view script) {
  KeyScript parsed = ParseKeyScript(script);
  if (!parsed.ok()) {
    ADD_FAILURE() << "bad key script \"" << script << "\": " << parsed.error;
    return {};
  }
  return parsed.steps;
}

RowSnapshot RowOf(const Cell* cells, int row) {
  if (row < 1 || row > kTextRows) throw std::out_of_range("no screen row " + std::to_string(row));
  RowSnapshot snapshot;
  for (int c = 0; c < kTextColumns; ++c) {
    // Rows count from 1 and c from 0: with 80 columns, row 25 starts at index 24 * 80 = 1920.
    const Cell& cell = cells[(row - 1) * kTextColumns + c];
    snapshot.text += static_cast<char>(cell.ch);
    snapshot.cells[static_cast<size_t>(c)] = cell;
  }
  return snapshot;
}

}  // namespace

std::string RowSnapshot::Colours(int first, int last) const {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (int c = first; c <= last; ++c) {
    // The mask keeps the index within the 16 digits, so 23 would show as 7.
    out += kHex[cells[static_cast<size_t>(c - 1)].fg & 15];
    out += kHex[cells[static_cast<size_t>(c - 1)].bg & 15];
  }
  return out;
}

HeadlessSession::HeadlessSession(std::string_view script, VirtualStart start)
    : host_(ParsedOrFail(script), std::move(start)), console_(watched_), ctx_(console_, results_) {
  // The callback holds this, so the session must stay at its address while the console is in use.
  watched_.before_wait = [this](const Frame& frame) { KeepTheScreen(frame); };
}

// The copy and the count come before the hook, so a hook that calls WaitingRow or Waits already
// sees the present wait.
void HeadlessSession::KeepTheScreen(const Frame& frame) {
  std::copy(frame.cells, frame.cells + waiting_cells_.size(), waiting_cells_.begin());
  ++waits_;
  if (on_wait_) on_wait_();
}

void HeadlessSession::AddKeys(std::string_view script) { host_.AddSteps(ParsedOrFail(script)); }

// Only HostQuit is caught; other exceptions reach the test.
bool HeadlessSession::Run(const std::function<void(Context&)>& routine) {
  try {
    routine(ctx_);
    return true;
  } catch (const HostQuit&) {
    return false;
  }
}

std::string HeadlessSession::Row(int row) const { return console_.screen.TextRows().at(row - 1); }

std::string HeadlessSession::Text(int row, int column, int length) const {
  // A length past the row's end is cut: column 75 with length 20 gives the six characters of
  // columns 75 to 80.
  return Row(row).substr(column - 1, length);
}

const Cell& HeadlessSession::CellAt(int row, int column) const {
  return console_.screen.CellAt(row, column);
}

uint8_t HeadlessSession::Pixel(int x, int y) const { return console_.screen.PixelAt(x, y); }

RowSnapshot HeadlessSession::RowWithColours(int row) const {
  return RowOf(console_.screen.CurrentFrame().cells, row);
}

void HeadlessSession::FillRow(int row, char ch) {
  Screen& screen = console_.screen;
  const int r = screen.Row(), c = screen.Column();
  screen.Locate(row, 1);
  screen.Print(std::string(kTextColumns, ch));
  screen.Locate(r, c);
}

RowSnapshot HeadlessSession::WaitingRow(int row) const { return RowOf(waiting_cells_.data(), row); }

std::string HeadlessSession::ScreenText() const {
  std::string text;
  for (const std::string& row : console_.screen.TextRows()) text += row + "\n";
  return text;
}

void HeadlessSession::WriteFile(std::string_view name, std::string_view bytes) const {
  // Without test:: the bare name would find this member, not the free function.
  test::WriteFile(dir_.path() / name, bytes);
}

std::string HeadlessSession::ReadFile(std::string_view name) const {
  return test::ReadFile(dir_.path() / name);
}

bool HeadlessSession::FileExists(std::string_view name) const {
  return std::filesystem::exists(dir_.path() / name);
}

int RunBinary(const std::string& args, std::string* err) {
  std::string command = std::string("'") + QD_BINARY + "' " + args + " 2>quizdrill-stderr.txt";
  int status = std::system(command.c_str());
  if (err) *err = ReadFile("quizdrill-stderr.txt");
  std::filesystem::remove("quizdrill-stderr.txt");
  // WEXITSTATUS has a meaning only after a normal exit, so other endings give -1.
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace qd::test
