#include "host/web/web_host.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/cp437.h"
#include "console/device_errors.h"
#include "console/key_buffer.h"
#include "host/web/page_link.h"

namespace qd {
namespace {

// As in the window: an empty poll with nothing else due waits until just past the PC clock's
// next tick, so a waiting screen wakes 18.2 times a second and a program watching the clock sees
// every tick.
constexpr double kPastTheTickS = 0.0005;
// While the page waits for the program to settle, an empty poll sleeps only this long, so that
// the empty polls that show it settled come quickly.
constexpr double kSettlingPollS = 0.001;

uint32_t Rgba(const Rgb& c) {
  return static_cast<uint32_t>(c.r) | static_cast<uint32_t>(c.g) << 8 |
         static_cast<uint32_t>(c.b) << 16 | 0xFF000000u;
}

uint32_t RgbNumber(const Rgb& c) {
  return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// The PC key bytes the page packed into a number, low byte first.
std::string UnpackKey(int32_t packed) {
  std::string key;
  for (auto bytes = static_cast<uint32_t>(packed); bytes != 0; bytes >>= 8) {
    key += static_cast<char>(bytes & 0xFF);
  }
  return key;
}

}  // namespace

std::optional<std::string> KeyForCharacter(char32_t c) {
  if (c >= 32 && c < 127) return std::string(1, static_cast<char>(c));
  if (c < 128) return std::nullopt;
  std::optional<uint8_t> code = UnicodeToCp437(c);
  if (!code || *code < 128) return std::nullopt;  // the PC's symbols for control codes
  return std::string(1, static_cast<char>(*code));
}

void WebHost::Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) {
  ShowIfChanged(frame);
  TakeEvents();
  if (pending_keys_.empty()) {
    const bool settling = qd_page_idle(++empty_polls_, keys_handed_) != 0;
    double now = MonotonicSeconds();
    double until = std::min(wake_at_s, now + clock_.UntilNextTick() + kPastTheTickS);
    if (auto repeat = typematic_.NextDue()) until = std::min(until, *repeat);
    if (settling) until = std::min(until, now + kSettlingPollS);
    WaitUntil(until);
    TakeEvents();
  }
  for (std::string& key : typematic_.TakeDue(MonotonicSeconds())) AddKey(std::move(key));
  if (!pending_keys_.empty()) empty_polls_ = 0;
  while (!pending_keys_.empty()) {
    ++keys_handed_;
    keys.Push(std::move(pending_keys_.front()));  // a full buffer drops the key, as on a PC
    pending_keys_.pop_front();
  }
}

void WebHost::Sound(const Frame& frame, double frequency_hz, double duration_ticks) {
  ShowIfChanged(frame);
  const double seconds = std::max(0.0, duration_ticks) / kTicksPerSecond;
  qd_page_tone(frequency_hz, seconds);
  const double end = MonotonicSeconds() + seconds;
  while (MonotonicSeconds() < end) {
    WaitUntil(end);
    TakeEvents();
  }
}

int WebHost::InjectedFault(Device device) {
  if (device == Device::Disk && qd_page_take_storage_full()) return device_error::kDiskFull;
  return 0;
}

void WebHost::ShowIfChanged(const Frame& frame) {
  if (shown_once_ && frame.generation == shown_generation_) return;
  rgba_.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = Rgba(frame.palette[i]);
  for (size_t i = 0; i < rgba_.size(); ++i) rgba_[i] = colours[frame.pixels[i] & 15];
  qd_page_present(rgba_.data(), frame.text_mode && frame.cursor_visible, frame.cursor_row,
                  frame.cursor_col, RgbNumber(frame.palette[frame.cursor_attribute & 15]));
  shown_generation_ = frame.generation;
  shown_once_ = true;
}

void WebHost::TakeEvents() {
  int32_t event[3];
  while (qd_page_next_event(event)) Handle(static_cast<PageEvent>(event[0]), event[1], event[2]);
}

void WebHost::Handle(PageEvent kind, int32_t code, int32_t value) {
  const double now = MonotonicSeconds();
  switch (kind) {
    case PageEvent::KeyDown: {
      std::string key = value ? UnpackKey(value) : std::string();
      if (!key.empty()) AddKey(key);
      typematic_.Press(code, key, now);
      break;
    }
    case PageEvent::TextDown: {
      std::optional<std::string> key = KeyForCharacter(static_cast<char32_t>(value));
      if (key) AddKey(*key);
      typematic_.Press(code, key.value_or(""), now);
      break;
    }
    case PageEvent::KeyUp:
      typematic_.Release(code);
      break;
    case PageEvent::AllUp:
      typematic_.ReleaseAll();
      break;
  }
}

void WebHost::AddKey(std::string key) {
  // Keys the program has not fetched yet wait here, no more than its buffer could hold.
  if (pending_keys_.size() < KeyBuffer::kCapacity) pending_keys_.push_back(std::move(key));
}

void WebHost::WaitUntil(double until_s) {
  const double wait_s = until_s - MonotonicSeconds();
  if (wait_s > 0) qd_page_wait(wait_s * 1000);
}

}  // namespace qd
