// The window host in a real window on a virtual X display: what it shows, the keys it hands
// over, how it waits, and that closing the window ends the run.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "console/console.h"
#include "console/key_buffer.h"
#include "host/sdl/sdl_host.h"
#include "x_probe.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using xprobe::Image;
using xprobe::Pixel;
using xprobe::XProbe;

constexpr Rgb kBlue{0, 0, 0xAA}, kLightCyan{0x55, 0xFF, 0xFF}, kYellow{0xFF, 0xFF, 0x55},
    kWhite{0xFF, 0xFF, 0xFF}, kDarkRed{0x55, 0, 0}, kLightGrey{0xAA, 0xAA, 0xAA};

Pixel P(Rgb c) { return {c.r, c.g, c.b}; }

// A screen of its own making: attribute 0 everywhere, with a few patches.
struct TestScreen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0);
  Frame frame;
  TestScreen() {
    frame.pixels = pixels.data();
    frame.palette[0] = kDarkRed;  // a display colour given to attribute 0
    frame.palette[1] = kBlue;
    frame.palette[7] = kLightGrey;
    frame.palette[11] = kLightCyan;
    frame.palette[14] = kYellow;
    frame.palette[15] = kWhite;
    frame.generation = 1;
  }
  void Fill(int x1, int y1, int x2, int y2, uint8_t attribute) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) pixels[y * kScreenWidth + x] = attribute;
    }
    ++frame.generation;
  }
};

class RealWindowHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(probe_.WaitGone("QUIZ DRILL", 5)) << "the window of an earlier test is still there";
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    WindowOptions options;
    options.mute = true;
    host_ = std::make_unique<SdlHost>(options);
    Idle();
    auto window = probe_.FindWindow("QUIZ DRILL", 10);
    ASSERT_TRUE(window) << "no window titled QUIZ DRILL appeared";
    window_ = *window;
    probe_.Focus(window_);
    Idle();
  }
  void TearDown() override {
    host_.reset();
    SDL_Quit();
  }
  void Idle(double for_s = 0.05) {
    const double until = host_->MonotonicSeconds() + for_s;
    while (host_->MonotonicSeconds() < until) host_->Idle(screen_.frame, keys_, until);
  }
  // The window pixel in the middle of screen pixel (x, y), at 2x: 1280 x 960 for 640 x 350.
  // `image` is the window or a part of it from its top-left corner.
  static Pixel ShownAt(const Image& image, int x, int y) {
    return ShownAtScaled(image, x, y, 1280, 960);
  }
  static Pixel ShownAtScaled(const Image& image, int x, int y, int width, int height) {
    return image.At((2 * x + 1) * width / 1280, (2 * y + 1) * height / 700);
  }

  XProbe probe_;
  Window window_ = 0;
  std::unique_ptr<SdlHost> host_;
  TestScreen screen_;
  KeyBuffer keys_;
};

TEST_F(RealWindowHost, GivenAFrameWhenIdleThenTheWindowShowsItAt43SharpInItsPalette) {
  screen_.Fill(5, 8, 635, 33, 1);        // a title bar
  screen_.Fill(200, 60, 239, 75, 11);    // a filled figure
  screen_.Fill(100, 100, 100, 200, 15);  // a one-pixel line: must stay one crisp column
  Idle();
  Image image = probe_.Grab(window_);
  ASSERT_EQ(image.width, 1280) << "the default window is twice 640 x 480";
  ASSERT_EQ(image.height, 960);
  EXPECT_EQ(ShownAt(image, 20, 10), P(kBlue)) << xprobe::ToString(ShownAt(image, 20, 10));
  EXPECT_EQ(ShownAt(image, 220, 68), P(kLightCyan));
  EXPECT_EQ(ShownAt(image, 320, 300), P(kDarkRed)) << "attribute 0 in the frame's display colour";
  // Screen row 349 reaches the window's bottom edge: the picture is stretched to 4:3.
  EXPECT_EQ(image.At(640, 959), P(kDarkRed));
  // Nearest-neighbour: the line is exactly two window columns wide, nothing blended beside it.
  for (int x = 198; x <= 203; ++x) {
    Pixel expected = (x == 200 || x == 201) ? P(kWhite) : P(kDarkRed);
    EXPECT_EQ(image.At(x, 400), expected) << "window column " << x;
  }
  std::set<std::string> colours;
  for (const Pixel& p : image.pixels) colours.insert(xprobe::ToString(p));
  EXPECT_EQ(colours.size(), 4u) << "only the frame's four colours, no blur between them";
}

