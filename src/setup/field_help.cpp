/*
 * Builds and shows the help for one field of a setup line. FieldHelpLines picks six texts by line
 * and field, some fixed and some worked out from the values typed so far. ShowFieldHelp centres
 * and prints them, drawing the box just when the caller says it is not on the screen yet. The
 * caller can therefore call it again after a digit to refresh the figures in place.
 */
#include "setup/field_help.h"

#include <algorithm>
#include <string>

#include "console/number_format.h"
#include "console/palette.h"
#include "errors/error_handling.h"
#include "program/context.h"
#include "setup/setup_editor_layout.h"
#include "setup/setup_line_rules.h"
#include "ui/boxes.h"
#include "ui/text_cells.h"

namespace qd {
namespace {

// The words of a line: the names of its two numbers and their ranges.
struct LineWords {
  const char* top;
  const char* bottom;
  const char* upper_range;
  const char* lower_range;
};

// Division has its own names and its ranges start at 1; the other lines share one set. The ranges
// are fixed texts, not derived from the rules that check the values, so a changed rule needs a
// change here too.
LineWords WordsOf(int line) {
  if (line == kDivideLine) return {"dividend", "divisor", "1 - 99", "1 - 9"};
  return {"top number", "bottom number", "0 - 99", "0 - 99"};
}

using HelpLines = std::array<std::string, 6>;

// The list texts keep their trailing blanks, so that each list is centred as one block.
const HelpLines kKey1Help = {"[Key1] - Screen quiz mode",
                             "",
                             "1 - answer after [Trys]                   ",
                             "2 - answer after [Trys] or [Time] seconds ",
                             "3 - speed test (count-up timer)           ",
                             ""};
const HelpLines kKey2Help = {
    "[Key2] - Variety mixture key",           "",
    "1 - Add + Subtract                    ", "2 - Multiply + Divide                 ",
    "3 - Add + Subtract + Multiply         ", "4 - Add + Subtract + Multiply + Divide"};
const HelpLines kSondHelp = {"[Sond] - Sound toggle", "0. all off           ",
                             "1. clock tick        ", "2. right/wrong-tone  ",
                             "3. right/wrong-visual", "4. 100% right tune   "};
const HelpLines kColorHelp = {
    "Select color for problems",        "",
    "1. dark blue           5. white ", "2. light blue          6. yellow",
    "3. cyan                7. red   ", "4. magenta             8. brown "};

// Fields count from 1 and the array from 0, so kSets is values[0].
int Value(const SetupValues& values, int f) { return values[static_cast<std::size_t>(f - 1)]; }

// " Total = [Sets] x [Prbs] = 10 x 10 = 100 ": the problems of a whole drill.
std::string TotalText(const SetupValues& values) {
  // NumberText brings its own leading blank, as the example shows, so the equals signs have none
  // behind them. The number from to_string needs the blank in the text before it.
  const int sets = Value(values, field::kSets);
  const int prbs = Value(values, field::kPrbs);
  return " Total = [Sets] x [Prbs] =" + NumberText(sets) + " x " + std::to_string(prbs) + " =" +
         NumberText(sets * prbs) + " ";
}

}  // namespace

HelpLines FieldHelpLines(int f, int line, const SetupValues& values) {
  // Tested before the field, because the colour line shows the same list whatever f is.
  if (line == kColorLine) return kColorHelp;
  const LineWords words = WordsOf(line);
  // Keeps the division for the Prbs range from dividing by zero while Sets is 0.
  const int sets = std::max(1, Value(values, field::kSets));
  switch (f) {
    case field::kSets:
      return {"[Sets] - number of sets", "", "1 - 10", "", TotalText(values), ""};
    case field::kPrbs:
      // The limit falls as Sets rises, so that a drill stays within 500 problems: 10 sets give 50,
      // 3 sets give 166. The added blanks widen the centred total by one column on each side. They
      // wipe the remains of a longer one when the box is not redrawn: from 1 x 500 = 500 to 1 x 5
      // = 5 the text shrinks by four characters.
      return {"[Prbs] - problems per set",   "", "1 -" + NumberText(500 / sets), "",
              " " + TotalText(values) + " ", ""};
    case field::kTrys:
      return {"[Trys] - number of trys",
              "",
              "1 - 99",
              "",
              NumberText(Value(values, field::kTrys)) + " trys before answer is given",
              "(Key1= 1 or 2 only)"};
    case field::kTime:
      return {"[Time] - seconds",
              "",
              "1 - 60",
              "",
              NumberText(Value(values, field::kTime)) + " seconds until answer is given",
              "(Key1= 2 only)"};
    case field::kKey1:
      return kKey1Help;
    case field::kKey2:
      return kKey2Help;
    case field::kSond:
      return kSondHelp;
    case field::kMinL:
      return {"[MinL]", "", words.lower_range, "", std::string("Minimum for ") + words.bottom, ""};
    case field::kMaxL:
      return {"[MaxL]", "", words.lower_range, "", std::string("Maximum for ") + words.bottom, ""};
    case field::kMinU:
      return {"[MinU]", "", words.upper_range, "", std::string("Minimum for ") + words.top, ""};
    case field::kMaxU:
      return {"[MaxU]", "", words.upper_range, "", std::string("Maximum for ") + words.top, ""};
    default:
      // An unknown field number gives six empty lines.
      return {};
  }
}

// An odd column left over goes to the right side: 21 characters leave 31 columns, so the text
// starts in column 14 + 15 = 29.
int FieldHelpColumn(const std::string& text) {
  return kHelpBoxLeft + (kHelpBoxWidth - static_cast<int>(text.size())) / 2;
}

void ShowFieldHelp(Context& ctx, int f, int line, const SetupValues& values, bool shown) {
  PutInForce(ctx, ErrorProfile::Options);
  Screen& screen = ctx.screen();
  PrintAt(screen, 25, 1, setup_layout::HelpKeyLine(), kLightGrey, kBlue);
  // With the box already up, the new lines are printed straight over the old ones.
  if (!shown)
    FramedBox(ctx, kHelpBoxTop, kHelpBoxLeft, kHelpBoxWidth, kHelpBoxHeight, kBlue, kCyan);
  const HelpLines lines = FieldHelpLines(f, line, values);
  for (int k = 1; k <= 6; ++k) {
    const std::string& text = lines[static_cast<std::size_t>(k - 1)];
    // The first line is the heading and gets its own colour.
    screen.SetColor(k == 1 ? kBlue : kBlack, kCyan);
    screen.Locate(kHelpBoxTop + k, FieldHelpColumn(text), false);
    screen.PrintLine(text);
  }
}

}  // namespace qd
