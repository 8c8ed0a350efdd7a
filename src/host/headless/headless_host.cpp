/*
 * Plays a key script to the program on a virtual clock. Idle drives it: each call moves elapsed_s_
 * on, then takes steps from script_ at next_ until a key is pushed, a wait begins or the script
 * ends. RunControlStep writes the dumps and arms or clears the faults, which InjectedFault then
 * applies to later device operations. Time of day and date both derive from start_ plus
 * elapsed_s_, so they turn over together.
 */
#include "host/headless/headless_host.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "console/console.h"
#include "console/key_buffer.h"
#include "host/headless/screen_dumps.h"

namespace qd {
namespace {

constexpr double kSecondsPerDay = 24 * 3600.0;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// "MM-DD-YYYY" moved on by `days` days.
std::string AddDays(const std::string& date, long days) {
  int month = 1, day = 1, year = 2026;
  // A date that does not read as three numbers comes back unchanged.
  if (std::sscanf(date.c_str(), "%2d-%2d-%4d", &month, &day, &year) != 3) return date;
  // Stepping day by day lets each month's own length decide the carry: 12-31-2026 plus one day
  // makes day 32, which becomes day 1 of month 13 and so 01-01-2027.
  for (long d = 0; d < days; ++d) {
    if (++day > DaysInMonth(month, year)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", month, day, year % 10000);
  return text;
}

void Check(const std::string& failure) {
  if (!failure.empty()) throw std::runtime_error(failure);
}

}  // namespace

HeadlessHost::HeadlessHost(std::vector<ScriptStep> script, VirtualStart start)
    : script_(std::move(script)), start_(std::move(start)) {}

void HeadlessHost::AddSteps(const std::vector<ScriptStep>& steps) {
  script_.insert(script_.end(), steps.begin(), steps.end());
}

void HeadlessHost::Idle(const Frame& frame, KeyBuffer& keys, double /*wake_at_s*/) {
  elapsed_s_ += kIdleStepSeconds;
  ++empty_polls_;
  // Polls made during a wait still count in empty_polls_. After a one-second wait, about 100
  // polls, the next key needs no further empty polls.
  if (elapsed_s_ < hold_until_s_) return;
  while (next_ < script_.size()) {
    const ScriptStep& step = script_[next_];
    if (step.kind == ScriptStep::Kind::Key) {
      if (empty_polls_ < kEmptyPollsBeforeKey) return;
      keys.Push(step.key);
      ++next_;
      ++keys_handed_over_;
      empty_polls_ = 0;
      return;
    }
    // The step counts as taken before it acts, so one that throws in Check is not run again by a
    // later Idle.
    ++next_;
    if (step.kind == ScriptStep::Kind::Wait) {
      hold_until_s_ = elapsed_s_ + step.seconds;
      return;
    }
    RunControlStep(step, frame);
  }
  throw HostQuit();
}

void HeadlessHost::RunControlStep(const ScriptStep& step, const Frame& frame) {
  switch (step.kind) {
    case ScriptStep::Kind::Shot:
      Check(WritePng(frame, step.path));
      break;
    case ScriptStep::Kind::Text:
      Check(WriteWholeFile(step.path, TextDump(frame)));
      break;
    case ScriptStep::Kind::Attrs:
      Check(WriteWholeFile(step.path, AttrDump(frame)));
      break;
    case ScriptStep::Kind::DiskFault:
      Arm(disk_fault_, step);
      break;
    case ScriptStep::Kind::DiskOk:
      disk_fault_ = {};
      break;
    case ScriptStep::Kind::PrinterFault:
      Arm(printer_fault_, step);
      break;
    case ScriptStep::Kind::PrinterOk:
      printer_fault_ = {};
      break;
    case ScriptStep::Kind::Key:
    case ScriptStep::Kind::Wait:
      break;
  }
}

void HeadlessHost::Arm(Fault& fault, const ScriptStep& step) {
  fault.error = step.error;
  // With K = 3, two operations pass and the third fails.
  fault.pass_before_failing = step.fail_from - 1;
}

double HeadlessHost::SecondsSinceMidnight() {
  return std::fmod(start_.seconds_since_midnight + elapsed_s_, kSecondsPerDay);
}

std::string HeadlessHost::Date() {
  // The cast drops the part day: a noon start plus 43200 s gives 86400 / 86400 = 1 day, just as
  // SecondsSinceMidnight wraps to 0.
  auto days = static_cast<long>((start_.seconds_since_midnight + elapsed_s_) / kSecondsPerDay);
  return AddDays(start_.date, days);
}

void HeadlessHost::Sound(const Frame& /*frame*/, double frequency_hz, double duration_ticks) {
  notes_.push_back({frequency_hz, duration_ticks});
  // A note of zero or negative length is recorded but must not move the clock, which would
  // otherwise run backwards.
  if (duration_ticks > 0) elapsed_s_ += duration_ticks / kTicksPerSecond;
}

int HeadlessHost::PrinterWrite(std::string_view bytes) {
  printer_bytes_.append(bytes);
  return 0;
}

void HeadlessHost::FileRefused(const std::string& why) {
  refusals_.push_back(why);
  if (log_) log_(why);
}

int HeadlessHost::InjectedFault(Device device) {
  Fault& fault = device == Device::Disk ? disk_fault_ : printer_fault_;
  ++operations_[Index(device)];
  if (fault.error == 0) return 0;
  // Once the count is down to 0 it stays there, so later operations on this device keep failing
  // until an ok step clears the fault or a new one is armed.
  if (fault.pass_before_failing > 0) {
    --fault.pass_before_failing;
    return 0;
  }
  ++injected_[Index(device)];
  return fault.error;
}

std::string HeadlessHost::SoundLog() const {
  std::string log;
  char line[64];
  for (const Note& note : notes_) {
    std::snprintf(line, sizeof line, "%g %g\n", note.frequency_hz, note.duration_ticks);
    log += line;
  }
  return log;
}

}  // namespace qd
