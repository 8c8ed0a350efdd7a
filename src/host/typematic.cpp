/*
 * Remembers one held key and when its next repeat is due, and works out the repeats from the
 * caller's clock when asked, with no timer of its own.
 */
#include "host/typematic.h"

#include <algorithm>

namespace qd {

void Typematic::Press(int scancode, std::string key, double now_s) {
  held_scancode_ = scancode;
  key_ = std::move(key);
  next_due_s_ = now_s + kDelayS;
}

void Typematic::AttachText(const std::string& text) {
  if (held_scancode_ && key_.empty()) key_ = text;
}

void Typematic::Release(int scancode) {
  // Letting go of an earlier key leaves the repeat of a later one running.
  if (held_scancode_ == scancode) ReleaseAll();
}

void Typematic::ReleaseAll() {
  held_scancode_.reset();
  key_.clear();
}

std::vector<std::string> Typematic::TakeDue(double now_s) {
  std::vector<std::string> due;
  if (!held_scancode_ || key_.empty()) return due;
  // A long stall (the program was busy) yields at most a buffer's worth, like the PC's.
  constexpr std::size_t kMaxBurst = 16;
  if (next_due_s_ > now_s) return due;
  // Due at 1.0 s and asked at 1.2 s: 0.2 * 10.9 is 2.18, so 2 + 1 = 3 repeats.
  const auto count = static_cast<std::size_t>((now_s - next_due_s_) / kIntervalS) + 1;
  due.assign(std::min(count, kMaxBurst), key_);
  // Moves on by the uncapped count, so repeats dropped after a stall never turn up later.
  next_due_s_ += static_cast<double>(count) * kIntervalS;
  return due;
}

std::optional<double> Typematic::NextDue() const {
  if (!held_scancode_ || key_.empty()) return std::nullopt;
  return next_due_s_;
}

}  // namespace qd
