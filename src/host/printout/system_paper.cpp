/*
 * Looks for A4 or Letter in three sources. SystemPaperSources does the reading and PaperFrom the
 * choosing, so the choice itself depends on plain data alone. The parsers return none for what
 * they do not recognise, which sends PaperFrom on to the next source; none at the end means that
 * no source gave a usable paper.
 */
#include "host/printout/system_paper.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qd::printout {
namespace {

constexpr const char* kPapersizeFile = "/etc/papersize";
constexpr size_t kMaxPapersizeBytes = 4096;

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only `a` is folded, so `b` must already be in lower case.
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// Within 3 mm either way, as locales round their sizes.
bool Near(int a, int b) { return a - b <= 3 && b - a <= 3; }

std::optional<std::string> ReadSmallFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(kMaxPapersizeBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the stream's fail bit, yet gcount still holds the bytes
  // read. A longer file is cut at the limit, not refused.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// The locale the program's LC_PAPER comes from, as the C library chooses it.
std::string PaperLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    // An empty value counts as unset: with LC_ALL empty and LC_PAPER "de_DE.UTF-8", the latter is
    // taken.
    if (const char* value = std::getenv(variable); value && *value) return value;
  }
  return {};
}

// The C locale gives A4 without anyone having chosen it: only a named locale counts.
bool ChoosesPaper(const std::string& locale_name) {
  return !locale_name.empty() && locale_name != "C" && locale_name != "POSIX" &&
         !locale_name.starts_with("C.");
}

}  // namespace

std::optional<Paper> PaperNamed(std::string_view name) {
  name = Trimmed(name);
  if (SameLetters(name, "a4")) return Paper::A4;
  if (SameLetters(name, "letter")) return Paper::Letter;
  return std::nullopt;
}

std::optional<Paper> PaperOfFile(std::string_view text) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    // Without a newline the line was the whole rest, and the empty view ends the loop.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    // The first real line settles the matter: "a3" followed by "a4" gives none.
    return PaperNamed(line);
  }
  return std::nullopt;
}

std::optional<Paper> PaperOfSize(int width_mm, int height_mm) {
  // The slack cannot confuse the two papers, as their heights differ by 18 mm. Order matters: 297
  // x 210 gives none.
  if (Near(width_mm, 210) && Near(height_mm, 297)) return Paper::A4;
  if (Near(width_mm, 216) && Near(height_mm, 279)) return Paper::Letter;
  return std::nullopt;
}

std::optional<Paper> PaperFrom(const PaperSources& sources) {
  if (sources.papersize_variable) {
    if (auto paper = PaperNamed(*sources.papersize_variable)) return paper;
  }
  if (sources.papersize_file) {
    if (auto paper = PaperOfFile(*sources.papersize_file)) return paper;
  }
  // Sizes left at 0 match neither paper.
  return PaperOfSize(sources.locale_width_mm, sources.locale_height_mm);
}

PaperSources SystemPaperSources() {
  PaperSources sources;
  if (const char* variable = std::getenv("PAPERSIZE"); variable && *variable) {
    sources.papersize_variable = variable;
  }
  sources.papersize_file = ReadSmallFile(kPapersizeFile);
  if (!ChoosesPaper(PaperLocaleName())) return sources;
  // This builds a separate locale from the environment, leaving the program's own as it is. It is
  // null when the named locale is not installed, and the sizes then stay 0.
  if (locale_t paper_locale = ::newlocale(LC_PAPER_MASK, "", nullptr)) {
    // glibc hands the page size out as numbers in place of strings.
    sources.locale_width_mm = static_cast<int>(
        reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, paper_locale)));
    sources.locale_height_mm = static_cast<int>(
        reinterpret_cast<intptr_t>(::nl_langinfo_l(_NL_PAPER_HEIGHT, paper_locale)));
    ::freelocale(paper_locale);
  }
  return sources;
}

std::optional<Paper> SystemPaper() { return PaperFrom(SystemPaperSources()); }

}  // namespace qd::printout
