// A small X11 client for checking a real window from outside: find it by title, read its
// pixels, give it the keyboard focus, type keys into it (XTest) and ask it to close. Used by
// the real-window tests and the start-up and latency benchmarks.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qd::xprobe {

struct Pixel {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};
std::string ToString(Pixel p);  // "#RRGGBB"
inline std::ostream& operator<<(std::ostream& out, Pixel p) { return out << ToString(p); }

struct Image {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;  // row-major
  // Black outside the image (a window that vanished gives an empty image).
  Pixel At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
};

class XProbe {
 public:
  // Connects to $DISPLAY. Throws std::runtime_error when there is no display.
  XProbe();
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  // The first viewable window with this title, waiting up to `timeout_s` for it to appear.
  std::optional<Window> FindWindow(const std::string& title, double timeout_s);
  // Waits up to `timeout_s` until no viewable window has this title; false if one still does.
  bool WaitGone(const std::string& title, double timeout_s);
  // The window's size in pixels.
  void Size(Window window, int& width, int& height);
  // The class part of the window's WM_CLASS (what a desktop matches a menu entry's
  // StartupWMClass against); empty when it has none.
  std::string WindowClass(Window window);
  // The first icon of the window's _NET_WM_ICON as RGBA bytes, row-major; empty when it has none.
  std::vector<uint8_t> Icon(Window window, int& width, int& height);
  // Resizes the window as a user dragging its edge would.
  void Resize(Window window, int width, int height);
  // A rectangle of the window's pixels (the whole window by default).
  Image Grab(Window window, int x = 0, int y = 0, int width = 0, int height = 0);
  void Focus(Window window);
  // Presses and releases a key (an X keysym name such as "Escape", "y", "F10"), holding
  // `modifier` ("Control_L", "Shift_L", "Alt_L") if given.
  void TypeKey(const std::string& keysym, const std::string& modifier = "");
  // Holds a key down for `held_s` seconds, then lets it go.
  void HoldKey(const std::string& keysym, double held_s);
  // Asks the window to close as the window manager's close button does.
  void RequestClose(Window window);
  Display* display() { return display_; }

 private:
  std::optional<Window> Search(Window parent, const std::string& title);
  Display* display_ = nullptr;
};

// Seconds on a monotonic clock, for timing.
double NowSeconds();

}  // namespace qd::xprobe
