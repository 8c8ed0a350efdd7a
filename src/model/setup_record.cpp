/*
 * Supplies the default setup lines and the problem colours, and converts a setup record to and
 * from its twelve plain numbers. Values and SetValues are a pair that must keep one field order,
 * while Ranges passes on just the mix, the limits and the unique count. Line and colour numbers
 * count from 1, so lookups subtract one before indexing, and numbers out of range get a fallback.
 */
#include "model/setup_record.h"

#include "model/problem_ranges.h"

namespace qd {
namespace {

// The lines of a new setup file: 10 sets of 10 problems, 3 tries, 5 seconds, quiz mode 1, all
// four sounds, ranges 0-9 (Divide: divisors 1-9, dividends 1-99), Variety mixing all four.
const std::array<SetupRecord, kSetupLines> kDefaultLines = {{
    {"Add", 10, 10, 3, 5, QuizMode::kUntimed, VarietyMix{0}, 1234, 0, 9, 0, 9, 100},
    {"Subtract", 10, 10, 3, 5, QuizMode::kUntimed, VarietyMix{0}, 1234, 0, 9, 0, 9, 55},
    {"Multiply", 10, 10, 3, 5, QuizMode::kUntimed, VarietyMix{0}, 1234, 0, 9, 0, 9, 100},
    {"Divide", 10, 10, 3, 5, QuizMode::kUntimed, VarietyMix{0}, 1234, 1, 9, 1, 99, 277},
    {"Variety", 10, 10, 3, 5, QuizMode::kUntimed, VarietyMix::kAll, 1234, 0, 9, 0, 9, 100},
    {"Color", 1, 0, 0, 0, QuizMode{0}, VarietyMix{0}, 0, 0, 0, 0, 0, 0},
}};

struct ColorEntry {
  const char* name;
  int attribute;
};

// Colour 3 is the row at index 2, cyan with attribute 11. Moving a row would change what a stored
// colour number means.
constexpr std::array<ColorEntry, 8> kColors = {{{"dark blue", 1},
                                                {"light blue", 9},
                                                {"cyan", 11},
                                                {"magenta", 13},
                                                {"white", 15},
                                                {"yellow", 14},
                                                {"red", 12},
                                                {"brown", 6}}};

}  // namespace

ProblemRanges SetupRecord::Ranges() const { return {key2, min_l, max_l, min_u, max_u, unique}; }

SetupValues SetupRecord::Values() const {
  const auto key1 = static_cast<int16_t>(quiz_mode);
  const auto mix = static_cast<int16_t>(key2);
  return {sets, prbs, trys, time, key1, mix, sond, min_l, max_l, min_u, max_u, unique};
}

// The type stays as it was. Mode and mix are cast without a check, so a number outside their
// enumerations survives the round trip through Values.
void SetupRecord::SetValues(const SetupValues& v) {
  sets = v[0], prbs = v[1], trys = v[2], time = v[3], quiz_mode = static_cast<QuizMode>(v[4]);
  key2 = static_cast<VarietyMix>(v[5]);
  sond = v[6], min_l = v[7], max_l = v[8], min_u = v[9], max_u = v[10], unique = v[11];
}

std::string_view SetupLineName(int line) {
  return IsOperationNumber(line) ? TextsOf(OperationNumbered(line)).line_name : "Color";
}

// A number outside 1-6 yields the colour line, so the reference is valid for any argument.
const SetupRecord& DefaultSetupLine(int line) {
  if (line < 1 || line > kSetupLines) line = kColorLine;
  return kDefaultLines[line - 1];
}

int ColorAttribute(int color) {
  return color >= 1 && color <= 8 ? kColors[color - 1].attribute : kColors[0].attribute;
}

const char* ColorName(int color) { return color >= 1 && color <= 8 ? kColors[color - 1].name : ""; }

}  // namespace qd
