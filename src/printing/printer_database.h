// The printer files: the database "QUIZDRIL.PDB" (entries of named code lines), the custom code
// file "QUIZDRIL.PRC" and the installed printer "QUIZDRIL.PRN", and the code lines themselves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qd {

inline constexpr const char* kPrinterDatabaseFile = "QUIZDRIL.PDB";
inline constexpr const char* kCustomCodeFile = "QUIZDRIL.PRC";
inline constexpr const char* kInstalledPrinterFile = "QUIZDRIL.PRN";

inline constexpr int kMaxPrinterEntries = 10;
inline constexpr int kMaxEntryCodeLines = 15;
inline constexpr int kMaxInstalledCodeLines = 12;
inline constexpr int kMenuTextWidth = 15;
inline constexpr std::string_view kSetPageLabel = "Set Page";

struct PrinterEntry {
  std::string name;  // as written, with any "^" hot-key mark
  std::vector<std::string> code_lines;
};

// Reads a database line by line. Lines before the first entry are ignored; reading is over once
// the tenth entry line has been taken.
class PrinterDatabaseReader {
 public:
  enum class Taken { Kept, Ignored, Overflow };
  // Takes one line. Overflow: a code line beyond the 15th of its entry, which is dropped.
  Taken Take(std::string_view line);
  bool Full() const { return static_cast<int>(entries_.size()) >= kMaxPrinterEntries; }
  const std::vector<PrinterEntry>& entries() const { return entries_; }
  // The entry that stands for the custom code file, if any.
  std::optional<size_t> CustomEntry() const;

 private:
  std::vector<PrinterEntry> entries_;
};

// A name without its "^" hot-key marks.
std::string WithoutHotKey(std::string_view name);

// The lines an installed-printer file gets for `entry`: its name, then its code lines up to the
// first empty one, at most 12.
std::vector<std::string> InstalledLines(const PrinterEntry& entry);

// The label of a code line: the text before its first comma (the whole line without one).
std::string_view CodeLabel(std::string_view line);

// The bytes a code line stands for: every field after the label, each its leading number taken to
// the nearest whole number (an empty field is 0). A line without a comma stands for no byte.
// Values outside 0..255 stay as they are, for the sender to refuse.
std::vector<long> CodeValues(std::string_view line);

// The code menu built from the lines of the installed-printer file.
struct CodeMenu {
  std::string title;  // the printer name without its "^" marks, at most 15 characters
  std::vector<std::string> entries;     // at most 12, each at most 15 characters
  std::vector<std::string> code_lines;  // the line behind each entry ("" sends nothing)
  std::optional<size_t> set_page;       // the last entry labelled exactly "Set Page"
};
CodeMenu BuildCodeMenu(const std::vector<std::string>& installed_lines);

// The entry behind a choice of the popup menu (1..n), which numbers only its selectable items: an
// entry that starts with "-" is drawn as a separator line and has no number of its own. Nothing
// for Esc or a number no entry has.
std::optional<size_t> EntryOfChoice(const std::vector<std::string>& entries, int choice);

}  // namespace qd
