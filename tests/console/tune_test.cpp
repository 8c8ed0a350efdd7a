/*
 * Compares the notes ParseTune makes from a music string with tables of frequency and length.
 * Octave and length commands act on the notes after them, and a note's length is split into a
 * sounding part and a rest. Lengths are given as fractions of a whole note.
 */
#include "console/tune.h"

#include <gtest/gtest.h>

#include <string>

namespace qd {
namespace {

constexpr double kHz = 0.01;
constexpr double kTicks = 1e-9;

struct ExpectedNote {
  double hz;
  double total_ticks;
};

void ExpectNotes(std::string_view music, const std::vector<ExpectedNote>& expected) {
  std::vector<TuneNote> notes = ParseTune(music);
  // Stops here on a wrong count, since the loop indexes both lists by the same number.
  ASSERT_EQ(notes.size(), expected.size()) << "notes of \"" << music << "\"";
  for (size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1) + " of \"" + std::string(music) + "\"");
    EXPECT_NEAR(notes[i].frequency_hz, expected[i].hz, kHz);
    // A quarter note of 9.1 ticks sounds for 7.9625 and rests for 1.1375.
    EXPECT_NEAR(notes[i].sound_ticks, expected[i].total_ticks * 7 / 8, kTicks);
    EXPECT_NEAR(notes[i].rest_ticks, expected[i].total_ticks / 8, kTicks);
  }
}

// At 120 quarter notes a minute a whole note lasts 2 s, that is 36.4 clock ticks.
constexpr double kWholeTicks = 36.4;

TEST(Tune, ThePerfectSetTuneIsEFSharpEAndAHighC) {
  ExpectNotes("o4 l8 e l16 f# e > l3 c", {{329.63, kWholeTicks / 8},
                                          {369.99, kWholeTicks / 16},
                                          {329.63, kWholeTicks / 16},
                                          {523.25, kWholeTicks / 3}});
}

TEST(Tune, StartsInOctaveFourWithQuarterNotes) {
  ExpectNotes("a", {{440.0, kWholeTicks / 4}});
  ExpectNotes("c d e f g a b", {{261.63, 9.1},
                                {293.66, 9.1},
                                {329.63, 9.1},
                                {349.23, 9.1},
                                {392.00, 9.1},
                                {440.00, 9.1},
                                {493.88, 9.1}});
}

TEST(Tune, OctaveAndLengthCommandsHoldUntilChanged) {
  ExpectNotes("o2 l2 a a o6 l64 a",
              {{110.0, kWholeTicks / 2}, {110.0, kWholeTicks / 2}, {1760.0, kWholeTicks / 64}});
  // Capitals count as small letters; ">" doubles 220 to 440, and "<<" divides by four, giving 110.
  ExpectNotes("O3L1A>A<<A", {{220.0, kWholeTicks}, {440.0, kWholeTicks}, {110.0, kWholeTicks}});
}

TEST(Tune, OutOfRangeNumbersAreBroughtIntoRangeAndJunkIsSkipped) {
  // Octave 9 is taken as 6, and ">" cannot go above 6; length 0 is a whole note, 99 is 64.
  ExpectNotes("o9 a > a", {{1760.0, kWholeTicks / 4}, {1760.0, kWholeTicks / 4}});
  ExpectNotes("l0 a l99 a", {{440.0, kWholeTicks}, {440.0, kWholeTicks / 64}});
  // b# lies a semitone above b, which is the c of the next octave, 523.25.
  ExpectNotes("x!z?9 b#", {{523.25, kWholeTicks / 4}});
  // Too large for 64 bits, so the number must stop at a limit while being read and not wrap round.
  ExpectNotes("o99999999999999999999 a", {{1760.0, kWholeTicks / 4}});
  EXPECT_TRUE(ParseTune("").empty());
}

}  // namespace
}  // namespace qd
