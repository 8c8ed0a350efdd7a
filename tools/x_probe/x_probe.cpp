/*
 * Drives and inspects another program's window over a single X connection, which the constructor
 * opens and the destructor closes. A caller normally gets a window from FindWindow and passes it
 * to the other methods; FindWindow and WaitGone both poll the window tree through Search. Key
 * presses go through XTest to whichever window has the keyboard focus, so Focus comes before
 * TypeKey or HoldKey. Methods that change something end with XSync, so the server has processed
 * their requests on return, though the watched program may still be reacting.
 */
#include "x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace qd::xprobe {
namespace {

// Reads WM_NAME and copies exactly nitems bytes without converting the encoding, so titles are
// later compared byte for byte. A window without the property gives an empty title.
std::string WindowTitle(Display* display, Window window) {
  std::string title;
  XTextProperty property{};
  if (XGetWMName(display, window, &property) && property.value) {
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
  }
  return title;
}

// Counts the zero bits below a colour mask: 0xFF0000 gives 16 and 0xFF gives 0. The test for a
// zero mask ends the loop, which would otherwise never find a set bit.
int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Ignores errors from windows that vanish while being looked at.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::string ToString(Pixel p) {
  // Eight characters hold "#", six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", p.r, p.g, p.b);
  return text;
}

double NowSeconds() {
  // The steady clock has no fixed starting point, so only differences between two readings mean
  // anything. Changes to the system time do not disturb the timeouts built on it.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

XProbe::XProbe() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) throw std::runtime_error("no X display (is DISPLAY set?)");
  // Xlib's default handler ends the process on a protocol error, such as a request for a window
  // that has just closed. With this one the failing call returns its error status instead, which
  // the methods here test for. The handler applies to the whole process, not just this connection.
  XSetErrorHandler(IgnoreErrors);
}

XProbe::~XProbe() {
  if (display_) XCloseDisplay(display_);
}

// Searches depth first below the parent, which is not itself tested. A child is checked before its
// own descendants, and the loop stops at the first match. Children that do not match are still
// entered, since a window manager may wrap the wanted window in a frame.
std::optional<Window> XProbe::Search(Window parent, const std::string& title) {
  Window root = 0, parent_of = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, parent, &root, &parent_of, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.map_state == IsViewable && WindowTitle(display_, children[i]) == title) {
      found = children[i];
    } else {
      found = Search(children[i], title);
    }
  }
  if (children) XFree(children);
  return found;
}

