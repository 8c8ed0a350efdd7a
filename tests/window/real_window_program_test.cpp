// The whole program in its window on a virtual X display: it opens the main screen at the
// window's scale, takes keys from the keyboard and ends cleanly on Esc, Y.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "icon_art.h"
#include "x_probe.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using xprobe::Image;
using xprobe::Pixel;
using xprobe::XProbe;

constexpr Pixel kBlue{0, 0, 0xAA}, kLightCyan{0x55, 0xFF, 0xFF};

// quizdrill started in a fresh folder, killed if a test leaves it running. The folder is its home
// too, so that the window's ~/QuizDrill is the folder's QuizDrill/; the tests that look at its
// files start it with --folder . instead.
class Program {
 public:
  explicit Program(std::vector<std::string> args, bool without_display = false) {
    dir_ = fs::temp_directory_path() /
           ("quizdrill-window-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(dir_);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      setenv("HOME", dir_.c_str(), 1);
      int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(err, 2);
      if (without_display) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
      }
      std::vector<char*> argv{const_cast<char*>(QD_BINARY)};
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(QD_BINARY, argv.data());
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The exit code, or nothing if it is still running after `timeout_s`.
  std::optional<int> WaitExit(double timeout_s) {
    const double give_up = xprobe::NowSeconds() + timeout_s;
    while (xprobe::NowSeconds() < give_up) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  void Signal(int signal) const { kill(pid_, signal); }
  const fs::path& folder() const { return dir_; }
  // The content of every file in printouts/.
  std::vector<std::string> Printouts() const {
    std::vector<std::string> files;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(dir_ / "printouts", missing)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files.push_back(bytes.str());
    }
    return files;
  }
  std::string Output(const char* name) const {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static inline int counter_ = 0;
  fs::path dir_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The window pixel in the middle of screen pixel (x, y) of the 640 x 350 screen shown at 4:3.
Pixel ShownAt(const Image& image, int x, int y) {
  return image.At((2 * x + 1) * image.width / 1280, (2 * y + 1) * image.height / 700);
}

bool WaitForPixel(XProbe& probe, Window window, int x, int y, Pixel expected, double timeout_s) {
  const double give_up = xprobe::NowSeconds() + timeout_s;
  while (xprobe::NowSeconds() < give_up) {
    if (ShownAt(probe.Grab(window), x, y) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Starts quizdrill in a window of its own and waits until its main screen's blue title bar
// shows. Tests call it through ASSERT_NO_FATAL_FAILURE.
class RealWindowProgram : public ::testing::Test {
 protected:
  void StartAtMainScreen(std::vector<std::string> args = {"--folder", ".", "--mute", "--printer",
                                                          "none"}) {
    ASSERT_TRUE(probe.WaitGone("QUIZ DRILL", 5)) << "a window of an earlier run is still there";
    app.emplace(std::move(args));
    window = probe.FindWindow("QUIZ DRILL", 20);
    ASSERT_TRUE(window) << "no window titled QUIZ DRILL; stderr: " << Stderr();
    ASSERT_TRUE(WaitForPixel(probe, *window, 20, 10, kBlue, 20)) << "the blue title bar never came";
  }
  std::string Stderr() const { return app->Output("stderr.txt"); }

  XProbe probe;
  std::optional<Program> app;  // the program under test
  std::optional<Window> window;
};

TEST_F(RealWindowProgram, GivenAStartThenTheMainScreenShowsAndEscYEndsTheProgramWithExit0) {
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen());
  int width = 0, height = 0;
  probe.Size(*window, width, height);
  EXPECT_EQ(width, 1280) << "twice 640 x 480 by default";
  EXPECT_EQ(height, 960);

  Image main_screen = probe.Grab(*window);
  EXPECT_EQ(ShownAt(main_screen, 320, 20), kBlue) << "title bar";
  EXPECT_EQ(ShownAt(main_screen, 10, 200), kBlue) << "outer side bar";
  EXPECT_EQ(ShownAt(main_screen, 200, 68), kLightCyan) << "the pointer's fill on the first row";
  EXPECT_EQ(ShownAt(main_screen, 200, 118), (Pixel{0xFF, 0xFF, 0xFF})) << "white pointer panel";

  // Esc brings the prompt onto row 24 (screen y 322..335); only then does Y count.
  probe.Focus(*window);
  probe.TypeKey("Escape");
  const double give_up = xprobe::NowSeconds() + 10;
  bool prompt = false;
  while (!prompt && xprobe::NowSeconds() < give_up) {
    Image now = probe.Grab(*window);
    for (int x = 16; x < 632 && !prompt; ++x) {
      for (int y = 322; y <= 335 && !prompt; ++y) {
        prompt = ShownAt(now, x, y) != ShownAt(main_screen, x, y);
      }
    }
    if (!prompt) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(prompt) << "Esc did not bring up the exit prompt on row 24";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  probe.TypeKey("y");
  std::optional<int> code = app->WaitExit(10);
  ASSERT_TRUE(code) << "the program did not end after Esc, Y";
  EXPECT_EQ(*code, 0) << "stderr: " << Stderr();
}

TEST_F(RealWindowProgram, GivenF10ThenTheTextMenusShowInTheSameWindowAndClosingItThereEndsCleanly) {
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen());
  probe.Focus(*window);
  probe.TypeKey("F10");
  // The menu bar on text row 2 (screen y 14..27) is cyan; the work area below light grey.
  ASSERT_TRUE(WaitForPixel(probe, *window, 4, 20, (Pixel{0, 0xAA, 0xAA}), 10))
      << "the text menu's bar never came";
  EXPECT_EQ(ShownAt(probe.Grab(*window), 320, 200), (Pixel{0xAA, 0xAA, 0xAA}));
  int width = 0, height = 0;
  probe.Size(*window, width, height);
  EXPECT_EQ(width, 1280) << "text mode keeps the window's size";
  EXPECT_EQ(height, 960);
  probe.RequestClose(*window);
  std::optional<int> code = app->WaitExit(10);
  ASSERT_TRUE(code) << "closing the window in the menus did not end the program";
  EXPECT_EQ(*code, 0) << "stderr: " << Stderr();
}

TEST_F(RealWindowProgram, GivenAStartThenTheWindowCarriesTheProgramsIconAndTheMenuEntrysClass) {
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen());
  EXPECT_EQ(probe.WindowClass(*window), "org.example.quizdrill")
      << "the desktop entry's name, as its StartupWMClass says";
  int width = 0, height = 0;
  const std::vector<uint8_t> shown = probe.Icon(*window, width, height);
  ASSERT_FALSE(shown.empty()) << "no _NET_WM_ICON on the window";
  ASSERT_EQ(width, height) << "a square icon";
  EXPECT_EQ(shown, icon::Rgba(icon::DrawArt(), width)) << "the icon of the menu entry, drawn";
  probe.RequestClose(*window);
  EXPECT_TRUE(app->WaitExit(10));
}

TEST_F(RealWindowProgram, GivenTheWindowClosedThenTheProgramEndsWithExit0) {
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen());
  probe.RequestClose(*window);
  std::optional<int> code = app->WaitExit(10);
  ASSERT_TRUE(code) << "closing the window did not end the program";
  EXPECT_EQ(*code, 0) << "stderr: " << Stderr();
}

TEST_F(RealWindowProgram, GivenAHangUpWhileAPrintJobIsOpenThenTheJobIsFinishedAndTheProgramEnds) {
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen({"--folder", ".", "--mute", "--printer", "pdf"}));
  // F10, "Utilitys", "Headers", P: the header list is printed and its job stays open (the
  // program ends a job after a few seconds without printer bytes).
  probe.Focus(*window);
  for (const char* key : {"F10", "Right", "Right", "Return", "Return"}) {
    probe.TypeKey(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  probe.TypeKey("p");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  app->Signal(SIGHUP);
  std::optional<int> code = app->WaitExit(10);
  ASSERT_TRUE(code) << "a hang-up did not end the program";
  EXPECT_EQ(*code, 0) << "stderr: " << Stderr();
  std::vector<std::string> pdfs = app->Printouts();
  ASSERT_EQ(pdfs.size(), 1u) << "one job, one PDF";
  EXPECT_EQ(pdfs[0].substr(0, 5), "%PDF-");
  EXPECT_NE(pdfs[0].find("%%EOF"), std::string::npos) << "the PDF was finished";
}

TEST_F(RealWindowProgram,
       GivenAPrintFromAWindowStartedInAShellThenItIsInQuizDrillAndF12OpensItByItsFullPath) {
  // A stand-in for the desktop's viewer that records what it was asked to open.
  const fs::path tools =
      fs::temp_directory_path() / ("quizdrill-viewer-" + std::to_string(getpid()));
  fs::create_directories(tools);
  {
    std::ofstream(tools / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + (tools / "opened.txt").string() + "\"\n";
  }
  fs::permissions(tools / "xdg-open", fs::perms::owner_all);
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (tools.string() + ":" + old_path).c_str(), 1);
  // Started as from a shell, without --folder: the window works in ~/QuizDrill.
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen({"--mute", "--printer", "pdf"}));
  setenv("PATH", old_path.c_str(), 1);

  // Print > Addition, prepare, print, and the answer sheet.
  probe.Focus(*window);
  for (const char* key : {"F10", "Right", "Return", "a", "Return", "p", "p"}) {
    probe.TypeKey(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  // The message line: a dark band over the bottom row (screen y 336..349) the program never draws.
  ASSERT_TRUE(WaitForPixel(probe, *window, 636, 340, (Pixel{0x20, 0x20, 0x20}), 10))
      << "no message line after the print; stderr: " << Stderr();
  probe.TypeKey("F12");
  const double give_up = xprobe::NowSeconds() + 10;
  while (!fs::exists(tools / "opened.txt") && xprobe::NowSeconds() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream opened(tools / "opened.txt");
  std::string line;
  std::getline(opened, line);
  EXPECT_TRUE(line.starts_with(fs::canonical(app->folder()).string() + "/QuizDrill/printouts/") &&
              line.ends_with(".pdf") && line.find(" Addition worksheet ") != std::string::npos)
      << "xdg-open got \"" << line << "\"";
  probe.RequestClose(*window);
  EXPECT_TRUE(app->WaitExit(10));
  std::error_code ignored;
  fs::remove_all(tools, ignored);
}

TEST_F(RealWindowProgram, GivenAKillWhileAPrintJobIsOpenThenNoEmptyOrCutPdfIsLeft) {
  ASSERT_NO_FATAL_FAILURE(StartAtMainScreen({"--folder", ".", "--mute", "--printer", "pdf"}));
  // Print > Addition, prepare, print: the worksheet is printed and the job stays open at the
  // answer-sheet prompt.
  probe.Focus(*window);
  for (const char* key : {"F10", "Right", "Return", "a", "Return", "p"}) {
    probe.TypeKey(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  app->Signal(SIGKILL);
  ASSERT_TRUE(app->WaitExit(10));
  EXPECT_TRUE(app->Printouts().empty()) << "a PDF is written only when its print is over";
}

TEST_F(RealWindowProgram, GivenNoDisplayThenTheProgramSaysSoAndEndsInsteadOfWaitingUnseen) {
  Program program({"--mute"}, /*without_display=*/true);
  std::optional<int> code = program.WaitExit(10);
  ASSERT_TRUE(code) << "still running with no display to show it";
  EXPECT_EQ(*code, 1);
  EXPECT_NE(program.Output("stderr.txt").find("cannot open a window"), std::string::npos)
      << program.Output("stderr.txt");
}

TEST_F(RealWindowProgram, GivenFrontEndOptionsThenHelpVersionAndUsageErrorsAnswerAtOnce) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* stream;
    const char* contains;
  };
  const Case cases[] = {
      {{"--help"}, 0, "stdout.txt", "--printer"},
      {{"--version"}, 0, "stdout.txt", "quizdrill 1."},
      {{"--bogus"}, 2, "stderr.txt", "--bogus"},
      {{"--scale", "zero"}, 2, "stderr.txt", "--scale"},
      {{"--printer", "fax"}, 2, "stderr.txt", "--printer"},
  };
  for (const Case& c : cases) {
    Program program(c.args);
    std::optional<int> code = program.WaitExit(10);
    ASSERT_TRUE(code) << c.args[0] << " did not return at once";
    EXPECT_EQ(*code, c.code) << c.args[0];
    std::string text = program.Output(c.stream);
    EXPECT_NE(text.find(c.contains), std::string::npos) << c.args[0] << ": " << text;
    if (c.code == 2) {
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line: " << text;
    }
  }
}

// The same program on a laptop's screen of 1366 x 768 (tests/window/CMakeLists.txt gives this
// virtual display that size).
class SmallScreen : public RealWindowProgram {};

TEST_F(SmallScreen, GivenNoScaleThenTheWindowIsTheLargestMultipleOf640x480ThatFits) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    const char* why;
  };
  const Case cases[] = {
      {{"--mute", "--printer", "none"}, 640, 480, "twice 640 x 480 would be cut off at 768"},
      {{"--mute", "--printer", "none", "--scale", "2"}, 1280, 960, "--scale is kept as given"},
  };
  for (const Case& c : cases) {
    // The window of twice the size runs off the screen, past the title bar StartAtMainScreen
    // looks for: the window itself is enough.
    ASSERT_TRUE(probe.WaitGone("QUIZ DRILL", 5)) << "a window of an earlier run is still there";
    app.emplace(c.args);
    window = probe.FindWindow("QUIZ DRILL", 20);
    ASSERT_TRUE(window) << "no window titled QUIZ DRILL; stderr: " << Stderr();
    int width = 0, height = 0;
    probe.Size(*window, width, height);
    EXPECT_EQ(width, c.width) << c.why;
    EXPECT_EQ(height, c.height) << c.why;
    probe.RequestClose(*window);
    EXPECT_TRUE(app->WaitExit(10));
  }
}

}  // namespace
}  // namespace qd
