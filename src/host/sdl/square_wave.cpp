/*
 * Computes a note sample by sample, a two-level wave scaled by Envelope; an inaudible pitch gives
 * as many zeros, so a rest keeps its length.
 */
#include "host/sdl/square_wave.h"

#include <algorithm>
#include <cmath>

namespace qd {
namespace {

constexpr double kLowestHz = 20;

// 0 at the note's ends rising to 1 over the ramp, as a raised cosine (no corner to click).
double Envelope(int i, int count, int ramp) {
  // Distance to the nearer end: sample 98 of 100 gives 1.
  int from_edge = std::min(i, count - 1 - i);
  if (from_edge >= ramp) return 1.0;
  return 0.5 - 0.5 * std::cos(M_PI * (from_edge + 0.5) / ramp);
}

}  // namespace

bool IsAudible(double frequency_hz, int sample_rate) {
  return frequency_hz >= kLowestHz && frequency_hz < sample_rate / 2.0;
}

std::vector<int16_t> SquareWave(double frequency_hz, int sample_count, int sample_rate) {
  std::vector<int16_t> samples(static_cast<std::size_t>(std::max(sample_count, 0)), 0);
  if (!IsAudible(frequency_hz, sample_rate)) return samples;
  // Normally 88 samples; a note of 100 gets 50, so the ramps do not overlap, and at least 1 avoids
  // dividing by zero.
  const int ramp = std::max(1, std::min(static_cast<int>(kRampS * sample_rate), sample_count / 2));
  const double cycles_per_sample = frequency_hz / sample_rate;
  for (int i = 0; i < sample_count; ++i) {
    double phase = std::fmod(i * cycles_per_sample, 1.0);
    double level = phase < 0.5 ? kAmplitude : -kAmplitude;
    samples[static_cast<std::size_t>(i)] =
        static_cast<int16_t>(level * Envelope(i, sample_count, ramp));
  }
  return samples;
}

}  // namespace qd
