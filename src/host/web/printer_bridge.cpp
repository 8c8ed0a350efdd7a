/*
 * Turns a finished print job into the JSON page layout and gives it, with the raw printer bytes,
 * to a sink. DeliverJob names the job and calls LayoutJson, which writes each page's geometry and
 * then feeds the page's characters in order to a PageWriter. The writer appends to the same
 * string, joining adjacent letters into text runs and writing cell marks as fills and lines. In
 * the browser build the sink is a JavaScript call whose result says whether the page took the job.
 */
#include "host/web/printer_bridge.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "console/cp437.h"
#include "host/printout/cell_marks.h"
#include "host/printout/job_printer.h"
#include "host/printout/printout_names.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qd::web {
namespace {

using printout::PlacedChar;
using printout::PrintedPage;

// Slack for comparing positions, as x plus pitch is a floating-point sum that may miss the next
// cell's x by a rounding error.
constexpr double kSameCellPt = 1e-6;

// A number in the shortest plain form that keeps a hundredth of a hundredth of a point.
void AppendNumber(std::string& out, double v) {
  if (std::abs(v) < 5e-5) v = 0;  // no "-0"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s(buf);
  // 12.5000 becomes 12.5, and 612.0000 becomes 612 once the bare point is gone too. The format
  // always writes a point, so the zeros of a number like 100 are not eaten.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  out += s;
}

void AppendNumbers(std::string& out, std::initializer_list<double> values) {
  for (double v : values) {
    out += ',';
    AppendNumber(out, v);
  }
}

// UTF-8 text as a JSON string body (the cp437 text has no controls, but quotes and backslashes).
void AppendEscaped(std::string& out, std::string_view utf8) {
  // Going byte by byte is enough: the bytes of a longer UTF-8 character are all 0x80 or above and
  // never match a quote or backslash.
  for (char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
}

int StyleOf(const PlacedChar& ch) { return (ch.bold ? 1 : 0) + (ch.italic ? 2 : 0); }

bool Lettered(const PlacedChar& ch) { return ch.code != ' ' && !printout::IsDrawnChar(ch.code); }

// Whether `next` continues the run that ends with `last`: the cell to its right, the same line,
// pitch and style.
bool Continues(const PlacedChar& last, const PlacedChar& next) {
  // With a pitch of 7.2, a letter at 0 is continued by one at 7.2 but not by one at 14.4. As
  // spaces are not lettered, the text "AB C" therefore gives two runs, "AB" and "C".
  return next.line == last.line && StyleOf(next) == StyleOf(last) &&
         std::abs(next.pitch_pt - last.pitch_pt) < kSameCellPt &&
         std::abs(next.x_pt - (last.x_pt + last.pitch_pt)) < kSameCellPt;
}

// Serves a single page, since the comma count starts at zero with each writer. End must follow the
// last Char, or a run still open leaves the JSON without its closing quote and bracket.
class PageWriter {
 public:
  PageWriter(std::string& out, const printout::PrintOrigin& origin) : out_(out), origin_(origin) {}

  void Char(const PlacedChar& ch) {
    if (Lettered(ch)) {
      // `last_` is compared only while a run is open, so its initial value never matters.
      if (!run_open_ || !Continues(last_, ch)) StartRun(ch);
      AppendEscaped(out_, PrintedUtf8(ch.code));
      last_ = ch;
    }
    const printout::CellMarks marks = printout::MarksOf(ch, printout::CellOf(ch, origin_));
    // A character without marks leaves the run open for the next one. Marks are items of their own
    // and cannot stand inside a run's string, so they end it first.
    if (marks.lines.empty() && marks.fills.empty()) return;
    CloseRun();
    for (const auto& f : marks.fills) {
      Item("[\"f\"");
      AppendNumbers(out_, {f.x, f.y, f.w, f.h, f.ink});
      out_ += ']';
    }
    for (const auto& l : marks.lines) {
      Item("[\"l\"");
      AppendNumbers(out_, {l.x1, l.y1, l.x2, l.y2, l.width_pt});
      out_ += l.cap == printout::LineCap::Square ? ",1]" : ",0]";
    }
  }

  void End() { CloseRun(); }

 private:
  void Item(const char* head) {
    if (items_++ > 0) out_ += ',';
    out_ += head;
  }
  void StartRun(const PlacedChar& ch) {
    // Leaves the string and its array open for Char to add letters to; CloseRun ends both.
    CloseRun();
    Item("[\"t\",");
    out_ += std::to_string(ch.line);
    AppendNumbers(out_, {ch.x_pt, ch.pitch_pt});
    out_ += ',' + std::to_string(StyleOf(ch)) + ",\"";
    run_open_ = true;
  }
  void CloseRun() {
    if (run_open_) out_ += "\"]";
    run_open_ = false;
  }

  std::string& out_;
  printout::PrintOrigin origin_;
  PlacedChar last_;
  bool run_open_ = false;
  int items_ = 0;
};

class WebPrinter final : public printout::JobPrinter {
 public:
  WebPrinter(std::optional<Paper> paper, PrintJobSink sink) : sink_(std::move(sink)) {
    paper_.forced = paper;
  }
  // Finishing here, not in the base's destructor, matters: by then this class's overrides and sink
  // are gone.
  ~WebPrinter() override { Finish(); }

 private:
  bool CanStartJob() override { return true; }
  bool DeliverJob(const printout::FinishedJob& job, std::string_view bytes) override {
    if (job.pages.empty()) return true;  // only codes or blanks: nothing to show
    const auto paper_of = [this](const PrintedPage& page) { return paper_.For(page); };
    // The candidate number is fixed at 1, so no other name is tried when two jobs share a stem.
    const std::string name = printout::CandidateName(printout::PrintoutStem(job.job, job.begun), 1);
    return sink_({LayoutJson(job.pages, paper_of, name), std::string(bytes)});
  }

  printout::PaperChoice paper_;  // without --paper: the codes' paper, else Letter
  PrintJobSink sink_;
};

}  // namespace

std::string LayoutJson(const std::vector<PrintedPage>& pages, const PaperOfPage& paper_of,
                       std::string_view name) {
  std::string out = "{";
  if (!name.empty()) {
    out += "\"name\":\"";
    AppendEscaped(out, name);
    out += "\",";
  }
  out += "\"line_pt\":";
  AppendNumber(out, printout::kLinePt);
  out += ",\"pages\":[";
  for (size_t p = 0; p < pages.size(); ++p) {
    // Asked page by page, so one job can mix papers, and the print origin follows each page's own
    // size.
    const Paper paper = paper_of(pages[p]);
    const printout::PaperSize size = printout::SizeOf(paper);
    const printout::PrintOrigin origin = printout::OriginOn(size);
    out += p > 0 ? "," : "";
    out += paper == Paper::A4 ? R"({"paper":"a4")" : R"({"paper":"letter")";
    const std::pair<const char*, double> geometry[] = {{"width_pt", size.width_pt},
                                                       {"height_pt", size.height_pt},
                                                       {"left_pt", origin.left_pt},
                                                       {"top_pt", origin.top_pt}};
    for (const auto& [field, value] : geometry) {
      out += ",\"" + std::string(field) + "\":";
      AppendNumber(out, value);
    }
    out += ",\"items\":[";
    PageWriter writer(out, origin);
    for (const PlacedChar& ch : pages[p].chars) writer.Char(ch);
    writer.End();
    out += "]}";
  }
  out += "]}";
  return out;
}

std::string LayoutJson(const std::vector<PrintedPage>& pages, Paper paper) {
  return LayoutJson(pages, [paper](const PrintedPage&) { return paper; });
}

std::unique_ptr<PrinterPort> MakeWebPrinter(std::optional<Paper> paper, PrintJobSink sink) {
  return std::make_unique<WebPrinter>(paper, std::move(sink));
}

#ifdef __EMSCRIPTEN__
namespace {

// clang-format off
EM_JS(int, qd_post_print_job, (const char* layout, const uint8_t* bytes, size_t size), {
  if (typeof Module["onPrintJob"] !== "function") return 0;
  try {
    // slice copies the bytes out of the program's memory, so the page can keep them after the
    // job's string is freed.
    Module["onPrintJob"](UTF8ToString(layout), HEAPU8.slice(bytes, bytes + size));
    return 1;
  } catch (e) {
    // A handler that throws counts as a failed job: the 0 makes the sink return false.
    console.error("QUIZ DRILL: a print job was not handed to the page:", e);
    return 0;
  }
});
// clang-format on

}  // namespace

std::unique_ptr<PrinterPort> MakeWebPrinter(std::optional<Paper> paper) {
  return MakeWebPrinter(paper, [](const PrintJob& job) {
    // The layout goes as a zero-terminated string, the printer bytes with their length because
    // they may contain zeros.
    return qd_post_print_job(job.layout_json.c_str(),
                             reinterpret_cast<const uint8_t*>(job.bytes.data()),
                             job.bytes.size()) != 0;
  });
}
#endif

}  // namespace qd::web
