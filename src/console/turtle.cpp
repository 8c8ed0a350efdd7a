// The turtle drawing language: moves U D L R E F G H with the prefixes B (move only) and N
// (return afterwards), C colour, S scale and P fill,border, read left to right from the last
// point referenced.
#include <algorithm>
#include <cctype>

#include "console/palette.h"
#include "console/screen.h"

namespace qd {
namespace {

constexpr int kLargestNumber = 32767;
constexpr int kLargestScale = 255;
// The pen may wander off the screen, but not so far that its arithmetic overflows.
constexpr int kPenLimit = 1 << 24;

struct Direction {
  char letter;
  int dx, dy;
};
constexpr Direction kDirections[] = {{'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0},
                                     {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1}};

// Reads the turtle string's numbers: blanks may stand before a number and its sign.
class TurtleReader {
 public:
  explicit TurtleReader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ >= text_.size(); }
  char NextLetter() {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++])));
  }
  void SkipBlanks() {
    while (!AtEnd() && text_[at_] == ' ') ++at_;
  }
  bool Take(char ch) {
    SkipBlanks();
    if (AtEnd() || text_[at_] != ch) return false;
    ++at_;
    return true;
  }
  std::optional<int> Number() {
    SkipBlanks();
    size_t at = at_;
    bool negative = false;
    if (at < text_.size() && (text_[at] == '-' || text_[at] == '+')) negative = text_[at++] == '-';
    if (at >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[at]))) {
      return std::nullopt;
    }
    int value = 0;
    for (; at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at])); ++at) {
      value = std::min(value * 10 + (text_[at] - '0'), kLargestNumber);
    }
    at_ = at;
    return negative ? -value : value;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

const Direction* FindDirection(char letter) {
  for (const Direction& d : kDirections) {
    if (d.letter == letter) return &d;
  }
  return nullptr;
}

}  // namespace

void Screen::TurtleMove(int dx, int dy, bool draw, bool return_after) {
  const int x = std::clamp(pen_x_ + dx, -kPenLimit, kPenLimit);
  const int y = std::clamp(pen_y_ + dy, -kPenLimit, kPenLimit);
  if (draw) DrawLine(pen_x_, pen_y_, x, y, turtle_.color.value_or(fg_));
  if (!return_after) {
    pen_x_ = x;
    pen_y_ = y;
  }
}

// Letters the language does not know are skipped, as are blanks and semicolons.
void Screen::Draw(std::string_view turtle) {
  if (mode_ != ScreenMode::Graphics) return;
  TurtleReader reader(turtle);
  bool blank = false, no_update = false;
  while (!reader.AtEnd()) {
    const char letter = reader.NextLetter();
    if (const Direction* direction = FindDirection(letter)) {
      const int n = reader.Number().value_or(1);
      const int d = turtle_.scale == 0 ? n : n * turtle_.scale / 4;  // truncated toward zero
      TurtleMove(direction->dx * d, direction->dy * d, !blank, no_update);
      blank = no_update = false;
    } else if (letter == 'B') {
      blank = true;
    } else if (letter == 'N') {
      no_update = true;
    } else if (letter == 'C') {
      turtle_.color = reader.Number().value_or(fg_) & (kAttributeCount - 1);
    } else if (letter == 'S') {
      turtle_.scale = std::clamp(reader.Number().value_or(0), 0, kLargestScale);
    } else if (letter == 'P') {
      const int fill = reader.Number().value_or(turtle_.color.value_or(fg_));
      const int border = reader.Take(',') ? reader.Number().value_or(fill) : fill;
      Paint(pen_x_, pen_y_, fill, border);
    }
  }
  Touch();
}

}  // namespace qd
