// The PC keyboard buffer: key strings as the program reads them, 15 deep like the BIOS buffer.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace qd {

// Key strings: one character for an ordinary key, NUL + scan code for an extended key.
namespace keys {
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr char kBackspace = 8;
inline constexpr char kCtrlBackspace = 127;
inline constexpr char kTab = 9;
inline constexpr char kSpace = 32;
inline std::string Extended(char scan_code) { return std::string{'\0', scan_code}; }
inline const std::string kF1 = Extended(59);
inline const std::string kF10 = Extended(68);
inline const std::string kUp = Extended(72);
inline const std::string kDown = Extended(80);
inline const std::string kLeft = Extended(75);
inline const std::string kRight = Extended(77);
inline const std::string kPgUp = Extended(73);
inline const std::string kPgDn = Extended(81);
inline const std::string kHome = Extended(71);
inline const std::string kEnd = Extended(79);
inline const std::string kDel = Extended(83);
}  // namespace keys

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // Adds a key string; a full buffer drops the key (the PC beeps and forgets it).
  bool Push(std::string key) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(key));
    return true;
  }
  // Takes the oldest key string, or "" when none is waiting.
  std::string Pop() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  // For the "wait for one character" read: takes the first character only. An extended key
  // leaves its scan code waiting as the next key string.
  char PopChar() {
    std::string& front = keys_.front();
    char c = front[0];
    if (front.size() > 1) {
      front.erase(0, 1);
    } else {
      keys_.pop_front();
    }
    return c;
  }
  bool Empty() const { return keys_.empty(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

}  // namespace qd