TEST_F(RealWindowHost, GivenAResizedWindowThenThePictureStays43InTheMiddleWithBlackBars) {
  screen_.Fill(0, 0, 639, 349, 1);
  Idle();
  probe_.Resize(window_, 1000, 700);
  Image image;
  const double give_up = host_->MonotonicSeconds() + 5;
  while (host_->MonotonicSeconds() < give_up) {
    Idle(0.05);
    image = probe_.Grab(window_);
    if (image.width == 1000 && image.At(500, 350) == P(kBlue)) break;
  }
  ASSERT_EQ(image.width, 1000);
  ASSERT_EQ(image.height, 700);
  // 700 high at 4:3 is 933 wide: bars of 33 pixels on the left and 34 on the right.
  EXPECT_EQ(image.At(20, 350), Pixel{}) << "left bar";
  EXPECT_EQ(image.At(40, 350), P(kBlue)) << "picture";
  EXPECT_EQ(image.At(960, 350), P(kBlue)) << "picture";
  EXPECT_EQ(image.At(980, 350), Pixel{}) << "right bar";
  EXPECT_EQ(image.At(500, 0), P(kBlue)) << "full height";
  EXPECT_EQ(image.At(500, 699), P(kBlue)) << "full height";
}

// (Without a window manager, as here, the X window itself keeps its size; only SDL's own state
// can be checked.)
TEST_F(RealWindowHost, GivenAltEnterThenTheWindowGoesFullScreenAndBackAndNoKeyReachesTheProgram) {
  auto after_alt_enter = [&] {
    bool before = host_->IsFullscreen();
    probe_.TypeKey("Return", "Alt_L");
    const double give_up = host_->MonotonicSeconds() + 3;
    while (host_->IsFullscreen() == before && host_->MonotonicSeconds() < give_up) Idle(0.02);
    return host_->IsFullscreen();
  };
  ASSERT_FALSE(host_->IsFullscreen()) << "a window by default";
  EXPECT_TRUE(after_alt_enter()) << "Alt+Enter goes full screen";
  EXPECT_FALSE(after_alt_enter()) << "and back";
  EXPECT_TRUE(keys_.Empty()) << "Alt+Enter is the window's, not the program's";
  probe_.TypeKey("Return");
  Idle(0.2);
  EXPECT_EQ(keys_.Pop(), "\r") << "plain Enter still reaches the program";
}

TEST_F(RealWindowHost, GivenTextModeWithTheCursorShownThenItsBlockBlinksOverScanLines0To7) {
  screen_.frame.text_mode = true;
  screen_.frame.cursor_visible = true;
  screen_.frame.cursor_row = 3;
  screen_.frame.cursor_col = 5;
  screen_.frame.cursor_attribute = 14;
  ++screen_.frame.generation;
  // The cell (row 3, column 5) spans screen x 32..39, y 28..41.
  int seen_on = 0, seen_off = 0;
  const double until = host_->MonotonicSeconds() + 1.2;
  while (host_->MonotonicSeconds() < until) {
    Idle(0.02);
    Image image = probe_.Grab(window_, 0, 0, 100, 130);  // enough for the cell, and quick
    Pixel top = ShownAt(image, 35, 29), bottom = ShownAt(image, 35, 38);
    EXPECT_EQ(bottom, P(kDarkRed)) << "scan lines 8..13 are never covered";
    if (top == P(kYellow)) {
      ++seen_on;
      EXPECT_EQ(ShownAt(image, 32, 35), P(kYellow)) << "the block fills scan line 7";
      EXPECT_EQ(ShownAt(image, 40, 30), P(kDarkRed)) << "the block is one cell wide";
    } else {
      ++seen_off;
      EXPECT_EQ(top, P(kDarkRed));
    }
  }
  EXPECT_GT(seen_on, 2) << "the cursor was never shown";
  EXPECT_GT(seen_off, 2) << "the cursor never blinked off";
}

