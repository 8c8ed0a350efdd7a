/*
 * Asks who is drilling on the text screen and returns the answer as a PupilName. AskPupilName
 * takes one of two paths: NameList when the class has pupils, TypedName when it has none. Each
 * path first calls DrawFrame, which clears the screen, so the boxes must be drawn after it. Then
 * it loops on WaitKey, one key at a time, until Enter ends it with a UTF-8 name. AskPupilName puts
 * that name through ParsePupilName to get the code page 437 form as well.
 */
#include "host/pupil_question.h"

#include <algorithm>
#include <cctype>

#include "console/cp437.h"
#include "console/key_buffer.h"
#include "console/palette.h"
#include "program/context.h"
#include "ui/boxes.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

constexpr int kTitleTop = 2, kTitleLeft = 21, kTitleWidth = 38;
constexpr int kPromptRow = 6;
constexpr int kListTop = 8, kListLeft = 4, kListWidth = 72;
// The names start at column 6, and the third column at 6 + 2 * 23 = 52. Its 22 cells end at column
// 73, inside the box, which spans columns 4 to 75.
constexpr int kRowsAColumn = 14, kColumns = 3, kColumnWidth = 23;
constexpr int kNamesAPage = kRowsAColumn * kColumns;
constexpr int kFieldTop = 10, kFieldLeft = 18, kFieldWidth = 44;
// Equal to kMaxPupilNameLength, so a typed line cannot be too long for ParsePupilName.
constexpr size_t kNameChars = 40;
constexpr int kMoreRow = 23;

std::string Centred(const std::string& text, int width) {
  // Text wider than `width` gets no blanks and is not cut. "QUIZ DRILL" (10) in 36 cells gets 13
  // blanks. The size is in bytes, so the text must already be one byte per character.
  const int pad = std::max(0, (width - static_cast<int>(text.size())) / 2);
  return std::string(pad, ' ') + text;
}

// A name in the PC's characters, cut to fit its place in the list.
std::string Shown(const std::string& utf8, size_t width) {
  // One character outside code page 437 turns the whole name into "?", not just that character.
  std::string cp437 = Utf8ToCp437(utf8).value_or("?");
  if (cp437.size() > width) cp437 = cp437.substr(0, width - 1) + "~";
  return cp437;
}

// The class name is cut to 20 characters: with the 13 of "QUIZ DRILL - " that makes 33, which fits
// the 36 cells inside the title box.
void DrawFrame(Context& ctx, const std::string& class_name, const std::string& prompt,
               const std::string& keys) {
  Screen& screen = ctx.screen();
  screen.SetMode(ScreenMode::Text);
  screen.SetColor(kBlack, kLightGrey);
  screen.Clear();
  FramedBox(ctx, kTitleTop, kTitleLeft, kTitleWidth, 2, kBlue, kCyan);
  const std::string title =
      class_name.empty() ? "QUIZ DRILL" : "QUIZ DRILL - " + Shown(class_name, 20);
  PrintAt(screen, kTitleTop + 1, kTitleLeft + 1, Centred(title, kTitleWidth - 2), kBlue, kCyan);
  PrintAt(screen, kPromptRow, 1, Centred(prompt, 80), kBlack, kLightGrey);
  KeyLine(screen, keys);
}

// The list needs at least one pupil: Move clamps to Count() - 1 and NextStartingWith divides by
// Count(). AskPupilName makes one only when `pupils` is not empty.
class NameList {
 public:
  NameList(Context& ctx, const std::vector<std::string>& pupils)
      : ctx_(ctx), screen_(ctx.screen()), pupils_(pupils) {}

  std::string Run(const std::string& class_name) {
    DrawFrame(ctx_, class_name, "WHO ARE YOU?  PICK YOUR NAME AND PRESS <Enter>",
              "   Arrow keys (" + Char437(27) + Char437(25) + Char437(24) + Char437(26) +
                  ") to move          <Enter> - this is me");
    DrawPage();
    for (;;) {
      const std::string key = ctx_.console.WaitKey();
      if (key == std::string(1, keys::kEnter)) return pupils_[chosen_];
      const int before = chosen_;
      Move(key);
      // A step from name 41 to 42 goes from page 0 to page 1 and needs a full redraw. Within a
      // page only the old and the new choice are repainted.
      if (chosen_ / kNamesAPage != before / kNamesAPage) {
        DrawPage();
      } else if (chosen_ != before) {
        DrawName(before, false);
        DrawName(chosen_, true);
      }
    }
  }

 private:
  int Count() const { return static_cast<int>(pupils_.size()); }

  void Move(const std::string& key) {
    int to = chosen_;
    if (key == keys::kDown) to += 1;
    if (key == keys::kUp) to -= 1;
    if (key == keys::kRight) to += kRowsAColumn;
    if (key == keys::kLeft) to -= kRowsAColumn;
    if (key == keys::kPgDn) to += kNamesAPage;
    if (key == keys::kPgUp) to -= kNamesAPage;
    if (key == keys::kHome) to = 0;
    if (key == keys::kEnd) to = Count() - 1;
    // Extended keys are two bytes, NUL and a scan code, so the size test keeps Up (scan code 72,
    // also the letter H) from being taken for a letter.
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
      to = NextStartingWith(key[0]);
    // Moves stop at the ends instead of wrapping: with 100 names, Right from 90 asks for 104 and
    // lands on 99.
    chosen_ = std::clamp(to, 0, Count() - 1);
  }

