// The speaker's music strings, turned into the notes a host plays.
//
// Commands, separated by optional blanks: "o" n sets the octave (0..6, 4 at the start); "l" n
// sets the note length (1 whole, 2 half, 4 quarter ... 64; 4 at the start); a note letter "a".."g"
// with an optional "#" for sharp; ">" raises and "<" lowers the octave by one. The tempo is 120
// quarter notes a minute; each note sounds for 7/8 of its length and is silent for the rest.
// Pitches are equal-tempered with A of octave 4 at 440 Hz (an octave runs from C up to B).
#pragma once

#include <string_view>
#include <vector>

namespace qd {

struct TuneNote {
  double frequency_hz = 0;
  double sound_ticks = 0;  // clock ticks of 1/18.2 s
  double rest_ticks = 0;   // silence after the note
};

// Anything the music string holds that is not a command above is skipped, and numbers out of
// range are brought to the nearest allowed value, so any string plays.
std::vector<TuneNote> ParseTune(std::string_view music);

// The pitch of a note: `semitone` 0 (C) .. 11 (B) in `octave`.
double NoteFrequency(int octave, int semitone);

}  // namespace qd
