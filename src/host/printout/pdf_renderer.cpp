/*
 * Draws laid-out pages with cairo into a PDF held in memory. RenderPdf sizes each page for its
 * paper and DrawPage places each character in its cell; letters go through DrawText, while box
 * lines, shades and underlines go through DrawMarks. The font faces are loaded on first use and
 * shared by later calls.
 */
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

#include "console/cp437.h"
#include "host/printout/cell_marks.h"
#include "host/shipped/shipped_files.h"

namespace qd::printout {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The order matches the index Face computes, bold adding 1 and italic 2: bold italic picks entry
// 3, the bold oblique file.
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
      // cairo does not take over the FT_Face, which must stay open while the cairo face is in use;
      // neither is released during the run.
      return cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    return nullptr;
  }
  FT_Library library_ = nullptr;
  std::array<cairo_font_face_t*, 4> faces_{};
};

void DrawMarks(cairo_t* cr, const CellMarks& marks) {
  for (const MarkFill& f : marks.fills) {
    cairo_set_source_rgb(cr, 1 - f.ink, 1 - f.ink, 1 - f.ink);
    cairo_rectangle(cr, f.x, f.y, f.w, f.h);
    cairo_fill(cr);
  }
  // Back to black after the greys, for these lines and for the next character, since DrawText sets
  // no colour itself.
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const MarkLine& l : marks.lines) {
    cairo_set_line_width(cr, l.width_pt);
    cairo_set_line_cap(cr, l.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_move_to(cr, l.x1, l.y1);
    cairo_line_to(cr, l.x2, l.y2);
    cairo_stroke(cr);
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
  // Measures at size 10 and scales: if "0" advanced 6 points, a 7.2 point pitch would need 10 *
  // 7.2 / 6 = 12. The cap of 12.6 points limits the height, and where it applies the advance falls
  // short of the pitch.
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
  // Centres ascent plus descent in the cell: with 9 and 2 in a 12 point line, the baseline lies
  // 9.5 below the top.
  const double baseline = c.y + (c.h - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  cairo_move_to(cr, c.x, baseline);
  cairo_show_text(cr, PrintedUtf8(ch.code).c_str());
}

// cairo's output stream: the PDF's bytes collected in memory (a std::string).
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  // An exception must not unwind through cairo's C code, so it becomes a status that makes
  // RenderPdf fail.
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

void DrawPage(cairo_t* cr, const PrintedPage& page, const PaperSize& paper) {
  const PrintOrigin origin = OriginOn(paper);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PlacedChar& ch : page.chars) {
    const CellBox c = CellOf(ch, origin);
    if (!IsDrawnChar(ch.code) && ch.code != ' ') DrawText(cr, c, ch);
    // Runs for blanks too, because an underlined space still has a line to draw.
    DrawMarks(cr, MarksOf(ch, c));
  }
}

}  // namespace

bool RenderPdf(const std::vector<PrintedPage>& pages, const PaperChoice& paper, std::string& pdf,
               std::string& error) {
  pdf.clear();
  const PaperSize first = SizeOf(pages.empty() ? paper.fallback : paper.For(pages.front()));
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendToString, &pdf, first.width_pt, first.height_pt);
  cairo_t* cr = cairo_create(surface);
  for (const PrintedPage& page : pages) {
    const PaperSize size = SizeOf(paper.For(page));
    // Must come before any drawing on the page, or cairo would not apply the size to it.
    cairo_pdf_surface_set_size(surface, size.width_pt, size.height_pt);
    DrawPage(cr, page, size);
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing sends the remaining output through AppendToString, so pdf is complete only now, and
  // a late write error shows up in the surface's status.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    // PdfPrinter takes a non-empty pdf as already drawn, so partial bytes left here would be
    // written out on a repeat.
    pdf.clear();
    return false;
  }
  return true;
}

}  // namespace qd::printout
