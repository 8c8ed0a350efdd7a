// The speaker through SDL audio: notes are queued one after another on an audio device that is
// opened when a note comes and closed again after a few quiet seconds, so a waiting screen keeps
// no audio thread busy. Without a device (or muted) it stays silent, never failing, and tries
// again now and then (a headset may be plugged in later). It says once on standard error that it
// runs silent; the audio library's own complaints are kept from the terminal.
#pragma once

#include <SDL_audio.h>

#include <string>

namespace qd {

class Speaker {
 public:
  explicit Speaker(bool mute) : mute_(mute) {}
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Starts a note (0 Hz: a rest) of `duration_s` right after the notes still queued, so that a
  // tune played note by note has no gaps.
  void Play(double frequency_hz, double duration_s, double now_s);
  // Closes the device once it has been quiet for a while; call while the program waits.
  void Tick(double now_s);

 private:
  bool EnsureOpen(double now_s);
  // Opens SDL's audio and a device, with the audio library's messages silenced; on failure
  // false, with SDL's reason in failure_.
  bool OpenDevice();
  void Close();

  bool mute_;
  double retry_at_s_ = 0;  // no audio device: silent until then
  SDL_AudioDeviceID device_ = 0;
  double quiet_since_s_ = 0;
  bool told_silent_ = false;
  std::string failure_;
};

}  // namespace qd
