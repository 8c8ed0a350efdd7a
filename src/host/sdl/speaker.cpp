#include "host/sdl/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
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

// Holds the process's standard error on /dev/null for as long as it lives: the audio library
// (ALSA above all) writes lines of its own there when it finds no device, which mean nothing
// to a teacher. Only the program's own thread runs while a device is looked for.
class StderrSilenced {
 public:
  StderrSilenced() : saved_(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0) {
      if (null >= 0) ::close(null);
      return;
    }
    std::fflush(stderr);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
    silenced_ = true;
  }
  ~StderrSilenced() {
    if (silenced_) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
    }
    if (saved_ >= 0) ::close(saved_);
  }
  StderrSilenced(const StderrSilenced&) = delete;
  StderrSilenced& operator=(const StderrSilenced&) = delete;

 private:
  int saved_;
  bool silenced_ = false;
};

}  // namespace

Speaker::~Speaker() { Close(); }

bool Speaker::EnsureOpen(double now_s) {
  if (device_ != 0) return true;
  if (mute_ || now_s < retry_at_s_) return false;
  if (!OpenDevice()) {
    retry_at_s_ = now_s + kRetryAfterS;
    if (!told_silent_) {
      std::fprintf(stderr, "quizdrill: no sound device (%s); running silent\n", failure_.c_str());
      told_silent_ = true;
    }
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool Speaker::OpenDevice() {
  StderrSilenced quiet;
  // The audio driver too is loaded only while notes play: some keep a thread that looks for new
  // devices every second.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kDeviceBufferSamples;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    failure_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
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
