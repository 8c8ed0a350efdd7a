#include "host/sdl/notice_line.h"

#include "console/font.h"
#include "console/host.h"
#include "console/screen.h"
#include "host/cp437.h"

namespace qd {
namespace {

constexpr uint32_t kBand = 0xFF202020;
constexpr uint32_t kInk = 0xFFFFFFFF;

// UTF-8 as code page 437, a character the PC lacks shown as "?".
std::string AsCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = NextUtf8(utf8, i);
    const auto code = c ? UnicodeToCp437(*c) : std::nullopt;
    out += code && *code >= 32 ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace

void NoticeLine::Say(std::string_view utf8, double now_s) {
  cp437_ = AsCp437(utf8);
  if (cp437_.size() > static_cast<std::size_t>(kTextColumns)) {
    cp437_ = cp437_.substr(0, kTextColumns - 3) + "...";
  }
  until_s_ = now_s + kNoticeSeconds;
}

std::optional<std::string> NoticeLine::ShownAt(double now_s) const {
  if (now_s >= until_s_) return std::nullopt;
  return cp437_;
}

std::optional<double> NoticeLine::EndsAt(double now_s) const {
  if (now_s >= until_s_) return std::nullopt;
  return until_s_;
}

void DrawNotice(std::vector<uint32_t>& argb, std::string_view cp437) {
  const int top = kScreenHeight - kCellHeight;
  for (int y = top; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) argb[y * kScreenWidth + x] = kBand;
  }
  for (std::size_t n = 0; n < cp437.size() && n < static_cast<std::size_t>(kTextColumns); ++n) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(cp437[n]));
    for (int row = 0; row < kCellHeight; ++row) {
      for (int bit = 0; bit < kCellWidth; ++bit) {
        if ((glyph[row] >> (7 - bit)) & 1) {
          argb[(top + row) * kScreenWidth + static_cast<int>(n) * kCellWidth + bit] = kInk;
        }
      }
    }
  }
}

}  // namespace qd
