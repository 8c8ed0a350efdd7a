// The screen's modes, colours and text: the cell grid and the glyphs rendered into the
// framebuffer.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "console/font.h"
#include "console/number_format.h"
#include "console/palette.h"
#include "console/screen.h"

namespace qd {
namespace {

constexpr int kTextBackgrounds = 8;
constexpr size_t kPixelCount = static_cast<size_t>(kScreenWidth) * kScreenHeight;
// A position one past the last column: the text printed last ended at column 80, and the next
// character wraps to the next row first.
constexpr int kPendingColumn = kTextColumns + 1;

size_t CellIndex(int row, int column) {
  return static_cast<size_t>((row - 1) * kTextColumns + (column - 1));
}

}  // namespace

Screen::Screen() : pixels_(kPixelCount, 0), cells_(static_cast<size_t>(kTextRows * kTextColumns)) {
  ClearAll();
}

// --- Modes and colours -------------------------------------------------------------------------

void Screen::SetMode(ScreenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  // The background means an attribute in text mode and a display colour in graphics mode.
  bg_ = 0;
  viewport_ = Viewport{};
  viewport_set_ = false;
  pen_x_ = kScreenWidth / 2;
  pen_y_ = kScreenHeight / 2;
  ClearAll();
  row_ = 1;
  col_ = 1;
  Touch();
}

void Screen::SetColor(int foreground, int background) {
  fg_ = foreground & (kAttributeCount - 1);
  bg_ = mode_ == ScreenMode::Text ? background & (kTextBackgrounds - 1)
                                  : background & (kDisplayColorCount - 1);
  Touch();  // in graphics mode every attribute-0 pixel changes colour
}

void Screen::SetForeground(int foreground) { fg_ = foreground & (kAttributeCount - 1); }

std::array<Rgb, 16> Screen::Palette() const {
  std::array<Rgb, 16> palette = EgaPalette();
  if (mode_ == ScreenMode::Graphics) palette[0] = DisplayColor(bg_);
  return palette;
}

// --- Clearing ----------------------------------------------------------------------------------

Cell Screen::BlankCell() const { return Cell{' ', static_cast<uint8_t>(fg_), CellBackground()}; }

uint8_t Screen::CellBackground() const {
  // Text printed in graphics mode leaves attribute 0 around its glyphs.
  return mode_ == ScreenMode::Text ? static_cast<uint8_t>(bg_) : 0;
}

void Screen::ClearAll() {
  std::fill(cells_.begin(), cells_.end(), BlankCell());
  std::fill(pixels_.begin(), pixels_.end(), CellBackground());
  Touch();
}

void Screen::Clear() {
  if (mode_ == ScreenMode::Graphics && viewport_set_) {
    ClearViewport();
  } else {
    ClearAll();
  }
  row_ = 1;
  col_ = 1;
  Touch();
}

void Screen::ClearViewport() {
  if (mode_ == ScreenMode::Text) {
    ClearAll();
    return;
  }
  for (int y = viewport_.y1; y <= viewport_.y2; ++y) {
    std::fill_n(pixels_.begin() + y * kScreenWidth + viewport_.x1, viewport_.x2 - viewport_.x1 + 1,
                0);
  }
  // A cell counts as inside when its middle pixel is.
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      int x = (column - 1) * kCellWidth + kCellWidth / 2;
      int y = (row - 1) * kCellHeight + kCellHeight / 2;
      if (InViewport(x, y)) cells_[CellIndex(row, column)] = BlankCell();
    }
  }
  Touch();
}

// --- Print position ----------------------------------------------------------------------------

void Screen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kTextRows);
  col_ = std::clamp(column, 1, kTextColumns);
  Touch();  // the cursor moves
}

void Screen::Locate(int row, int column, bool cursor_visible) {
  Locate(row, column);
  ShowCursor(cursor_visible);
}

void Screen::ShowCursor(bool visible) {
  cursor_visible_ = visible;
  Touch();
}

// --- Printing ----------------------------------------------------------------------------------

void Screen::Print(std::string_view text) {
  for (char ch : text) PutChar(static_cast<uint8_t>(ch));
  Touch();
}

void Screen::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void Screen::PrintNumber(double value) { Print(PrintedNumber(value)); }

void Screen::PrintUsing(std::string_view format, double value) {
  Print(FormatUsing(format, value));
}

