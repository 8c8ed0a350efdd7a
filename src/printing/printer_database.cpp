/*
 * Turns the text of the printer files into entries, installed lines, menu data and byte values,
 * without touching disk or screen itself. Database lines go through Take one at a time, in file
 * order, because a code line belongs to the entry read last. InstalledLines cuts an entry down to
 * what gets installed, and BuildCodeMenu takes lines of that same shape, name first. EntryOfChoice
 * then turns a menu number into an index, and CodeValues turns a code line into numbers.
 */
#include "printing/printer_database.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace qd {
namespace {

constexpr std::string_view kNoCodes = "No printer codes";
constexpr std::string_view kNoPrinter = "No installed printer";

// The leading number of a field as the PC's VAL reads it: blanks skipped, an optional sign,
// digits with an optional decimal part; anything else ends it. Nothing readable is 0.
double LeadingNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  // Only a sign, digits and one point are copied, so strtod never sees an exponent or hex form:
  // "1E5" reads as 1.
  std::string number;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) number += field[i++];
  bool point = false;
  for (; i < field.size(); ++i) {
    char ch = field[i];
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      number += ch;
    } else if (ch == '.' && !point) {
      point = true;
      number += ch;
    } else {
      break;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

PrinterDatabaseReader::Taken PrinterDatabaseReader::Take(std::string_view line) {
  // Tested before the line is looked at, so once the tenth entry is in, even its own code lines
  // are ignored.
  if (Full()) return Taken::Ignored;
  if (!line.empty() && line[0] == '*') {
    // Drops the star and whatever character follows it: "* Custom" gives "Custom", and "*" alone
    // an empty name.
    entries_.push_back({std::string(line.size() > 2 ? line.substr(2) : ""), {}});
    return Taken::Kept;
  }
  if (entries_.empty()) return Taken::Ignored;
  auto& lines = entries_.back().code_lines;
  if (static_cast<int>(lines.size()) >= kMaxEntryCodeLines) return Taken::Overflow;
  lines.emplace_back(line);
  return Taken::Kept;
}

std::optional<size_t> PrinterDatabaseReader::CustomEntry() const {
  std::optional<size_t> custom;
  for (size_t i = 0; i < entries_.size(); ++i) {
    // There is no early exit, so the last of several matching entries wins.
    if (WithoutHotKey(entries_[i].name) == "Custom") custom = i;
  }
  return custom;
}

std::string WithoutHotKey(std::string_view name) {
  std::string plain;
  for (char ch : name) {
    if (ch != '^') plain += ch;
  }
  return plain;
}

std::vector<std::string> InstalledLines(const PrinterEntry& entry) {
  std::vector<std::string> lines{entry.name};
  for (const auto& code_line : entry.code_lines) {
    // The name already counts in size(), so the limit is passed only when twelve code lines are
    // in.
    if (code_line.empty() || static_cast<int>(lines.size()) > kMaxInstalledCodeLines) break;
    lines.push_back(code_line);
  }
  return lines;
}

std::string_view CodeLabel(std::string_view line) { return line.substr(0, line.find(',')); }

std::vector<long> CodeValues(std::string_view line) {
  std::vector<long> values;
  size_t comma = line.find(',');
  // Each comma opens a field, even the last one: "A,27,," gives 27, 0, 0.
  while (comma != std::string_view::npos) {
    size_t next = line.find(',', comma + 1);
    std::string_view field = line.substr(
        comma + 1, next == std::string_view::npos ? std::string_view::npos : next - comma - 1);
    values.push_back(std::lround(LeadingNumber(field)));
    comma = next;
  }
  return values;
}

CodeMenu BuildCodeMenu(const std::vector<std::string>& installed_lines) {
  CodeMenu menu;
  const std::string name = installed_lines.empty() ? "" : installed_lines[0];
  // The "^" of a database name marks a hot key in the "Select Printer" menu; a title has none.
  menu.title = WithoutHotKey(name).substr(0, kMenuTextWidth);
  for (size_t k = 1; k < installed_lines.size() && k <= kMaxInstalledCodeLines; ++k) {
    std::string label(CodeLabel(installed_lines[k]));
    // Must run before the push, while size() is still this entry's index. The uncut label is
    // compared.
    if (label == kSetPageLabel) menu.set_page = menu.entries.size();
    // An empty label would end the menu's item list early; a blank keeps every line reachable.
    std::string shown = label.substr(0, kMenuTextWidth);
    menu.entries.push_back(shown.empty() ? " " : shown);
    menu.code_lines.push_back(installed_lines[k]);
  }
  // The placeholder gets an empty code line so that both lists keep matching indexes.
  if (menu.entries.empty()) {
    const bool none = name.empty() || name == "None";
    menu.entries.emplace_back(none ? kNoPrinter : kNoCodes);
    menu.code_lines.emplace_back();
  }
  return menu;
}

std::optional<size_t> EntryOfChoice(const std::vector<std::string>& entries, int choice) {
  int number = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].starts_with('-')) continue;
    // With "A", "-", "B", choice 2 gives index 2. Counting starts at 1, so choice 0 finds nothing.
    if (++number == choice) return i;
  }
  return std::nullopt;
}

}  // namespace qd
