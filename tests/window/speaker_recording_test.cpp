// The speaker recorded through SDL's disk audio driver: tones and the tune come out at their
// pitches and lengths, Sound takes its time, and no sound device or --mute is never an error.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "console/console.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/speaker.h"
#include "host/sdl/square_wave.h"

namespace qd {
namespace {

namespace fs = std::filesystem;

struct Note {
  double frequency_hz = 0;
  double start_s = 0;
  double length_s = 0;
};

std::vector<int16_t> ReadSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Splits a recording into its sounding stretches and measures each one's pitch from the first
// to the last rising edge.
std::vector<Note> FindNotes(const std::vector<int16_t>& samples) {
  constexpr std::size_t kLongestInnerSilence = 20;  // samples: a note's edges touch zero
  std::vector<Note> notes;
  std::size_t i = 0;
  while (i < samples.size()) {
    while (i < samples.size() && samples[i] == 0) ++i;
    if (i == samples.size()) break;
    std::size_t first = i, last = i, quiet = 0;
    std::vector<std::size_t> rising;
    for (; i < samples.size() && quiet <= kLongestInnerSilence; ++i) {
      if (samples[i] == 0) {
        ++quiet;
        continue;
      }
      quiet = 0;
      if (samples[i] > 0 && i > first && samples[i - 1] < 0) rising.push_back(i);
      last = i;
    }
    Note note;
    note.start_s = static_cast<double>(first) / kSampleRate;
    note.length_s = static_cast<double>(last - first + 1) / kSampleRate;
    if (rising.size() >= 2) {
      note.frequency_hz = (rising.size() - 1) * static_cast<double>(kSampleRate) /
                          static_cast<double>(rising.back() - rising.front());
    }
    notes.push_back(note);
  }
  return notes;
}

double Ticks(double seconds) { return seconds * kTicksPerSecond; }

class SpeakerRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    recording_ = fs::temp_directory_path() / ("quizdrill-sound-" + std::to_string(getpid()) + "-" +
                                              std::to_string(counter_++) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording_.c_str(), 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    host_.reset();
    SDL_Quit();
    std::error_code ignored;
    fs::remove(recording_, ignored);
  }
  void OpenHost(bool mute) {
    WindowOptions options;
    options.mute = mute;
    host_ = std::make_unique<SdlHost>(options);
    // The screen is shown once here, so that no tone below waits for its first drawing.
    KeyBuffer keys;
    host_->Idle(screen_.CurrentFrame(), keys, host_->MonotonicSeconds());
  }
  void Sound(double frequency_hz, double duration_ticks) {
    host_->Sound(screen_.CurrentFrame(), frequency_hz, duration_ticks);
  }
  // Closes the host (the speaker lets its last note finish) and reads what was recorded.
  std::vector<Note> Recorded() {
    host_.reset();
    return FindNotes(ReadSamples(recording_));
  }
  double Timed(const std::function<void()>& play) {
    double start = host_->MonotonicSeconds();
    play();
    return host_->MonotonicSeconds() - start;
  }

