// The program-wide state, passed by reference to every operation instead of living in globals,
// so that a test can start from a fresh one.
#pragma once

#include <variant>

#include "console/console.h"
#include "console/glyph_table.h"
#include "model/drill_screen_state.h"
#include "model/drill_state.h"
#include "model/error_state.h"
#include "model/operation.h"
#include "model/printing_state.h"
#include "program/results_record.h"

namespace qd {

// The main screen's choice as the program keeps it: nothing yet, the operation chosen, or the
// text menu system (F10) while it runs.
struct TextMenuChoice {
  bool operator==(const TextMenuChoice&) const = default;
};
using MainChoice = std::variant<std::monostate, Operation, TextMenuChoice>;

struct Context {
  explicit Context(Console& c, ResultsRecord& r = NoResults()) : console(c), results(r) {}

  Console& console;
  ResultsRecord& results;  // where finished sets and drills go, and the pupil's name
  Screen& screen() { return console.screen; }

  ErrorState errors;
  DrillState drill;
  DrillScreenState drill_screen;
  GlyphArrays glyphs;
  PrintingState printing;
  MainChoice selection;

  // The entry loop's full reset: every shared value zero or empty again, the timer disarmed.
  void Reset() {
    errors = {};
    drill = {};
    drill_screen = {};
    glyphs.Clear();
    printing = {};
    selection = {};
    console.timer_event().Disarm();
  }
};

}  // namespace qd
