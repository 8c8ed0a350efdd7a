/*
 * Edits one setup line in memory and saves it on Enter. Each round of the loop forces the values
 * into range, checks them, redraws the line and waits for a key that is allowed in that state.
 * Digits build up the current field, left and right change the field, and the help box opens and
 * closes without leaving the wait. Enter corrects the values, counts the unique problems and hands
 * the line to SaveSetup. If nothing changed or no problem is possible, editing goes on.
 */
#include "setup/line_editor.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "console/palette.h"
#include "errors/error_handling.h"
#include "errors/please_wait_bar.h"
#include "generator/count_unique.h"
#include "program/context.h"
#include "setup/field_help.h"
#include "setup/setup_editor_layout.h"
#include "setup/setup_file.h"
#include "setup/setup_line_rules.h"
#include "ui/boxes.h"

namespace qd {

using namespace setup_layout;

namespace {

constexpr int kHelpHintRow = 1;
constexpr int kHelpHintColumn = 67;
// Run wipes this hint with 11 blanks, so its length and that count must stay equal.
constexpr const char* kHelpHint = "<F1> - Help";
constexpr const char* kNoUniqueLine =
    "   <Esc> - reselect             No unique problems - please select new ranges   ";

// The size test keeps out longer key codes that merely begin with the same character.
bool IsEsc(const std::string& key) { return key.size() == 1 && key[0] == keys::kEsc; }
bool IsEnter(const std::string& key) { return key.size() == 1 && key[0] == keys::kEnter; }
bool IsDigit(const std::string& key) {
  // The cast matters because isdigit is undefined for negative values, which a plain char above
  // 127 can have.
  return key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0]));
}

// Holds the working copy of the line and the state of the entry. One object serves one Run.
class LineEditor {
 public:
  // rules_line_ and row_ are computed from line_, so line_ must stay declared before them. A type
  // name that is not recognised gives line_ 0: the line then follows the Add rules and sits on the
  // row of its place in the file.
  LineEditor(Context& ctx, const SetupRecord& record, int position)
      : ctx_(ctx),
        screen_(ctx.screen()),
        type_(record.type),
        line_(LineOfType(record.type)),
        rules_line_(line_ == 0 ? kAddLine : line_),
        row_(kBoxTop + (line_ == 0 ? position : line_)),
        values_(record.Values()),
        opened_with_(values_) {}

  LineEditResult Run() {
    PrintAt(screen_, kHelpHintRow, kHelpHintColumn, kHelpHint, kLightGrey, kBlue);
    LineEditResult result = Edit();
    ClearHelpArea();
    PrintAt(screen_, kHelpHintRow, kHelpHintColumn, std::string(11, ' '), kCyan, kBlue);
    return result;
  }

 private:
  bool ColorLine() const { return rules_line_ == kColorLine; }
  int16_t& Value(int f) { return values_[static_cast<std::size_t>(f - 1)]; }
  int MaxDigits() const { return FieldMaxDigits(rules_line_, field_); }

  void ShowKeyLine() { PrintAt(screen_, kKeyRow, 1, EditorKeyLine(), kLightGrey, kBlue); }
  void ShowHelpKeyLine() { PrintAt(screen_, kKeyRow, 1, HelpKeyLine(), kLightGrey, kBlue); }
  void ShowMessage(const std::string& message) {
    PrintAt(screen_, kKeyRow, 1, std::string(9, ' ') + message + std::string(9, ' '), kLightGrey,
            kRed);
  }
  void ClearHelpArea() {
    FillTextRect(ctx_, kHelpAreaTop, kAreaLeft, kHelpAreaExtraRows, kAreaWidth, kBlack, kLightGrey);
  }
  // Makes the next digit begin a new number instead of extending the old one.
  void StartEntry() {
    typed_.clear();
    count_ = 1;
  }

