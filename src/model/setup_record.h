// One line of the setup: how drills and worksheets of one operation are made, or the colour the
// problems are drawn in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/operation.h"

namespace qd {

struct ProblemRanges;

// Line numbers of the setup file; lines 1-5 are the operation numbers.
inline constexpr int kAddLine = 1;
inline constexpr int kSubtractLine = 2;
inline constexpr int kMultiplyLine = 3;
inline constexpr int kDivideLine = 4;
inline constexpr int kVarietyLine = 5;
inline constexpr int kColorLine = 6;
inline constexpr int kSetupLines = 6;
// The twelve numbers of an operation line, Sets to Unique.
inline constexpr int kSetupValues = 12;

using SetupValues = std::array<int16_t, kSetupValues>;

struct SetupRecord {
  std::string type;  // "Add", "Subtract", "Multiply", "Divide", "Variety", or "Color"
  int16_t sets = 0;  // on the colour line: the colour number 1-8
  int16_t prbs = 0;
  int16_t trys = 0;
  int16_t time = 0;
  QuizMode quiz_mode{};  // Key1
  VarietyMix key2{};     // the Variety mix on the Variety line, 0 elsewhere
  int16_t sond = 0;      // sound switches: the digits 1-4 it holds
  int16_t min_l = 0;
  int16_t max_l = 0;
  int16_t min_u = 0;
  int16_t max_u = 0;
  int16_t unique = 0;

  // The twelve numbers in file order, and back.
  SetupValues Values() const;
  void SetValues(const SetupValues& values);
  // What the generator needs of the line.
  ProblemRanges Ranges() const;
  friend bool operator==(const SetupRecord&, const SetupRecord&) = default;
};

// The name of setup line `line` (1-6) in the file: its operation's line name ("Add" for line 1),
// "Color" for the colour line.
std::string_view SetupLineName(int line);

// The default line `line` (1-6) of a new setup file; the colour line has the colour in sets.
const SetupRecord& DefaultSetupLine(int line);

// The screen attribute the problem digits are painted in for colour number `color` (1-8:
// dark blue 1, light blue 9, cyan 11, magenta 13, white 15, yellow 14, red 12, brown 6); a
// number outside 1-8 gives dark blue.
int ColorAttribute(int color);
// The colour's name as the setup help shows it ("dark blue" ... "brown"); "" outside 1-8.
const char* ColorName(int color);

}  // namespace qd