  static inline int counter_ = 0;
  fs::path recording_;
  Screen screen_;
  std::unique_ptr<SdlHost> host_;
};

TEST_F(SpeakerRecording, GivenA900HzToneOf04TickThenItSoundsAt900HzFor04TickAndSoundWaitsIt) {
  OpenHost(false);
  const double duration_s = 0.4 / kTicksPerSecond;  // about 22 ms
  double took = Timed([&] { Sound(900, 0.4); });
  EXPECT_GE(took, duration_s) << "Sound returned before its tone was over";
  EXPECT_LT(took, duration_s + 0.03) << "Sound took far longer than its tone";
  std::vector<Note> notes = Recorded();
  ASSERT_EQ(notes.size(), 1u) << "one tone expected in the recording";
  EXPECT_NEAR(notes[0].frequency_hz, 900, 5);
  EXPECT_NEAR(notes[0].length_s, duration_s, 0.0005);
}

TEST_F(SpeakerRecording, GivenTheProgramsTuneThenItsFourNotesComeOutInPitchAndInTime) {
  OpenHost(false);
  Console console(*host_);
  // Tempo 120: a quarter is 0.5 s; l8 0.25 s, l16 0.125 s, l3 two thirds of a second. A4 = 440.
  auto pitch = [](int semitones_from_a4) {
    return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
  };
  struct Expected {
    double frequency_hz, length_s;
  };
  const Expected expected[] = {
      {pitch(-5), 0.25},    // o4 l8 e
      {pitch(-3), 0.125},   // l16 f#
      {pitch(-5), 0.125},   // e
      {pitch(3), 2.0 / 3},  // > l3 c
  };
  double took = Timed([&] { console.PlayTune("o4 l8 e l16 f# e > l3 c"); });
  EXPECT_GE(took, 0.5 + 2.0 / 3) << "the tune blocks until it has ended";
  EXPECT_LT(took, 0.5 + 2.0 / 3 + 0.15) << "the tune took far longer than its notes";
  std::vector<Note> notes = Recorded();
  ASSERT_EQ(notes.size(), 4u) << "four notes, each followed by its silent eighth";
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(notes[i].frequency_hz, expected[i].frequency_hz, 2) << "note " << i + 1;
    EXPECT_NEAR(notes[i].length_s, expected[i].length_s * 7 / 8, 0.001)
        << "note " << i + 1 << " sounds for 7/8 of its length";
    if (i == 0) continue;
    // The silence before each later note is the eighth of the note before it. It may come out
    // longer, never shorter: the notes keep real time, and the disk driver's clock runs a few
    // per cent fast (it sleeps whole milliseconds per buffer), and a busy machine wakes late.
    const double rest_s = expected[i - 1].length_s / 8;
    const double silence_s = notes[i].start_s - (notes[i - 1].start_s + notes[i - 1].length_s);
    EXPECT_GE(silence_s, rest_s - 0.001) << "the rest before note " << i + 1;
    EXPECT_LE(silence_s, rest_s + 0.1) << "the rest before note " << i + 1;
  }
}

TEST_F(SpeakerRecording, GivenMuteThenNothingSoundsButEachToneStillTakesItsTime) {
  OpenHost(true);
  double took = Timed([&] { Sound(200, Ticks(0.1)); });
  EXPECT_GE(took, 0.1);
  EXPECT_LT(took, 0.15);
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(SpeakerRecording, GivenNoAudioDeviceThenTonesAreSilentAndNeverAnError) {
  host_.reset();
  SDL_Quit();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  OpenHost(false);
  double took = Timed([&] {
    Sound(70, 0.5);
    Sound(900, Ticks(0.1));
  });
  EXPECT_GE(took, 0.5 / kTicksPerSecond + 0.1);
  EXPECT_LT(took, 0.5 / kTicksPerSecond + 0.15);
}

TEST_F(SpeakerRecording, GivenNoSoundCardThenTheProgramSaysOnceItRunsSilentAndALSASaysNothing) {
  host_.reset();
  SDL_Quit();
  // ALSA asked for a device no machine has, as on a classroom PC without a sound card.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "quizdrill-no-such-device", 1);
  const fs::path said = recording_.string() + ".stderr";
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int file = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(file, STDERR_FILENO);
  close(file);
  {
    Speaker speaker(false);
    speaker.Play(440, 0.01, 0);
    speaker.Play(440, 0.01, 100);  // long after: it tries the device again
  }
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  unsetenv("AUDIODEV");
  std::ifstream in(said);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(said);
  EXPECT_EQ(text.rfind("quizdrill: no sound device (", 0), 0u) << text;
  EXPECT_NE(text.find("); running silent\n"), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1)
      << "once, and nothing of ALSA's: " << text;
}

}  // namespace
}  // namespace qd
