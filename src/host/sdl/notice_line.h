// The window's own message line: laid over the bottom of the picture for a few seconds after a
// print ("Printed: /home/.../QuizDrill/printouts/... .pdf", or what went wrong), never part of
// the program's screen; a text longer than the 80 columns takes the two bottom rows. Plain C++
// without SDL, so that its rules are tested without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

inline constexpr double kNoticeSeconds = 6.0;
inline constexpr int kNoticeRows = 2;  // at most, from the bottom of the screen

// What the line says and until when.
class NoticeLine {
 public:
  // Shows `utf8` from `now_s` on for kNoticeSeconds, in place of what it said before.
  void Say(std::string_view utf8, double now_s);
  // The text in code page 437 while it is shown, none after: in rows of at most 80 columns,
  // "\n" between them, broken after a "/" or else a blank in the second half of a row; at most
  // kNoticeRows rows, the last ending in "..." when the text goes on.
  std::optional<std::string> ShownAt(double now_s) const;
  // When the line goes, while it is shown: the window wakes then to take it away.
  std::optional<double> EndsAt(double now_s) const;

 private:
  std::string cp437_;
  double until_s_ = -1;
};

// Lays `cp437` (rows as ShownAt gives them) over the bottom text rows of a 640 x 350 ARGB
// picture: white 8x14 characters on a dark band across the whole width.
void DrawNotice(std::vector<uint32_t>& argb, std::string_view cp437);

}  // namespace qd
