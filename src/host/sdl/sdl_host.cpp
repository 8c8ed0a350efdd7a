/*
 * Runs window, keyboard and sound on the program's own thread, inside its calls to Idle and Sound.
 * Idle takes over a line left by another thread, shows what changed, then sleeps in PumpEvents
 * until the earliest thing due. Events become key strings in pending_keys_, which Idle alone hands
 * to the program, so keys typed during a Sound wait for the next Idle. Only said_ is shared
 * between threads, under said_mutex_; notice_ and the rest have no lock and belong to the
 * program's thread.
 */
#include "host/sdl/sdl_host.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/key_buffer.h"
#include "host/sdl/key_translation.h"

extern char** environ;

namespace qd {
namespace {

// An empty poll with nothing else due waits until just past the PC clock's next tick: a program
// that watches the clock sees every tick when it happens, and a waiting screen wakes only 18.2
// times a second.
constexpr double kPastTheTickS = 0.0005;
// The text cursor blinks on and off 16 frames each at 60 frames a second.
constexpr double kCursorHalfPeriodS = 16.0 / 60.0;

// What an exit status of xdg-open (or of the viewer it became) means to a teacher.
std::string ViewerFailure(int status) {
  switch (status) {
    case 2:
      return "the file is gone";
    case 3:
      return "no program for PDF files is installed (install a PDF viewer)";
    case 4:
      return "the PDF viewer could not open it";
    default:
      return "the viewer ended with status " + std::to_string(status);
  }
}

}  // namespace

SdlHost::SdlHost(const WindowOptions& options)
    : view_(options.scale, options.fullscreen), speaker_(options.mute) {
  // The program has no use for the mouse; its events would only wake a waiting screen.
  for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL}) {
    SDL_EventState(type, SDL_IGNORE);
  }
  // Letters arrive as SDL_TEXTINPUT, with the keyboard layout already applied; key-down events
  // serve the keys that give no text.
  SDL_StartTextInput();
}

SdlHost::~SdlHost() { SDL_StopTextInput(); }

// Holds one line only: a second call before the next Idle replaces the first.
void SdlHost::SayFromAnyThread(const std::string& utf8) {
  {
    std::lock_guard<std::mutex> lock(said_mutex_);
    said_ = utf8;
  }
  // Pushed after said_ is set: if Idle is already past its check, the queued event still ends the
  // coming wait, and the next Idle finds the line. Handle ignores the event itself.
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);  // ends the event wait, so that the line shows at once
}

void SdlHost::Idle(const Frame& frame, KeyBuffer& keys, double wake_at_s) {
  double now = MonotonicSeconds();
  {
    std::lock_guard<std::mutex> lock(said_mutex_);
    if (said_) notice_.Say(*said_, now);
    said_.reset();
  }
  speaker_.Tick(now);
  ReapViewers();
  ShowIfChanged(frame);
  if (pending_keys_.empty()) {
    // The earliest of all deadlines wins; a later one is worked out afresh at the next Idle.
    // Sleeping past the notice's end or a cursor toggle would leave the old picture standing.
    double until = std::min(wake_at_s, now + clock_.UntilNextTick() + kPastTheTickS);
    if (auto notice_ends = notice_.EndsAt(now)) until = std::min(until, *notice_ends);
    if (auto repeat = typematic_.NextDue()) until = std::min(until, *repeat);
    if (auto toggle = NextCursorToggle(frame, now)) until = std::min(until, *toggle);
    PumpEvents(until);
  } else {
    // Keys left from a Sound are due now, so this only collects what has arrived, without
    // blocking.
    PumpEvents(now);
  }
  while (!pending_keys_.empty()) {
    keys.Push(std::move(pending_keys_.front()));  // a full buffer drops the key, as on a PC
    pending_keys_.pop_front();
  }
}

void SdlHost::Sound(const Frame& frame, double frequency_hz, double duration_ticks) {
  ShowIfChanged(frame);
  double now = MonotonicSeconds();
  double duration_s = std::max(0.0, duration_ticks) / kTicksPerSecond;
  speaker_.Play(frequency_hz, duration_s, now);
  // Counted from before Play, so time spent opening the device does not lengthen the call.
  // PumpEvents returns at the first event, hence the loop.
  const double end = now + duration_s;
  while (MonotonicSeconds() < end) PumpEvents(end);
}

void SdlHost::ShowIfChanged(const Frame& frame) {
  double now = MonotonicSeconds();
  bool cursor_on = frame.text_mode && frame.cursor_visible && CursorPhaseOn(now);
  std::optional<std::string> notice = notice_.ShownAt(now);
  // shown_once_ forces the first drawing, since a first frame of generation 0 would otherwise pass
  // as already shown.
  if (shown_once_ && frame.generation == shown_generation_ && cursor_on == shown_cursor_on_ &&
      notice == shown_notice_) {
    return;
  }
  view_.Show(frame, cursor_on, notice);
  shown_generation_ = frame.generation;
  shown_cursor_on_ = cursor_on;
  shown_notice_ = std::move(notice);
  shown_once_ = true;
}

bool SdlHost::CursorPhaseOn(double now_s) const {
  // The phase follows the clock alone: at 0.30 s the quotient is 1.125, an odd period, so off; at
  // 0.60 s it is 2.25, so on.
  return static_cast<long long>(now_s / kCursorHalfPeriodS) % 2 == 0;
}