  LineEditResult Edit() {
    ShowKeyLine();
    StartEntry();
    for (;;) {
      // A full field starts over: after 4 and 2 in a two-digit field count_ is 3, so the next
      // digit replaces 42.
      if (MaxDigits() < count_) StartEntry();
      // Runs before the check and the redraw, so both see the values after any correction.
      ForceIntoRange(rules_line_, values_);
      const bool ranges_ok = ShowRangeCheck();
      ShowLine();
      const std::string key = WaitKey(ranges_ok);
      if (IsEsc(key)) return LineEditResult::Cancelled;
      if (IsDigit(key)) {
        TypeDigit(key[0]);
      } else if (key == keys::kLeft || key == keys::kRight) {
        help_shown_ = false;
        // The colour line has a single field, so the arrows do not move there, but they still end
        // the number being typed.
        if (!ColorLine()) field_ = Wrap(field_ + (key == keys::kRight ? 1 : -1));
        StartEntry();
      } else if (IsEnter(key)) {
        // An empty result means nothing was saved and the user stays in the line.
        std::optional<LineEditResult> saved = Save();
        if (saved) return *saved;
        StartEntry();
      }
    }
  }

  // Moving right from MaxU leads to Sets, and moving left from Sets leads to MaxU.
  static int Wrap(int f) {
    return f > field::kMaxU ? field::kSets : f < field::kSets ? field::kMaxU : f;
  }

  // The range checks with their messages on row 25; true when both hold.
  bool ShowRangeCheck() {
    const RangeCheck check = CheckRanges(rules_line_, values_);
    // Both messages use the same row, so when both checks fail the second one stays visible.
    if (!check.first_ok) ShowMessage(check.first_message);
    if (!check.second_ok) ShowMessage(check.second_message);
    // The help's key line while the help is on the screen, also on fields whose help is not
    // drawn again after each key.
    if (check.Ok()) help_shown_ ? ShowHelpKeyLine() : ShowKeyLine();
    return check.Ok();
  }

  void ShowLine() {
    PrintAt(screen_, row_, kNameColumn, type_.substr(0, kNameWidth), kBlack, kCyan);
    const int last = ColorLine() ? field::kSets : field::kMaxU;
    for (int f = field::kSets; f <= last; ++f) {
      TabTo(screen_, FieldColumn(f));
      screen_.PrintNumber(Value(f));
    }
    // Printed last, so that the current field's highlight lies over the plain number from the
    // loop.
    ShowTypedValue(std::to_string(Value(field_)));
  }

  void ShowTypedValue(const std::string& digits) {
    screen_.SetColor(kLightGrey, kRed);
    screen_.Locate(row_, FieldDigitColumn(field_), false);
    screen_.PrintLine(digits);
  }

  // Waits for a key the editor takes now; the help follows the typed figures meanwhile, and
  // Up, F1 and Down are dealt with here.
  std::string WaitKey(bool ranges_ok) {
    for (;;) {
      // Up to Time, the help contains figures taken from the values, so it is printed again after
      // a digit. The later fields have fixed texts.
      if (help_shown_ && field_ <= field::kTime) ShowHelp();
      // Drops keys typed ahead, so the answer is given to what the screen shows now.
      ctx_.console.FlushKeys();
      const std::string key = NextAcceptedKey(ranges_ok);
      if (key == keys::kUp) {
        help_shown_ = false;
        ShowKeyLine();
      } else if (key == keys::kF1 || key == keys::kDown) {
        ShowHelp();
      } else {
        return key;
      }
    }
  }

  // While the ranges are wrong just digits and Esc get through. The user must correct the current
  // field or give up, and cannot move away or save.
  std::string NextAcceptedKey(bool ranges_ok) {
    for (;;) {
      const std::string key = ctx_.console.PollKey();
      if (key.empty()) continue;
      if (IsDigit(key)) return key;
      if (IsEsc(key)) {
        ClearHelpArea();
        return key;
      }
      if (!ranges_ok) continue;
      if (key == keys::kF1 || key == keys::kDown) return key;
      if (key == keys::kUp || key == keys::kLeft || key == keys::kRight || IsEnter(key)) {
        ClearHelpArea();
        // The area is blank now, so the help must be drawn anew, box and all, next time.
        help_shown_ = false;
        return key;
      }
    }
  }

