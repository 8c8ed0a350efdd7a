#include "host/sdl/speaker.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "host/sdl/square_wave.h"

namespace qd {
namespace {

// Silence kept queued ahead of the notes: the device takes samples a buffer at a time, and a lead
// longer than that lets a tune played note by note run on without gaps. A device whose clock
// runs a little fast eats into the lead; it is topped up between notes when it runs low.
constexpr double kLeadS = 0.03;
constexpr double kLowLeadS = 0.015;
constexpr double kCloseAfterQuietS = 5.0;
constexpr Uint16 kDeviceBufferSamples = 512;
// After a device could not be opened, tones are silent for a while before the next try.
constexpr double kRetryAfterS = 10.0;

}  // namespace

Speaker::~Speaker() { Close(); }

bool Speaker::EnsureOpen(double now_s) {
  if (device_ != 0) return true;
  if (mute_ || now_s < retry_at_s_) return false;
  // The audio driver too is loaded only while notes play: some keep a thread that looks for new
  // devices every second.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    retry_at_s_ = now_s + kRetryAfterS;
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    retry_at_s_ = now_s + kRetryAfterS;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Speaker::Close() {
  if (device_ == 0) return;
  // Lets the last note finish rather than cutting it off.
  const Uint64 give_up_ms = SDL_GetTicks64() + 1000;
  while (SDL_GetQueuedAudioSize(device_) > 0 && SDL_GetTicks64() < give_up_ms) SDL_Delay(5);
  SDL_Delay(static_cast<Uint32>(1000 * kDeviceBufferSamples / kSampleRate + 5));
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void Speaker::Play(double frequency_hz, double duration_s, double now_s) {
  // A rest needs no device, unless it keeps a tune's notes apart.
  if (device_ == 0 && !IsAudible(frequency_hz)) return;
  if (!EnsureOpen(now_s)) return;
  const std::size_t queued = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t);
  const auto lead = static_cast<std::size_t>(kLeadS * kSampleRate);
  if (queued < static_cast<std::size_t>(kLowLeadS * kSampleRate)) {
    std::vector<int16_t> silence(lead - queued, 0);
    SDL_QueueAudio(device_, silence.data(), static_cast<Uint32>(silence.size() * sizeof(int16_t)));
  }
  auto count = static_cast<int>(std::lround(duration_s * kSampleRate));
  std::vector<int16_t> note = SquareWave(frequency_hz, count);
  SDL_QueueAudio(device_, note.data(), static_cast<Uint32>(note.size() * sizeof(int16_t)));
  quiet_since_s_ = now_s + duration_s + kLeadS;
}

void Speaker::Tick(double now_s) {
  if (device_ != 0 && now_s - quiet_since_s_ > kCloseAfterQuietS &&
      SDL_GetQueuedAudioSize(device_) == 0) {
    Close();
  }
}

}  // namespace qd