TEST_F(RealWindowHost, GivenKeysTypedThenTheProgramGetsPcKeyStrings) {
  struct Typed {
    const char* keysym;
    const char* modifier;
    std::string expected;
  };
  const Typed typed[] = {
      {"Return", "", "\r"},
      {"Escape", "", "\x1b"},
      {"BackSpace", "", "\b"},
      {"BackSpace", "Control_L", "\x7f"},
      {"Tab", "", "\t"},
      {"Up", "", keys::kUp},
      {"Down", "", keys::kDown},
      {"Left", "", keys::kLeft},
      {"Right", "", keys::kRight},
      {"Prior", "", keys::kPgUp},
      {"Next", "", keys::kPgDn},
      {"Home", "", keys::kHome},
      {"End", "", keys::kEnd},
      {"Delete", "", keys::kDel},
      {"F1", "", keys::kF1},
      {"F10", "", keys::kF10},
      {"a", "", "a"},
      {"a", "Shift_L", "A"},
      {"space", "", " "},
      {"7", "", "7"},
  };
  std::vector<std::string> expected, got;
  for (const Typed& t : typed) {
    expected.push_back(t.expected);
    probe_.TypeKey(t.keysym, t.modifier);
    // Fetch as the program does, so the 15-key buffer never overflows.
    const double give_up = host_->MonotonicSeconds() + 3;
    while (got.size() < expected.size() && host_->MonotonicSeconds() < give_up) {
      host_->Idle(screen_.frame, keys_, give_up);
      while (!keys_.Empty()) got.push_back(keys_.Pop());
    }
  }
  Idle(0.1);
  while (!keys_.Empty()) got.push_back(keys_.Pop());
  EXPECT_EQ(got, expected);
}

TEST_F(RealWindowHost, GivenAKeyHeldDownThenItRepeatsAtThePcsPaceWhateverTheDesktopDoes) {
  // Held for 1.2 s: the press, then repeats from 0.5 s on at 10.9 a second, about 8 more.
  // The virtual display's own autorepeat (25 a second after 660 ms) must not get through.
  std::thread holder([&] {
    XProbe holding;
    holding.HoldKey("Down", 1.2);
  });
  std::vector<std::string> got;
  const double until = host_->MonotonicSeconds() + 1.5;
  while (host_->MonotonicSeconds() < until) {
    host_->Idle(screen_.frame, keys_, until);
    while (!keys_.Empty()) got.push_back(keys_.Pop());
  }
  holder.join();
  EXPECT_EQ(std::count(got.begin(), got.end(), keys::kDown), static_cast<long>(got.size()))
      << "only Down keys";
  EXPECT_GE(got.size(), 7u) << "too few repeats";
  EXPECT_LE(got.size(), 10u) << "too many repeats";
}

TEST_F(RealWindowHost, GivenAnEmptyPollThenIdleSleepsUntilTheWakeTimeWithoutSpinning) {
  // A wake time close by is kept: not slept through, and waited for (an event may end a wait
  // early now and then, so the longest of a few waits counts).
  double longest_s = 0;
  for (int i = 0; i < 5; ++i) {
    double start = host_->MonotonicSeconds();
    host_->Idle(screen_.frame, keys_, start + 0.004);
    double waited = host_->MonotonicSeconds() - start;
    EXPECT_LT(waited, 0.025) << "Idle slept past its wake time";
    longest_s = std::max(longest_s, waited);
  }
  EXPECT_GE(longest_s, 0.003) << "Idle did not wait for its wake time";
  // A second of polling costs next to no CPU.
  std::clock_t cpu_start = std::clock();
  const double start = host_->MonotonicSeconds();
  while (host_->MonotonicSeconds() < start + 1.0) host_->Idle(screen_.frame, keys_, 1e9);
  double cpu_s = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  EXPECT_LT(cpu_s, 0.10) << "Idle spun: " << cpu_s << " s of CPU in one second of waiting";
}

