#include "drill/main_screen.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "console/palette.h"
#include "drill/confirm_quit.h"
#include "menus/text_menu.h"
#include "program/context.h"

namespace qd {
namespace {

// --- Layout ----------------------------------------------------------------------------------
constexpr int kTitleColor = kLightCyan;  // text of the title and the key line
constexpr int kBarColor = kBlue;         // the bars and the background behind their text

struct Box {
  int x1, y1, x2, y2;
};
constexpr Box kTitleBar{5, 8, 635, 33};
constexpr std::array<Box, 5> kFrameBars{{
    {5, 316, 635, 341},  // bottom bar
    {5, 34, 15, 330},    // outer side bars
    {624, 34, 635, 330},
    {153, 34, 159, 330},  // inner side bars
    {471, 34, 477, 330},
}};
constexpr Box kNamesPanel{255, 34, 470, 315};
constexpr int kNamesPanelFill = 11;
constexpr Box kPointerPanel{160, 34, 255, 315};
constexpr int kPointerPanelFill = 15;
constexpr int kPanelBorder = 9;

// The ten decorative digits: 0-4 down the left column, 5-9 down the right one.
constexpr int kLeftDigitX = 75;
constexpr int kRightDigitX = 540;
constexpr int kDigitTopY = 85;
constexpr int kDigitStepY = 55;

// The pointer: a bar with an arrowhead, outlined and filled, moving between the five rows.
constexpr std::string_view kPointerFigure = "U8 R40 U4 F8 G8 U4 L40 BE3";
constexpr int kPointerX = 180;
constexpr int kPointerFirstY = 73;
constexpr int kPointerStepY = 50;
constexpr int kPointerLastY = kPointerFirstY + 4 * kPointerStepY;

// The rows of the screen, top to bottom: the operation of each and its name letter by letter
// (TitleLetters entry and offset from the row's base x).
struct Letter {
  int glyph;
  int dx;
};
struct OperationName {
  Operation operation;
  std::string_view capital_paint;
  std::vector<Letter> letters;  // the capital first
};
constexpr int kNamesX = 275;
constexpr int kNamesTopY = 79;
constexpr int kNamesStepY = 50;

const std::array<OperationName, 5>& OperationNames() {
  static const std::array<OperationName, 5> names{{
      {Operation::kAdd, "P12,1", {{1, 0}, {3, 35}, {3, 60}}},
      {Operation::kSubtract,
       "P13,1",
       {{4, 5}, {5, 32}, {6, 53}, {7, 77}, {9, 93}, {10, 113}, {8, 137}, {7, 154}}},
      {Operation::kMultiply,
       "P9,1",
       {{11, 0}, {5, 35}, {12, 55}, {7, 73}, {13, 91}, {14, 108}, {12, 135}, {15, 157}}},
      {Operation::kDivide, "P14,1", {{16, 0}, {13, 26}, {17, 45}, {13, 68}, {3, 87}, {18, 112}}},
      {Operation::kVariety,
       "P10,1",
       {{19, 7}, {10, 30}, {9, 52}, {13, 71}, {18, 89}, {7, 109}, {15, 129}}},
  }};
  return names;
}

// --- Drawing ---------------------------------------------------------------------------------
void FillBox(Screen& screen, const Box& b, int color) {
  screen.Line(b.x1, b.y1, b.x2, b.y2, color, LineKind::FilledBox);
}

void PrintTitle(Screen& screen) {
  screen.Locate(2, 3);
  screen.SetColor(kTitleColor, kBarColor);
  screen.Blanks(31);
  screen.Print("\x11 QUIZ DRILL \x10");
  screen.Blanks(31);
}

void DrawDecorativeDigits(Context& ctx) {
  Screen& screen = ctx.screen();
  ctx.console.Randomize();
  int color = static_cast<int>(std::floor(ctx.console.Random() * 7)) + 9;
  std::string paint = "P" + std::to_string(color) + ",1";
  for (int i = 0; i <= 9; ++i) {
    int x = i < 5 ? kLeftDigitX : kRightDigitX;
    int y = kDigitTopY + kDigitStepY * (i % 5);
    screen.PSet(x, y, 7);
    screen.Draw("C1S 3" + ctx.glyphs.problem_glyphs[i] + paint);
  }
}

void DrawOperationNames(Context& ctx) {
  Screen& screen = ctx.screen();
  for (int row = 0; row < 5; ++row) {
    const OperationName& name = OperationNames()[row];
    int y = kNamesTopY + kNamesStepY * row;
    for (std::size_t k = 0; k < name.letters.size(); ++k) {
      const Letter& letter = name.letters[k];
      std::string_view paint = k == 0 ? name.capital_paint : std::string_view("P1,1");
      screen.PSet(kNamesX + letter.dx, y, 7);
      screen.Draw("C1S 4" + ctx.glyphs.title_letters[letter.glyph] + std::string(paint));
    }
  }
}

void SetPanel(Screen& screen, const Box& b, int fill) {
  screen.SetViewport(b.x1, b.y1, b.x2, b.y2, fill, kPanelBorder);
}

void DrawPointer(Screen& screen, int y) {
  screen.PSet(kPointerX, y, 7);
  screen.Draw("C1S 5" + std::string(kPointerFigure) + "P11,1");
}

void ErasePointer(Screen& screen, int y) {
  screen.PSet(kPointerX, y, 7);
  screen.Draw("C15S 5" + std::string(kPointerFigure) + "P15,15");
}

// --- Keys ------------------------------------------------------------------------------------
// The operation of the row the pointer stands on.
Operation OperationAtPointer(int pointer_y) {
  return OperationNames()[(pointer_y - kPointerFirstY) / kPointerStepY].operation;
}

// The operation a letter chooses (A, S, M, D, V in either case), if any.
std::optional<Operation> OperationOfLetter(char key) {
  switch (std::toupper(static_cast<unsigned char>(key))) {
    case 'A':
      return Operation::kAdd;
    case 'S':
      return Operation::kSubtract;
    case 'M':
      return Operation::kMultiply;
    case 'D':
      return Operation::kDivide;
    case 'V':
      return Operation::kVariety;
    default:
      return std::nullopt;
  }
}

enum class Action { MoveDown, MoveUp, Choose, TextMenu, Quit, None };

struct KeyMeaning {
  Action action = Action::None;
  Operation operation = Operation::kAdd;  // of Choose: the operation chosen
};

KeyMeaning Meaning(const std::string& key, int pointer_y) {
  if (key == keys::kDown) return {Action::MoveDown};
  if (key == keys::kUp) return {Action::MoveUp};
  if (key == keys::kF10) return {Action::TextMenu};
  if (key.size() != 1) return {};
  if (key[0] == keys::kEnter) return {Action::Choose, OperationAtPointer(pointer_y)};
  if (key[0] == keys::kEsc) return {Action::Quit};
  if (const std::optional<Operation> letter = OperationOfLetter(key[0])) {
    return {Action::Choose, *letter};
  }
  return {};
}

// Polls until a key that means something arrives; other keys are ignored without a trace.
KeyMeaning ReadMeaningfulKey(Console& console, int pointer_y) {
  console.FlushKeys();
  for (;;) {
    std::string key = console.PollKey();
    if (key.empty()) continue;
    KeyMeaning meaning = Meaning(key, pointer_y);
    if (meaning.action != Action::None) return meaning;
  }
}

}  // namespace

void PrintMainKeyLine(Screen& screen) {
  screen.Locate(24, 3);
  screen.Print(" <Esc> - end");
  screen.Blanks(7);
  screen.Print("<\x18\x19> - move");
  screen.Blanks(8);
  screen.Print("<F10> - setup");
  screen.Blanks(8);
  screen.Print("<Enter> - select ");
}

void DrawMainScreen(Context& ctx) {
  Screen& screen = ctx.screen();
  FillBox(screen, kTitleBar, kBarColor);
  PrintTitle(screen);
  for (const Box& bar : kFrameBars) FillBox(screen, bar, kBarColor);
  screen.SetColor(kTitleColor, kBarColor);
  PrintMainKeyLine(screen);
  DrawDecorativeDigits(ctx);
  screen.ResetViewport();
  SetPanel(screen, kNamesPanel, kNamesPanelFill);
  DrawOperationNames(ctx);
  SetPanel(screen, kPointerPanel, kPointerPanelFill);
}

std::optional<Operation> MainScreen(Context& ctx) {
  Screen& screen = ctx.screen();
  for (;;) {
    screen.SetMode(ScreenMode::Graphics);
    // The screen is clear here in the normal course; a menu that came back without leaving
    // graphics mode would otherwise leave its viewport and the old pointer behind.
    screen.ResetViewport();
    screen.Clear();
    DrawMainScreen(ctx);
    int pointer_y = kPointerFirstY;
    bool redraw = false;
    while (!redraw) {
      DrawPointer(screen, pointer_y);
      KeyMeaning key = ReadMeaningfulKey(ctx.console, pointer_y);
      switch (key.action) {
        case Action::MoveDown:
          ErasePointer(screen, pointer_y);
          pointer_y = pointer_y + kPointerStepY > kPointerLastY ? kPointerFirstY
                                                                : pointer_y + kPointerStepY;
          break;
        case Action::MoveUp:
          ErasePointer(screen, pointer_y);
          pointer_y = pointer_y - kPointerStepY < kPointerFirstY ? kPointerLastY
                                                                 : pointer_y - kPointerStepY;
          break;
        case Action::Choose:
          ctx.selection = key.operation;
          return key.operation;
        case Action::TextMenu:
          ctx.selection = TextMenuChoice{};
          TextMenu(ctx);
          redraw = true;
          break;
        case Action::Quit:
          if (ConfirmQuit(ctx, KeyLineContext::MainScreen) == QuitAnswer::kQuit) {
            screen.SetMode(ScreenMode::Text);
            return std::nullopt;
          }
          break;
        case Action::None:
          break;
      }
    }
  }
}

}  // namespace qd