void Screen::Blanks(int count) {
  for (int i = 0; i < count; ++i) PutChar(' ');
  Touch();
}

void Screen::Tab(int column) {
  column = std::clamp(column, 1, kTextColumns);
  if (col_ > column) {
    NewLine();
  }
  Blanks(column - col_);
}

// Every byte is shown as its glyph, control characters included: the program draws triangles,
// arrows and box lines by number.
void Screen::PutChar(uint8_t ch) {
  if (col_ >= kPendingColumn) NewLine();
  cells_[CellIndex(row_, col_)] = Cell{ch, static_cast<uint8_t>(fg_), CellBackground()};
  RenderCell(row_, col_);
  ++col_;
}

namespace {

// Each glyph row's eight pixels as a mask, 0xFF where the row's bit is set (its top bit the
// leftmost pixel): a cell's row is then drawn as one 8-byte store.
static_assert(kCellWidth == 8, "a glyph row is one byte, its cell row eight pixels");
constexpr auto kRowMasks = [] {
  std::array<std::array<uint8_t, kCellWidth>, 256> masks{};
  for (size_t bits = 0; bits < masks.size(); ++bits) {
    std::array<uint8_t, kCellWidth>& row = masks[bits];
    for (size_t x = 0; x < row.size(); ++x) row[x] = (bits & (0x80u >> x)) ? 0xFF : 0x00;
  }
  return masks;
}();

}  // namespace

void Screen::RenderCell(int row, int column) {
  const Cell& cell = cells_[CellIndex(row, column)];
  const auto& glyph = FontGlyph(cell.ch);
  constexpr uint64_t kEveryByte = 0x0101010101010101u;
  const uint64_t fg = kEveryByte * cell.fg;
  const uint64_t bg = kEveryByte * cell.bg;
  uint8_t* origin =
      pixels_.data() + (row - 1) * kCellHeight * kScreenWidth + (column - 1) * kCellWidth;
  for (int y = 0; y < kCellHeight; ++y) {
    uint64_t mask;
    std::memcpy(&mask, kRowMasks[glyph[static_cast<size_t>(y)]].data(), sizeof mask);
    const uint64_t line = (fg & mask) | (bg & ~mask);
    std::memcpy(origin + y * kScreenWidth, &line, sizeof line);
  }
}

void Screen::NewLine() {
  col_ = 1;
  if (row_ == kTextRows) {
    ScrollUp();
  } else {
    ++row_;
  }
  Touch();
}

void Screen::ScrollUp() {
  std::move(cells_.begin() + kTextColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kTextColumns, cells_.end(), BlankCell());
  const size_t row_pixels = static_cast<size_t>(kCellHeight) * kScreenWidth;
  std::memmove(pixels_.data(), pixels_.data() + row_pixels, pixels_.size() - row_pixels);
  std::fill(pixels_.end() - static_cast<std::ptrdiff_t>(row_pixels), pixels_.end(),
            CellBackground());
  Touch();
}

// --- Reading back ------------------------------------------------------------------------------

uint8_t Screen::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  return pixels_[static_cast<size_t>(y * kScreenWidth + x)];
}

const Cell& Screen::CellAt(int row, int column) const {
  return cells_[CellIndex(std::clamp(row, 1, kTextRows), std::clamp(column, 1, kTextColumns))];
}

Frame Screen::CurrentFrame() const {
  Frame frame;
  frame.pixels = pixels_.data();
  frame.cells = cells_.data();
  frame.palette = Palette();
  frame.text_mode = mode_ == ScreenMode::Text;
  frame.cursor_visible = cursor_visible_ && mode_ == ScreenMode::Text;
  frame.cursor_row = row_;
  frame.cursor_col = std::min(col_, kTextColumns);
  frame.cursor_attribute = CellAt(frame.cursor_row, frame.cursor_col).fg;
  frame.generation = generation_;
  return frame;
}

std::array<std::string, kTextRows> Screen::TextRows() const {
  std::array<std::string, kTextRows> rows;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string& line = rows[static_cast<size_t>(row - 1)];
    line.reserve(kTextColumns);
    for (int column = 1; column <= kTextColumns; ++column) {
      line += static_cast<char>(cells_[CellIndex(row, column)].ch);
    }
  }
  return rows;
}

}  // namespace qd