  void ShowHelp() {
    // help_shown_ still has its old value here, so the box is drawn on the first call and left
    // alone on later ones.
    ShowFieldHelp(ctx_, field_, ColorLine() ? kColorLine : rules_line_, values_, help_shown_);
    help_shown_ = true;
  }

  void TypeDigit(char digit) {
    Value(field_) = static_cast<int16_t>(digit - '0');
    ShowTypedValue(std::string(1, digit));
    typed_ += digit;
    if (MaxDigits() < count_) {
      StartEntry();
      return;
    }
    ++count_;
    int value = 0;
    // The number is rebuilt from typed_, not from the stored value, which ForceIntoRange may have
    // changed. The cap keeps it within int16_t.
    for (char c : typed_) value = std::min(value * 10 + (c - '0'), 9999);
    Value(field_) = static_cast<int16_t>(value);
    // Leading zeros use up no place: in a two-digit field 0, 7, 5 gives 0, then 7, then 75.
    if (value == 0) count_ = 1;
  }

  bool Unchanged() const {
    if (ColorLine()) return values_[0] == opened_with_[0];
    for (int f = field::kSets; f <= field::kMaxU; ++f) {
      if (values_[static_cast<std::size_t>(f - 1)] != opened_with_[static_cast<std::size_t>(f - 1)])
        return false;
    }
    return true;
  }

  // Enter: corrects and counts the line and saves it. No result: the editor goes on.
  std::optional<LineEditResult> Save() {
    // Comes before the comparison, so a correction made here can itself count as a change.
    ApplyEnterCorrections(rules_line_, values_);
    if (Unchanged()) return std::nullopt;
    // The colour line has no ranges to count; 1 lets it pass the zero test below.
    const int16_t unique =
        ColorLine() ? int16_t{1}
                    : CountUnique(ctx_, OperationOfLineName(type_), Value(field::kMinL),
                                  Value(field::kMaxL), Value(field::kMinU), Value(field::kMaxU),
                                  [this] { ShowPleaseWaitBar(ctx_.screen()); });
    if (unique == 0) {
      WaitForReselect();
      return std::nullopt;
    }
    values_[field::kCount] = unique;
    const SaveResult saved = SaveSetup(ctx_, type_, values_, SaveMode::Change);
    // A failed save also counts as Done, so that the caller reads the file again and shows what it
    // really holds.
    return saved == SaveResult::Declined ? LineEditResult::Cancelled : LineEditResult::Done;
  }

  void WaitForReselect() {
    PrintAt(screen_, kKeyRow, 1, kNoUniqueLine, kLightGrey, kRed);
    // Without this, an Esc typed ahead would dismiss the message before it could be read.
    ctx_.console.FlushKeys();
    while (!IsEsc(ctx_.console.PollKey())) {
    }
    ShowKeyLine();
  }

  Context& ctx_;
  Screen& screen_;
  std::string type_;
  int line_;        // by the name; 0 for a name the program never writes
  int rules_line_;  // the line whose rules apply
  int row_;
  SetupValues values_;
  // The values as opened, never changed afterwards; Unchanged compares against them.
  SetupValues opened_with_;
  int field_ = field::kSets;
  std::string typed_;
  // The place the next digit will take, counted from 1.
  int count_ = 1;
  bool help_shown_ = false;
};

}  // namespace

// A column already passed is reached by Locate on the same row; Tab is used just for moving
// forward.
void TabTo(Screen& screen, int column) {
  if (screen.Column() > column) {
    screen.Locate(screen.Row(), column);
  } else {
    screen.Tab(column);
  }
}

LineEditResult EditSetupLine(Context& ctx, const SetupRecord& record, int position) {
  PutInForce(ctx, ErrorProfile::SetupText);
  return LineEditor(ctx, record, position).Run();
}

}  // namespace qd