std::optional<Window> XProbe::FindWindow(const std::string& title, double timeout_s) {
  const double give_up = NowSeconds() + timeout_s;
  for (;;) {
    // Searching before looking at the clock means that even a timeout of 0 makes one full attempt.
    if (auto window = Search(DefaultRootWindow(display_), title)) return window;
    if (NowSeconds() > give_up) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool XProbe::WaitGone(const std::string& title, double timeout_s) {
  const double give_up = NowSeconds() + timeout_s;
  while (Search(DefaultRootWindow(display_), title)) {
    if (NowSeconds() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void XProbe::Size(Window window, int& width, int& height) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  width = attributes.width;
  height = attributes.height;
}

std::string XProbe::WindowClass(Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display_, window, &hint)) return {};
  // The class is copied before the two strings are freed; Xlib allocates them separately, and
  // either may be null.
  std::string name = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return name;
}

std::vector<uint8_t> XProbe::Icon(Window window, int& width, int& height) {
  // Cleared first so that every path without an icon reports a size of 0 x 0.
  width = height = 0;
  const Atom net_wm_icon = XInternAtom(display_, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The length limit counts 32-bit units, so up to 4 MiB of the property is read.
  if (XGetWindowProperty(display_, window, net_wm_icon, 0, 1 << 20, False, XA_CARDINAL, &type,
                         &format, &count, &left, &data) != Success ||
      !data) {
    return {};
  }
  // Format 32 comes as longs: width, height, then one ARGB pixel each.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  std::vector<uint8_t> rgba;
  // The count is tested before 2 is subtracted, because the subtraction is unsigned and would
  // wrap. A 16 x 16 icon needs 256 pixels after the two size values, so at least 258 items. Any
  // further icons behind the first are ignored.
  if (format == 32 && count >= 2 && values[0] * values[1] <= count - 2) {
    width = static_cast<int>(values[0]);
    height = static_cast<int>(values[1]);
    for (unsigned long i = 0; i < values[0] * values[1]; ++i) {
      const unsigned long argb = values[2 + i];
      // The order of the shifts turns ARGB into RGBA: 0x80112233 is stored as 11, 22, 33, 80.
      for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(argb >> shift));
    }
  }
  XFree(data);
  return rgba;
}

void XProbe::Resize(Window window, int width, int height) {
  XResizeWindow(display_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // Waits for the server, not for the window to redraw; a window manager may also intercept the
  // request and apply it later or differently.
  XSync(display_, False);
}

Image XProbe::Grab(Window window, int x, int y, int width, int height) {
  // A zero in either dimension replaces both with the window's full size. x and y are kept, so
  // they should stay 0 when the whole window is wanted.
  if (width == 0 || height == 0) Size(window, width, height);
  Image image;
  XImage* x_image = XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
  // The image's size is still 0 x 0 here, so At answers black for every position.
  if (!x_image) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width * height));
  const int red = ShiftOf(x_image->red_mask), green = ShiftOf(x_image->green_mask),
            blue = ShiftOf(x_image->blue_mask);
  // With this layout a pixel can be read straight from memory as a little-endian 32-bit value,
  // which avoids a library call per pixel. Other layouts go through XGetPixel.
  const bool direct = x_image->bits_per_pixel == 32 && x_image->byte_order == LSBFirst;
  for (int row = 0; row < height; ++row) {
    const auto* line =
        reinterpret_cast<const uint32_t*>(x_image->data + row * x_image->bytes_per_line);
    for (int col = 0; col < width; ++col) {
      unsigned long value = direct ? line[col] : XGetPixel(x_image, col, row);
      image.pixels[static_cast<std::size_t>(row * width + col)] = {
          static_cast<uint8_t>((value & x_image->red_mask) >> red),
          static_cast<uint8_t>((value & x_image->green_mask) >> green),
          static_cast<uint8_t>((value & x_image->blue_mask) >> blue)};
    }
  }
  XDestroyImage(x_image);
  return image;
}

void XProbe::Focus(Window window) {
  XRaiseWindow(display_, window);
  // The server refuses focus to a window that is not viewable, and the installed error handler
  // hides that refusal, so the window must already be on screen.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XProbe::TypeKey(const std::string& keysym, const std::string& modifier) {
  auto code_of = [&](const std::string& name) {
    return XKeysymToKeycode(display_, XStringToKeysym(name.c_str()));
  };
  // Looked up before any event is sent, so the exception cannot leave a modifier pressed. A key
  // code carries no shift state: "A" presses the same key as "a", and a capital needs "Shift_L" as
  // the modifier.
  KeyCode key = code_of(keysym);
  if (key == 0) throw std::runtime_error("no key code for " + keysym);
  KeyCode held = modifier.empty() ? 0 : code_of(modifier);
  // The modifier goes down before the key and comes up after it, so both key events happen while
  // it is held.
  if (held) XTestFakeKeyEvent(display_, held, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  if (held) XTestFakeKeyEvent(display_, held, False, CurrentTime);
  XSync(display_, False);
}

void XProbe::HoldKey(const std::string& keysym, double held_s) {
  KeyCode key = XKeysymToKeycode(display_, XStringToKeysym(keysym.c_str()));
  if (key == 0) throw std::runtime_error("no key code for " + keysym);
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  // Sends the press to the server before the sleep; left in the output buffer, it could go out
  // together with the release and the key would not be held.
  XSync(display_, False);
  std::this_thread::sleep_for(std::chrono::duration<double>(held_s));
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  XSync(display_, False);
}

// Follows the WM_DELETE_WINDOW protocol, so the program may ask its user first or decline.
// WaitGone can tell whether the window really went.
void XProbe::RequestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace qd::xprobe
