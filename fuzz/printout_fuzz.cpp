// The printer's byte stream over any bytes: the ESC/P interpreter, and the PDF renderer over the
// pages it makes. The stream is fed whole and, cut at a point the first byte chooses, in two
// pieces, which must give the same pages (an escape sequence may be split over writes); every
// character lies on its line within the print width, and the PDF is drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/printout/escp_interpreter.h"
#include "host/printout/pdf_renderer.h"

namespace {

using qd::printout::EscpInterpreter;
using qd::printout::PlacedChar;
using qd::printout::PrintedPage;

std::vector<PrintedPage> Interpret(std::string_view first, std::string_view second) {
  EscpInterpreter interpreter;
  interpreter.Feed(first);
  interpreter.Feed(second);
  return interpreter.Finish();
}

bool Same(const PlacedChar& a, const PlacedChar& b) {
  return a.x_pt == b.x_pt && a.line == b.line && a.code == b.code && a.pitch_pt == b.pitch_pt &&
         a.bold == b.bold && a.italic == b.italic && a.underline == b.underline;
}

bool SamePages(const std::vector<PrintedPage>& a, const std::vector<PrintedPage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t p = 0; p < a.size(); ++p) {
    if (a[p].paper != b[p].paper || a[p].chars.size() != b[p].chars.size()) return false;
    for (size_t c = 0; c < a[p].chars.size(); ++c) {
      if (!Same(a[p].chars[c], b[p].chars[c])) return false;
    }
  }
  return true;
}

bool InPrintArea(const PlacedChar& ch) {
  return ch.line >= 0 && ch.x_pt >= 0 && ch.pitch_pt > 0 &&
         ch.x_pt + ch.pitch_pt <= qd::printout::kLineWidthPt + 0.01;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<PrintedPage> pages = Interpret(bytes, {});
  const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  if (!SamePages(pages, Interpret(bytes.substr(0, cut), bytes.substr(cut)))) __builtin_trap();
  for (const PrintedPage& page : pages) {
    for (const PlacedChar& ch : page.chars) {
      if (!InPrintArea(ch)) __builtin_trap();
    }
  }
  for (qd::Paper paper : {qd::Paper::Letter, qd::Paper::A4}) {
    qd::printout::PaperChoice choice;
    choice.fallback = paper;
    std::string pdf, error;
    if (!qd::printout::RenderPdf(pages, choice, pdf, error)) __builtin_trap();
    if (!pdf.starts_with("%PDF-")) __builtin_trap();
  }
  return 0;
}