TEST_F(RealWindowHost, GivenTheOneSecondTimerOnThenAPollingProgramSeesItEverySecondOnTime) {
  Console console(*host_);
  std::vector<double> fired_s;
  const double start = host_->MonotonicSeconds();
  console.ArmTimer([&] { fired_s.push_back(host_->MonotonicSeconds() - start); });
  console.TimerOn();
  while (host_->MonotonicSeconds() - start < 3.4) console.PollKey();
  ASSERT_EQ(fired_s.size(), 3u);
  for (std::size_t i = 0; i < fired_s.size(); ++i) {
    EXPECT_NEAR(fired_s[i], i + 1.0, 0.04) << "event " << i + 1 << " kept the rhythm";
  }
}

TEST_F(RealWindowHost, GivenTheClockThenItTellsLocalTimeNeverSteppingBackAndTheDateAsMmDdYyyy) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  double last = host_->SecondsSinceMidnight();
  EXPECT_NEAR(last, expected, 1.5);
  // Across a whole second boundary, read as often as a busy program would.
  const double until = host_->MonotonicSeconds() + 1.1;
  while (host_->MonotonicSeconds() < until && last > 1.0) {
    double reading = host_->SecondsSinceMidnight();
    ASSERT_GE(reading, last) << "the clock stepped back";
    last = reading;
  }
  char date[16];
  std::strftime(date, sizeof date, "%m-%d-%Y", &local);
  EXPECT_EQ(host_->Date(), date);
}

TEST_F(RealWindowHost,
       GivenAPrintThenTheMessageLineNamesItsAbsolutePathAndF12SaysWhyNoViewerOpensIt) {
  // xdg-open as it answers on a desktop without a PDF viewer: status 3, "no method available".
  const fs::path tools =
      fs::temp_directory_path() / ("quizdrill-noviewer-" + std::to_string(getpid()));
  fs::create_directories(tools);
  std::ofstream(tools / "xdg-open") << "#!/bin/sh\nexit 3\n";
  fs::permissions(tools / "xdg-open", fs::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (tools.string() + ":" + old_path).c_str(), 1);

  const std::string shown_path = (fs::current_path() / "printouts/Sheet 1.pdf").string();
  host_->Printed({true, "Printed: printouts/Sheet 1.pdf", "printouts/Sheet 1.pdf"});
  EXPECT_EQ(host_->MessageLine(), "Printed: " + shown_path)
      << "the working folder named, wherever the program was started";
  probe_.TypeKey("F12");
  std::optional<std::string> said;
  const double give_up = host_->MonotonicSeconds() + 5;
  while (host_->MonotonicSeconds() < give_up) {
    Idle(0.05);
    said = host_->MessageLine();
    if (said && said->starts_with("Cannot open")) break;
  }
  setenv("PATH", old_path.c_str(), 1);
  fs::remove_all(tools);
  ASSERT_TRUE(said);
  std::string one_line = *said;
  std::erase(one_line, '\n');
  EXPECT_EQ(one_line, "Cannot open " + shown_path +
                          ": no program for PDF files is installed (install a PDF viewer)");
}

TEST_F(RealWindowHost, GivenALineSaidFromAnotherThreadThenTheMessageLineShowsIt) {
  // The results' sender says how many rows wait from a thread of its own while the program
  // waits for a key.
  std::thread sender([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    host_->SayFromAnyThread("3 results waiting to be sent");
  });
  const double started = host_->MonotonicSeconds();
  std::optional<std::string> said;
  while (!said && host_->MonotonicSeconds() < started + 5) {
    host_->Idle(screen_.frame, keys_, host_->MonotonicSeconds() + 10);
    said = host_->MessageLine();
  }
  sender.join();
  EXPECT_EQ(said, "3 results waiting to be sent");
  EXPECT_LT(host_->MonotonicSeconds() - started, 2.0) << "shown at the next wait, not later";
}

TEST_F(RealWindowHost, GivenTheWindowClosedThenTheNextWaitThrowsHostQuit) {
  probe_.RequestClose(window_);
  EXPECT_THROW(Idle(3.0), HostQuit);
}

}  // namespace
}  // namespace qd
