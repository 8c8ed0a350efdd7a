/*
 * Keeps one timed message and paints it over the bottom of the picture. Say converts the text,
 * breaks it into rows and sets its end; ShownAt and EndsAt answer from that state, and DrawNotice
 * splits the rows again to draw them. The times come from the caller, so all calls must use one
 * clock.
 */
#include "host/sdl/notice_line.h"

#include "console/cp437.h"
#include "console/font.h"
#include "console/host.h"
#include "console/screen.h"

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
    // Control codes, a line feed included, become "?" as well, so the only "\n" in the stored text
    // are those InRows puts there.
    out += code && *code >= 32 ? static_cast<char>(*code) : '?';
  }
  return out;
}

// A row breaks after the last "/" in its second half (a path keeps its file name whole), else
// after the last blank there, else at the 80th column.
constexpr std::size_t kColumns = kTextColumns;
constexpr std::size_t kBreakFrom = kColumns / 2;

std::size_t RowEnd(const std::string& text) {
  // A slash wins even over a later blank. One at index 60 ends the row after 61 characters; one at
  // index 30 is before the half and is passed over.
  for (const char* breaks : {"/", " "}) {
    const std::size_t at = text.find_last_of(breaks, kColumns - 1);
    if (at != std::string::npos && at >= kBreakFrom) return at + 1;
  }
  return kColumns;
}

std::string InRows(std::string text) {
  std::string rows;
  for (int row = 1; !text.empty(); ++row) {
    if (!rows.empty()) rows += '\n';
    if (text.size() <= kColumns) return rows + text;
    // The last row allowed keeps 77 characters, so that the dots end at column 80.
    if (row == kNoticeRows) return rows + text.substr(0, kColumns - 3) + "...";
    const std::size_t cut = RowEnd(text);
    rows += text.substr(0, cut);
    text.erase(0, cut);
  }
  return rows;
}

// One row of white characters from pixel row `top` down.
void DrawRow(std::vector<uint32_t>& argb, int top, std::string_view cp437) {
  for (std::size_t n = 0; n < cp437.size() && n < kColumns; ++n) {
    const auto& glyph = FontGlyph(static_cast<uint8_t>(cp437[n]));
    const int left = static_cast<int>(n) * kCellWidth;
    for (int line = 0; line < kCellHeight; ++line) {
      for (int bit = 0; bit < kCellWidth; ++bit) {
        // The highest bit is the leftmost pixel. Clear bits are skipped, leaving the band visible
        // around the letter.
        if ((glyph[line] >> (7 - bit)) & 1) argb[(top + line) * kScreenWidth + left + bit] = kInk;
      }
    }
  }
}

}  // namespace

void NoticeLine::Say(std::string_view utf8, double now_s) {
  cp437_ = InRows(AsCp437(utf8));
  until_s_ = now_s + kNoticeSeconds;
}

std::optional<std::string> NoticeLine::ShownAt(double now_s) const {
  // The end moment itself counts as over, here and in EndsAt, so a window waking exactly then
  // finds no text.
  if (now_s >= until_s_) return std::nullopt;
  return cp437_;
}

std::optional<double> NoticeLine::EndsAt(double now_s) const {
  if (now_s >= until_s_) return std::nullopt;
  return until_s_;
}

void DrawNotice(std::vector<uint32_t>& argb, std::string_view cp437) {
  std::vector<std::string_view> rows;
  for (std::size_t start = 0;;) {
    const std::size_t end = cp437.find('\n', start);
    rows.push_back(cp437.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos || rows.size() == kNoticeRows) break;
    start = end + 1;
  }
  // Two rows of 14 lines start at 350 - 28 = 322. The band is painted first, since it would cover
  // the letters.
  const int top = kScreenHeight - kCellHeight * static_cast<int>(rows.size());
  for (int y = top; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) argb[y * kScreenWidth + x] = kBand;
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    DrawRow(argb, top + static_cast<int>(r) * kCellHeight, rows[r]);
  }
}

}  // namespace qd
