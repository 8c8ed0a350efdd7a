// The PC keyboard's own key repeat: a key held down repeats after half a second, about 11 times
// a second, whatever the desktop's repeat settings are. The host ignores the desktop's repeats
// and asks this for its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qd {

class Typematic {
 public:
  static constexpr double kDelayS = 0.5;
  static constexpr double kIntervalS = 1.0 / 10.9;

  // A key went down (a real press, not a desktop repeat); it repeats `key` while held. The key
  // string of a printable key arrives later as text: pass "" and then AttachText.
  void Press(int scancode, std::string key, double now_s);
  // The typed text of the key pressed last, if it has no key string yet.
  void AttachText(const std::string& text);
  void Release(int scancode);
  void ReleaseAll();

  // The repeats that fell due up to `now_s`, oldest first.
  std::vector<std::string> TakeDue(double now_s);
  // When the next repeat falls due, if a key is held.
  std::optional<double> NextDue() const;

 private:
  std::optional<int> held_scancode_;
  std::string key_;
  double next_due_s_ = 0;
};

}  // namespace qd
