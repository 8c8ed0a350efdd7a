/*
 * Turns the readable help source into the fixed-layout bytes of the help file in two passes.
 * ParseHelpSource splits the text at its === lines and checks each page line on its own, throwing
 * BuildError with the source line number. BuildHelpFile then writes the header and pads each page
 * to one size. The second pass does not repeat the checks on characters and width, so its pages
 * should come from ParseHelpSource.
 */
#include "help_builder.h"

#include <cctype>
#include <numeric>

namespace qd::help {
namespace {

// CheckPageLine refuses this byte in a page's own text, so the builder adds the edge itself after
// the checks.
constexpr char kBottomEdge = static_cast<char>(196);  // single horizontal line
constexpr std::string_view kLineEnd = "\r\n";

std::string At(int source_line) { return "line " + std::to_string(source_line) + ": "; }

bool IsColourPrefix(std::string_view line) {
  // The length test comes first so that the digit lookups stay inside the line; the casts keep
  // std::isdigit defined for negative chars.
  return line.size() >= 3 && line[0] == '@' && std::isdigit(static_cast<unsigned char>(line[1])) &&
         std::isdigit(static_cast<unsigned char>(line[2]));
}

// Characters the viewer prints for a line: a coloured line loses its "@FB".
int VisibleWidth(std::string_view line) {
  return static_cast<int>(line.size()) - (IsColourPrefix(line) ? 3 : 0);
}

void CheckPageLine(std::string_view line, int source_line) {
  for (char c : line) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
      throw BuildError(At(source_line) + "only printable ASCII may stand in a help line");
  }
  if (line.starts_with('@') && !IsColourPrefix(line))
    throw BuildError(At(source_line) + "a line starting with @ needs two colour digits");
  // The three prefix characters are not counted, so a coloured line may hold 74 bytes.
  if (VisibleWidth(line) > kMaxLineWidth)
    throw BuildError(At(source_line) + "wider than the help box (" + std::to_string(kMaxLineWidth) +
                     " columns)");
  if (line == " ") throw BuildError(At(source_line) + "a line of one blank would end the page");
}

void CheckIndexText(std::string_view text, int source_line) {
  if (text.empty()) throw BuildError(At(source_line) + "a page needs its index entry text");
  // A one-digit topic number followed by a digit would be read as a two-digit number.
  if (std::isdigit(static_cast<unsigned char>(text[0])))
    throw BuildError(At(source_line) + "an index entry may not start with a digit");
  if (text[0] == '*' || text[0] == ' ')
    throw BuildError(At(source_line) + "an index entry may not start with * or a blank");
}

// Pads `lines` (the page's text lines) with blanks so that they and the bottom edge fill the
// page's bytes exactly; returns the bottom edge's length (69 or 70).
int PadToPageSize(std::vector<std::string>& lines, int source_line) {
  int content = 0;
  for (const auto& l : lines) content += static_cast<int>(l.size());
  int bottom = kPadWidth - 1;
  // 1314 bytes less 38 for the 19 line ends and 69 for the edge leave 1207 for the 18 text lines.
  int budget = kPageBytes - kPageLines * static_cast<int>(kLineEnd.size()) - bottom;
  int deficit = budget - content;
  if (deficit < 0) throw BuildError(At(source_line) + "the page holds too much text");
  for (auto& line : lines) {
    int room = kPadWidth - VisibleWidth(line);
    // Blanks go in from the top down until the deficit is used up: a page without text gets 17
    // lines of 70 blanks (1190) and 17 blanks on the last line. A line of 71 columns has a room of
    // -1, which counts as 0.
    int add = std::min(std::max(room, 0), deficit);
    // An empty line padded to exactly one blank would end the page: let the edge take it.
    if (line.empty() && add == 1) {
      // The spare byte moves to the edge, which becomes 70 long, and the page total stays the
      // same.
      ++bottom;
      --deficit;
      continue;
    }
    line.append(add, ' ');
    deficit -= add;
  }
  if (deficit > 0) throw BuildError(At(source_line) + "the page cannot be padded to its size");
  return bottom;
}

std::string IndexLine(int topic, std::string_view text) {
  return std::to_string(topic) + std::string(text) + std::string(kLineEnd);
}

std::string Header(const std::vector<HelpPage>& pages) {
  std::string header = std::to_string(pages.size()) + std::string(kLineEnd);
  for (std::size_t i = 0; i < pages.size(); ++i)
    header += IndexLine(static_cast<int>(i + 1), pages[i].index_text);
  // Stars fill the gap so that page 1 starts at byte 353: a single page with the entry "Start"
  // takes 3 + 8 bytes, so 340 stars and a line end follow.
  int room = kFirstPageOffset - static_cast<int>(header.size() + kLineEnd.size());
  if (room < 1) throw BuildError("the index does not fit before the first page");
  header += std::string(room, '*') + std::string(kLineEnd);
  return header;
}

}  // namespace

std::vector<HelpPage> ParseHelpSource(std::string_view source) {
  std::vector<HelpPage> pages;
  int number = 0;
  std::size_t start = 0;
  while (start < source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    // Counted before any line is skipped, so that messages match the source's own numbering.
    ++number;
    if (line.starts_with('#')) continue;
    if (line.starts_with("===")) {
      std::string_view text = line.substr(3);
      while (text.starts_with(' ')) text.remove_prefix(1);
      CheckIndexText(text, number);
      pages.push_back({std::string(text), {}, number});
      continue;
    }
    if (pages.empty()) {
      if (!line.empty()) throw BuildError(At(number) + "text before the first page");
      continue;
    }
    CheckPageLine(line, number);
    pages.back().lines.emplace_back(line);
  }
  // Blank lines after a page's text are layout in the source, not part of the page.
  for (auto& page : pages) {
    while (!page.lines.empty() && page.lines.back().empty()) page.lines.pop_back();
  }
  return pages;
}

std::string BuildHelpFile(const std::vector<HelpPage>& pages) {
  if (pages.empty()) throw BuildError("the help source has no page");
  if (pages.size() > kMaxPages)
    throw BuildError("more than " + std::to_string(kMaxPages) + " pages");
  std::string file = Header(pages);
  for (const auto& page : pages) {
    if (static_cast<int>(page.lines.size()) > kTextLines)
      throw BuildError(At(page.source_line) + "more than " + std::to_string(kTextLines) +
                       " lines on the page");
    std::vector<std::string> lines = page.lines;
    // Short pages gain empty lines here, which PadToPageSize then fills; the check above ensures
    // that no text is cut off.
    lines.resize(kTextLines);
    int bottom = PadToPageSize(lines, page.source_line);
    lines.emplace_back(bottom, kBottomEdge);
    for (const auto& l : lines) file += l + std::string(kLineEnd);
  }
  return file;
}

}  // namespace qd::help
