#include "host/printout/pdf_renderer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "host/printout/cp437_unicode.h"
#include "host/shipped_files.h"

namespace qd::printout {
namespace {

constexpr double kPrintHeightPt = kDefaultPageLines * kLinePt;  // 11 inches
constexpr double kRuleWidthPt = 0.8;
constexpr double kDoubleGapPt = 1.2;  // half the distance between the strokes of a double line
constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr std::array<const char*, 4> kFontFiles{"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                                "DejaVuSansMono-Oblique.ttf",
                                                "DejaVuSansMono-BoldOblique.ttf"};

// The four faces of the printer's font, loaded once for the whole run straight from the font
// files (no font lookup, so every printout uses the same font), from the first font folder that
// has each (host/shipped_files.h). A face that cannot be loaded is null and drawn through
// cairo's own font selection instead.
class PrinterFonts {
 public:
  static PrinterFonts& Get() {
    static PrinterFonts* fonts = new PrinterFonts();  // lives as long as the program
    return *fonts;
  }
  cairo_font_face_t* Face(bool bold, bool italic) const {
    return faces_[(bold ? 1 : 0) + (italic ? 2 : 0)];
  }

 private:
  PrinterFonts() {
    if (FT_Init_FreeType(&library_) != 0) return;
    const std::vector<std::filesystem::path> folders = FontFolders();
    for (size_t i = 0; i < kFontFiles.size(); ++i) faces_[i] = Load(folders, kFontFiles[i]);
  }
  cairo_font_face_t* Load(const std::vector<std::filesystem::path>& folders, const char* file) {
    for (const std::filesystem::path& folder : folders) {
      FT_Face face = nullptr;
      if (FT_New_Face(library_, (folder / file).c_str(), 0, &face) != 0) continue;
      return cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return nullptr;
  }
  FT_Library library_ = nullptr;
  std::array<cairo_font_face_t*, 4> faces_{};
};

// The four arms of a box-drawing character: 0 none, 1 single, 2 double.
struct Arms {
  uint8_t up, down, left, right;
};

// Code page 437 box-drawing characters 179..218.
constexpr std::array<Arms, 40> kBoxArms{{
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0},  // 179..183
    {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 0, 2, 0},  // 184..188
    {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1},  // 189..193
    {0, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // 194..198
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2}, {0, 2, 2, 2},  // 199..203
    {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1},  // 204..208
    {0, 1, 2, 2}, {0, 2, 1, 1}, {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2},  // 209..213
    {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // 214..218
}};

struct CellBox {
  double x, y, w, h;  // top-left corner and size in points
};

void Stroke(cairo_t* cr, double x1, double y1, double x2, double y2) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

enum class Side { Up, Down, Left, Right };

uint8_t ArmOf(const Arms& a, Side side) {
  switch (side) {
    case Side::Up:
      return a.up;
    case Side::Down:
      return a.down;
    case Side::Left:
      return a.left;
    case Side::Right:
      return a.right;
  }
  return 0;
}

// Draws the strokes of one arm from the cell's edge to where they meet the other arms: a stroke
// of a double line stops at the nearer stroke of the arm on its own side, or runs on to the far
// stroke of the arm opposite to make an outer corner; single strokes stop at the centre, or at
// the near stroke of a double line that crosses them.
void DrawArm(cairo_t* cr, const CellBox& c, const Arms& a, Side side) {
  const uint8_t kind = ArmOf(a, side);
  if (kind == 0) return;
  const bool vertical = side == Side::Up || side == Side::Down;
  // The two arms across this one: the one on the negative side (up / left) and the positive.
  const uint8_t neg = vertical ? a.left : a.up;
  const uint8_t pos = vertical ? a.right : a.down;
  const double sense = (side == Side::Up || side == Side::Left) ? -1 : 1;  // towards the edge
  const double cx = c.x + c.w / 2, cy = c.y + c.h / 2;
  const double center = vertical ? cy : cx;
  const double edge = vertical ? (sense < 0 ? c.y : c.y + c.h) : (sense < 0 ? c.x : c.x + c.w);
  auto half = [](uint8_t k) { return k == 2 ? kDoubleGapPt : 0.0; };
  auto stroke = [&](double offset, double stop) {
    if (vertical) {
      Stroke(cr, cx + offset, stop, cx + offset, edge);
    } else {
      Stroke(cr, stop, cy + offset, edge, cy + offset);
    }
  };
  if (kind == 1) {
    const double inset = (neg == 2 || pos == 2) ? kDoubleGapPt : 0;
    stroke(0, center + sense * inset);
    return;
  }
  for (double offset : {-kDoubleGapPt, kDoubleGapPt}) {
    const uint8_t own = offset < 0 ? neg : pos;
    const uint8_t other = offset < 0 ? pos : neg;
    double delta = 0;
    if (own != 0) {
      delta = half(own);
    } else if (other != 0) {
      delta = -half(other);
    }
    stroke(offset, center + sense * delta);
  }
}

void DrawBoxChar(cairo_t* cr, const CellBox& c, uint8_t code) {
  const Arms& a = kBoxArms[code - 179];
  cairo_set_line_width(cr, kRuleWidthPt);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  for (Side side : {Side::Up, Side::Down, Side::Left, Side::Right}) DrawArm(cr, c, a, side);
}

void Fill(cairo_t* cr, double x, double y, double w, double h, double ink) {
  cairo_set_source_rgb(cr, 1 - ink, 1 - ink, 1 - ink);
  constexpr double kBleedPt = 0.1;  // neighbouring cells overlap, so no seam shows between them
  cairo_rectangle(cr, x - kBleedPt, y - kBleedPt, w + 2 * kBleedPt, h + 2 * kBleedPt);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// Shades 176..178 and blocks 219..223; false for any other character.
bool DrawShadeOrBlock(cairo_t* cr, const CellBox& c, uint8_t code) {
  switch (code) {
    case 176:
      Fill(cr, c.x, c.y, c.w, c.h, 0.25);
      return true;
    case 177:
      Fill(cr, c.x, c.y, c.w, c.h, 0.5);
      return true;
    case 178:
      Fill(cr, c.x, c.y, c.w, c.h, 0.75);
      return true;
    case 219:
      Fill(cr, c.x, c.y, c.w, c.h, 1);
      return true;
    case 220:
      Fill(cr, c.x, c.y + c.h / 2, c.w, c.h / 2, 1);
      return true;
    case 221:
      Fill(cr, c.x, c.y, c.w / 2, c.h, 1);
      return true;
    case 222:
      Fill(cr, c.x + c.w / 2, c.y, c.w / 2, c.h, 1);
      return true;
    case 223:
      Fill(cr, c.x, c.y, c.w, c.h / 2, 1);
      return true;
    default:
      return false;
  }
}

// Selects the font so that one advance is exactly `pitch` points.
void SelectFont(cairo_t* cr, const PlacedChar& ch) {
  if (cairo_font_face_t* face = PrinterFonts::Get().Face(ch.bold, ch.italic)) {
    cairo_set_font_face(cr, face);
  } else {
    cairo_select_font_face(cr, kFontFamily,
                           ch.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           ch.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_set_font_size(cr, 10);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "0", &e);
  double size = e.x_advance > 0 ? 10 * ch.pitch_pt / e.x_advance : 12;
  cairo_set_font_size(cr, std::min(size, kLinePt * 1.05));
}

void DrawText(cairo_t* cr, const CellBox& c, const PlacedChar& ch) {
  SelectFont(cr, ch);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double baseline = c.y + (c.h - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  cairo_move_to(cr, c.x, baseline);
  cairo_show_text(cr, Cp437ToUtf8(ch.code).c_str());
}

void DrawUnderline(cairo_t* cr, const CellBox& c) {
  cairo_set_line_width(cr, 0.6);
  Stroke(cr, c.x, c.y + c.h - 1.5, c.x + c.w, c.y + c.h - 1.5);
}

// cairo's output stream: the PDF's bytes collected in memory (a std::string).
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void DrawPage(cairo_t* cr, const PrintedPage& page, const PaperSize& paper) {
  const double left = (paper.width_pt - kLineWidthPt) / 2;
  const double top = std::max(0.0, (paper.height_pt - kPrintHeightPt) / 2);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PlacedChar& ch : page.chars) {
    CellBox c{left + ch.x_pt, top + ch.line * kLinePt, ch.pitch_pt, kLinePt};
    if (ch.code >= 179 && ch.code <= 218) {
      DrawBoxChar(cr, c, ch.code);
    } else if (!DrawShadeOrBlock(cr, c, ch.code) && ch.code != ' ') {
      DrawText(cr, c, ch);
    }
    if (ch.underline) DrawUnderline(cr, c);
  }
}

}  // namespace

PaperSize SizeOf(Paper paper) {
  return paper == Paper::A4 ? PaperSize{595.28, 841.89} : PaperSize{612, 792};
}

bool RenderPdf(const std::vector<PrintedPage>& pages, const PaperChoice& paper, std::string& pdf,
               std::string& error) {
  pdf.clear();
  const PaperSize first = SizeOf(pages.empty() ? paper.fallback : paper.For(pages.front()));
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &pdf, first.width_pt, first.height_pt);
  cairo_t* cr = cairo_create(surface);
  for (const PrintedPage& page : pages) {
    const PaperSize size = SizeOf(paper.For(page));
    cairo_pdf_surface_set_size(surface, size.width_pt, size.height_pt);
    DrawPage(cr, page, size);
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    pdf.clear();
    return false;
  }
  return true;
}

}  // namespace qd::printout
