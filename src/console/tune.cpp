#include "console/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace qd {
namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr double kQuarterNotesPerMinute = 120;
constexpr double kWholeNoteSeconds = 4 * 60 / kQuarterNotesPerMinute;
constexpr double kSoundingPart = 7.0 / 8.0;
constexpr int kMinOctave = 0, kMaxOctave = 6, kStartOctave = 4;
constexpr int kMinLength = 1, kMaxLength = 64, kStartLength = 4;
constexpr double kA4Hz = 440;
constexpr int kSemitoneOfA = 9;

// Semitones above C of the note letters a..g.
constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};

class TuneReader {
 public:
  explicit TuneReader(std::string_view music) : music_(music) {}

  bool Done() const { return pos_ >= music_.size(); }
  char Next() { return Lower(music_[pos_++]); }
  bool Take(char c) {
    if (Done() || Lower(music_[pos_]) != c) return false;
    ++pos_;
    return true;
  }
  // Reads a run of digits; `fallback` when there is none. Long runs stay bounded.
  int Number(int fallback) {
    if (Done() || !std::isdigit(static_cast<unsigned char>(music_[pos_]))) return fallback;
    int value = 0;
    while (!Done() && std::isdigit(static_cast<unsigned char>(music_[pos_]))) {
      value = std::min(value * 10 + (music_[pos_++] - '0'), 100000);
    }
    return value;
  }

 private:
  static char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string_view music_;
  size_t pos_ = 0;
};

TuneNote MakeNote(int octave, int semitone, int length) {
  double ticks = kWholeNoteSeconds / length * kTicksPerSecond;
  return {NoteFrequency(octave, semitone), ticks * kSoundingPart, ticks * (1 - kSoundingPart)};
}

}  // namespace

double NoteFrequency(int octave, int semitone) {
  int from_a4 = (octave - kStartOctave) * 12 + (semitone - kSemitoneOfA);
  return kA4Hz * std::pow(2.0, from_a4 / 12.0);
}

std::vector<TuneNote> ParseTune(std::string_view music) {
  std::vector<TuneNote> notes;
  TuneReader reader(music);
  int octave = kStartOctave;
  int length = kStartLength;
  while (!reader.Done()) {
    char c = reader.Next();
    if (c == 'o') {
      octave = std::clamp(reader.Number(octave), kMinOctave, kMaxOctave);
    } else if (c == 'l') {
      length = std::clamp(reader.Number(length), kMinLength, kMaxLength);
    } else if (c == '>') {
      octave = std::min(octave + 1, kMaxOctave);
    } else if (c == '<') {
      octave = std::max(octave - 1, kMinOctave);
    } else if (c >= 'a' && c <= 'g') {
      int semitone = kLetterSemitone[c - 'a'] + (reader.Take('#') ? 1 : 0);
      notes.push_back(MakeNote(octave, semitone, length));
    }
  }
  return notes;
}

}  // namespace qd