  // The next name after the chosen one that starts with `letter`, round the list.
  int NextStartingWith(char letter) const {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // Starting one past the chosen name and ending on it makes repeated presses of a letter step
    // through all its names in turn.
    for (int step = 1; step <= Count(); ++step) {
      const int i = (chosen_ + step) % Count();
      const std::string& name = pupils_[i];
      if (!name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == wanted) return i;
    }
    return chosen_;
  }

  void DrawPage() {
    FramedBox(ctx_, kListTop, kListLeft, kListWidth, kRowsAColumn + 1, kBlue, kCyan);
    // Rounds down to the first name of the page: 50 / 42 * 42 = 42.
    const int first = chosen_ / kNamesAPage * kNamesAPage;
    for (int i = first; i < std::min(Count(), first + kNamesAPage); ++i) DrawName(i, i == chosen_);
    const bool more_after = first + kNamesAPage<Count(), more_before = first> 0;
    std::string more = more_before ? "<PgUp> - names before   " : "";
    if (more_after) more += "<PgDn> - more names";
    // Centred adds no blanks on the right, so the row is wiped first, or the ends of a longer line
    // would stay.
    PrintAt(screen_, kMoreRow + 1, 1, std::string(80, ' '), kBlack, kLightGrey);
    PrintAt(screen_, kMoreRow + 1, 1, Centred(more, 80), kBlack, kLightGrey);
  }

  void DrawName(int i, bool chosen) {
    // Names run down a column before going to the next. Name 60 is 18 on its page: row 8 + 1 + 4 =
    // 13, column 6 + 23 = 29.
    const int on_page = i % kNamesAPage;
    const int row = kListTop + 1 + on_page % kRowsAColumn;
    const int column = kListLeft + 2 + on_page / kRowsAColumn * kColumnWidth;
    std::string text = " " + Shown(pupils_[i], kColumnWidth - 3);
    // Padding every name to 22 cells gives the highlight one width and lets a repaint cover the
    // old one completely.
    text.resize(kColumnWidth - 1, ' ');
    PrintAt(screen_, row, column, text, chosen ? kWhite : kBlack, chosen ? kBlue : kCyan);
  }

  Context& ctx_;
  Screen& screen_;
  // Held by reference, so the caller's vector must outlive the list.
  const std::vector<std::string>& pupils_;
  int chosen_ = 0;
};

// The name typed on a line of its own; Enter takes it once it is a name the program can keep.
std::string TypedName(Context& ctx, const std::string& class_name) {
  DrawFrame(ctx, class_name, "WHO ARE YOU?  TYPE YOUR NAME AND PRESS <Enter>",
            "   <Backspace> - rub out          <Enter> - this is me");
  Screen& screen = ctx.screen();
  FramedBox(ctx, kFieldTop, kFieldLeft, kFieldWidth, 2, kBlue, kCyan);
  std::string cp437;
  for (;;) {
    std::string shown = cp437;
    // The blanks overwrite a character just rubbed out. The extra cell is where the cursor stands
    // after 40 characters.
    shown.resize(kNameChars + 1, ' ');
    PrintAt(screen, kFieldTop + 1, kFieldLeft + 2, shown, kBlack, kCyan);
    screen.Locate(kFieldTop + 1, kFieldLeft + 2 + static_cast<int>(cp437.size()), true);
    const std::string key = ctx.console.WaitKey();
    PupilName name;
    // An empty reason means a good name. Enter on a refused one falls through to the tests below,
    // which ignore it as a code under 32, and the loop waits again.
    if (key == std::string(1, keys::kEnter) && ParsePupilName(Cp437ToUtf8(cp437), name).empty()) {
      screen.ShowCursor(false);
      return name.utf8;
    }
    if ((key == std::string(1, keys::kBackspace) || key == keys::kLeft) && !cp437.empty()) {
      cp437.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               key[0] != keys::kCtrlBackspace && cp437.size() < kNameChars) {
      // Codes from 128 up are accepted as code page 437 letters. Ctrl+Backspace is 127, above the
      // limit of 32, so it has to be excluded by name.
      cp437 += key;
    }
  }
}

}  // namespace

PupilName AskPupilName(Context& ctx, const std::string& class_name,
                       const std::vector<std::string>& pupils) {
  const std::string utf8 =
      pupils.empty() ? TypedName(ctx, class_name) : NameList(ctx, pupils).Run(class_name);
  PupilName name;
  if (!ParsePupilName(utf8, name).empty()) {
    // A class list name the program cannot print (a character outside the PC's set): kept for
    // the record, left off the printed report.
    name = {utf8, ""};
  }
  return name;
}

}  // namespace qd
