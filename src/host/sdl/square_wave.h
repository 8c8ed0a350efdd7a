// The PC speaker's sound: a square wave, with short ramps at both ends of every note so that
// starting and stopping never clicks.
#pragma once

#include <cstdint>
#include <vector>

namespace qd {

inline constexpr int kSampleRate = 44100;
inline constexpr double kRampS = 0.002;
inline constexpr int16_t kAmplitude = 6000;  // well below full scale: the speaker was not loud

// False for a rest (0 Hz) and for pitches no one could hear at this rate.
bool IsAudible(double frequency_hz, int sample_rate = kSampleRate);

// `sample_count` signed 16-bit mono samples of a note at `frequency_hz`; silence for a rest
// (0 Hz) or a pitch no one could hear at this rate.
std::vector<int16_t> SquareWave(double frequency_hz, int sample_count,
                                int sample_rate = kSampleRate);

}  // namespace qd
