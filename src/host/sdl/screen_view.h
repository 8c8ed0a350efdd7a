// The window that shows the 640 x 350 screen: at 4:3 like the monitors the program was written
// for, letterboxed in any window size, scaled nearest-neighbour so that text stays sharp.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"

namespace qd {

inline constexpr char kWindowTitle[] = "QUIZ DRILL";
// The window's class (X11) and app id (Wayland): the name of the menu entry, whose
// StartupWMClass says the same, so that the desktop shows the entry's icon for the window.
inline constexpr char kWindowClass[] = "org.example.quizdrill";
// The screen's size as shown: 640 x 350 pixels stretched to 4:3.
inline constexpr int kShownWidth = 640;
inline constexpr int kShownHeight = 480;

// Where the 4:3 picture goes in an output of `width` x `height` pixels: as large as fits, centred.
SDL_Rect PictureRect(int width, int height);

// The largest whole multiple of 640 x 480 that fits a usable area of `width` x `height` (what
// the desktop leaves free of panels), at least 1 and at most `max_scale`.
int FittingScale(int width, int height, int max_scale);

class ScreenView {
 public:
  // Opens the window, `scale` times 640 x 480, or without a scale as large as fits the display,
  // with the program's icon. Throws CannotRun (host/front_end_prologue.h) when it cannot.
  ScreenView(std::optional<int> scale, bool fullscreen);
  ~ScreenView();
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  // Draws `frame` (with the text cursor's block when `cursor_on`, and the window's message line
  // `notice` over its bottom row when given) and presents it.
  void Show(const Frame& frame, bool cursor_on, const std::optional<std::string>& notice = {});
  // Presents the last picture again (the window was exposed or resized).
  void Redraw();
  void ToggleFullscreen();
  bool IsFullscreen() const;

 private:
  void Present();
  void Release();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<uint32_t> argb_;
};

}  // namespace qd