std::optional<double> SdlHost::NextCursorToggle(const Frame& frame, double now_s) const {
  if (!frame.text_mode || !frame.cursor_visible) return std::nullopt;
  // The next period's start, later than now_s: from 0.30 s, (1 + 1) * 0.2667 = 0.533 s.
  return (std::floor(now_s / kCursorHalfPeriodS) + 1) * kCursorHalfPeriodS;
}

void SdlHost::PumpEvents(double until_s) {
  SDL_Event event;
  double wait_s = until_s - MonotonicSeconds();
  if (wait_s > 0) {
    // Rounded up: 0.4 ms cut to 0 would not wait at all, and Idle would spin until the deadline
    // passed.
    int wait_ms = static_cast<int>(std::ceil(wait_s * 1000));
    if (SDL_WaitEventTimeout(&event, wait_ms)) Handle(event);
  }
  while (SDL_PollEvent(&event)) Handle(event);
  // Taken after the waiting events, so that a key whose release is already queued does not repeat
  // once more.
  for (std::string& key : typematic_.TakeDue(MonotonicSeconds())) AddKey(std::move(key));
}

void SdlHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      throw HostQuit();
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      // Matched by scancode, the physical key, because the symbol may differ by the time the key
      // comes up.
      typematic_.Release(event.key.keysym.scancode);
      break;
    case SDL_TEXTINPUT:
      HandleText(event.text.text);
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (shown_once_) view_.Redraw();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The release of a held key may go to another window; without this it would repeat on
          // and on.
          typematic_.ReleaseAll();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  // The desktop's own repeats are dropped, with the text they bring: the typematic repeats.
  if (key.repeat) {
    skip_next_text_ = true;
    return;
  }
  // A repeated arrow key brings no text, so the flag may still be set; left so, it would swallow
  // the next letter typed.
  skip_next_text_ = false;
  if (IsFullscreenToggle(key.keysym.sym, key.keysym.mod)) {
    view_.ToggleFullscreen();
    return;
  }
  if (key.keysym.sym == SDLK_F12) {
    OpenLastPrintout();
    return;
  }
  std::optional<std::string> pc_key = KeyStringFor(key.keysym.sym, key.keysym.mod);
  if (pc_key) AddKey(*pc_key);
  // A key without a string of its own is pressed with an empty one; HandleText attaches its text
  // when that arrives.
  typematic_.Press(key.keysym.scancode, pc_key.value_or(""), MonotonicSeconds());
}

void SdlHost::HandleText(const char* utf8) {
  if (skip_next_text_) {
    skip_next_text_ = false;
    return;
  }
  std::vector<std::string> typed = TypedKeys(utf8);
  // Text that makes several keys at once is typed but not repeated.
  if (typed.size() == 1) typematic_.AttachText(typed.front());
  for (std::string& key : typed) AddKey(std::move(key));
}

void SdlHost::AddKey(std::string key) {
  // Keys the program has not fetched yet wait here, no more than its buffer could hold.
  if (pending_keys_.size() < KeyBuffer::kCapacity) pending_keys_.push_back(std::move(key));
}

void SdlHost::NotKept(const std::string& failure) {
  std::fprintf(stderr, "quizdrill: %s\n", failure.c_str());
  notice_.Say("Not recorded: " + failure, MonotonicSeconds());
}

void SdlHost::Printed(const PrintoutReport& report) {
  if (!report.ok) std::fprintf(stderr, "quizdrill: %s\n", report.message.c_str());
  std::string message = report.message;
  // A report without a path leaves the earlier printout for F12.
  if (!report.path.empty()) {
    // A path a teacher can find from anywhere: the working folder is often ~/QuizDrill.
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(report.path, error).string();
    last_printout_ = error ? report.path : absolute;
    if (auto at = message.find(report.path); at != std::string::npos) {
      message.replace(at, report.path.size(), last_printout_);
    }
  }
  notice_.Say(message, MonotonicSeconds());
}

void SdlHost::OpenLastPrintout() {
  if (last_printout_.empty()) {
    notice_.Say("No printout yet", MonotonicSeconds());
    return;
  }
  std::string viewer = "xdg-open";
  std::vector<char*> argv{viewer.data(), last_printout_.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Keeps the viewer's output off the program's standard output; its standard error stays shared.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, viewer.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    notice_.Say("Cannot open " + last_printout_ + ": no xdg-open to start a viewer (" +
                    std::strerror(error) + "; install xdg-utils)",
                MonotonicSeconds());
    return;
  }
  // Keeps its own copy of the path, as another print may change last_printout_ before this viewer
  // ends.
  viewers_.push_back({pid, last_printout_});
  notice_.Say("Opening " + last_printout_, MonotonicSeconds());
}

void SdlHost::ReapViewers() {
  std::erase_if(viewers_, [this](const Viewer& viewer) {
    int status = 0;
    // 0 means still running. On an error status stays 0, which reads as a normal exit, so the
    // entry is dropped without a message, as is a viewer ended by a signal.
    if (::waitpid(viewer.pid, &status, WNOHANG) == 0) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      const std::string why = ViewerFailure(WEXITSTATUS(status));
      std::fprintf(stderr, "quizdrill: cannot open %s: %s\n", viewer.path.c_str(), why.c_str());
      notice_.Say("Cannot open " + viewer.path + ": " + why, MonotonicSeconds());
    }
    return true;
  });
}

}  // namespace qd
