#include "host/sdl/screen_view.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "console/screen.h"
#include "host/front_end_prologue.h"
#include "host/sdl/notice_line.h"
#include "host/sdl/window_options.h"
#include "icon_art.h"

namespace qd {
namespace {

// The cursor block covers scan lines 0..7 of its 8 x 14 cell.
constexpr int kCursorLines = 8;
constexpr Uint32 kLetWakeUpsArriveMs = 20;

// A graphics card to draw with: without one (a server, a virtual display) SDL would pick a
// software OpenGL that costs far more memory and time than SDL's own software renderer.
bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

void ChooseRenderer() {
  // Normal priority: a user's SDL_RENDER_DRIVER in the environment still wins.
  if (!HasRenderNode()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

// The scale that fits the first display's usable area (a centred window opens there).
int DisplayScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return FittingScale(usable.w, usable.h, kMaxScale);
}

// The program's icon (the one the menu entry shows), for the window's title bar and the
// taskbar of a desktop that takes it from the window.
void SetIcon(SDL_Window* window) {
  constexpr int kIconSize = 64;
  std::vector<uint8_t> rgba = icon::Rgba(icon::DrawArt(), kIconSize);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kIconSize, kIconSize, 32,
                                                            kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;  // a window without an icon still works
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

uint32_t Argb(Rgb c) {
  return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

}  // namespace

int FittingScale(int width, int height, int max_scale) {
  return std::clamp(std::min(width / kShownWidth, height / kShownHeight), 1, max_scale);
}

SDL_Rect PictureRect(int width, int height) {
  int w = width;
  int h = width * kShownHeight / kShownWidth;
  if (h > height) {
    h = height;
    w = height * kShownWidth / kShownHeight;
  }
  return SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
}

ScreenView::ScreenView(std::optional<int> scale, bool fullscreen)
    : argb_(kScreenWidth * kScreenHeight) {
  ChooseRenderer();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int times = scale.value_or(DisplayScale());
  window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kShownWidth * times, kShownHeight * times, flags);
  if (window_) {
    SetIcon(window_);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
  }
  if (!texture_) {
    std::string why = SDL_GetError();
    Release();
    throw CannotRun("cannot open the window: " + why);
  }
  SDL_SetWindowMinimumSize(window_, kShownWidth / 2, kShownHeight / 2);
}

ScreenView::~ScreenView() { Release(); }

void ScreenView::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    // SDL may just have sent the window a wake-up message over a second X connection; let the
    // server deliver it before the window goes, or the late message ends the run with BadWindow.
    SDL_HideWindow(window_);
    SDL_Delay(kLetWakeUpsArriveMs);
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void ScreenView::Show(const Frame& frame, bool cursor_on,
                      const std::optional<std::string>& notice) {
  std::array<uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = Argb(frame.palette[i]);
  for (std::size_t i = 0; i < argb_.size(); ++i) argb_[i] = colours[frame.pixels[i] & 15];
  if (cursor_on && frame.text_mode && frame.cursor_row >= 1 && frame.cursor_row <= kTextRows &&
      frame.cursor_col >= 1 && frame.cursor_col <= kTextColumns) {
    const int x0 = (frame.cursor_col - 1) * kCellWidth;
    const int y0 = (frame.cursor_row - 1) * kCellHeight;
    const uint32_t colour = colours[frame.cursor_attribute & 15];
    for (int y = y0; y < y0 + kCursorLines; ++y) {
      for (int x = x0; x < x0 + kCellWidth; ++x) argb_[y * kScreenWidth + x] = colour;
    }
  }
  if (notice) DrawNotice(argb_, *notice);
  SDL_UpdateTexture(texture_, nullptr, argb_.data(), kScreenWidth * sizeof(uint32_t));
  Present();
}

void ScreenView::Redraw() { Present(); }

void ScreenView::Present() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Rect picture = PictureRect(width, height);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  SDL_RenderPresent(renderer_);
}

bool ScreenView::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void ScreenView::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Present();
}

}  // namespace qd
