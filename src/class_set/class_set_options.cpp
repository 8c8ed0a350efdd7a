/*
 * Turns the argument list into a ClassSetOptions, stopping at the first mistake. The arguments are
 * split against the shared options table, then applied one by one in the order given. Two failures
 * are kept apart: a false return means the option is not one handled here, while a filled error
 * text means its value was refused. Options applied before a mistake stay written, so the result
 * counts only when the returned message is empty.
 */
#include "class_set/class_set_options.h"

#include <array>
#include <charconv>
#include <optional>

#include "host/printer_port.h"

namespace qd {
namespace {

bool ParseOperation(const std::string& word, Operation& operation) {
  const std::optional<Operation> named = OperationOfWord(word);
  if (named) operation = *named;
  return named.has_value();
}

// A whole number from `low` to `high`, nothing else.
bool ParseWholeNumber(const std::string& text, long low, long high, long& number) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing text: "12x" parses as 12 but stops at the x. Empty text and
  // overflow come back as an error code.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (value < low || value > high) return false;
  number = value;
  return true;
}

}  // namespace

bool WantsClassSet(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--worksheets" || a.starts_with("--worksheets=")) return true;
  }
  return false;
}

bool ApplyClassSetOption(const GivenOption& given, ClassSetOptions& o, std::string& error) {
  const std::string_view name = given.row->name;
  const std::string& v = given.value;
  if (name == "--help") {
    // Parsing goes on, so a bad option after --help is still reported, and a later --version wins.
    o.action = Asked::Help;
  } else if (name == "--version") {
    o.action = Asked::Version;
  } else if (name == "--worksheets") {
    if (!ParseOperation(v, o.operation)) {
      // Still returns true below: the option is known, only its value is bad.
      error = RefusedValue(name, "add, subtract, multiply, divide or variety", v);
    }
  } else if (name == "--sheets") {
    long sheets = 0;
    if (ParseWholeNumber(v, 1, kMaxClassSetSheets, sheets)) {
      o.sheets = static_cast<int>(sheets);
    } else {
      error =
          RefusedValue(name, "a whole number from 1 to " + std::to_string(kMaxClassSetSheets), v);
    }
  } else if (name == "--seed") {
    long seed = 0;
    if (ParseWholeNumber(v, 0, kMaxClassSetSeed, seed)) {
      o.seed = static_cast<std::uint32_t>(seed);
    } else {
      error = RefusedValue(name, "a whole number from 0 to " + std::to_string(kMaxClassSetSeed), v);
    }
  } else if (name == "--no-answers") {
    o.answers = false;
  } else if (name == "--out") {
    if (v.empty()) error = "--out wants a file name";
    o.out_path = v;
  } else if (name == "--paper") {
    // A scratch record for ParsePaper; only its paper is kept.
    PrinterOptions printer;
    if (ParsePaper(v, printer)) {
      o.paper = printer.paper;
    } else {
      error = RefusedValue(name, "letter or a4", v);
    }
  } else {
    return ApplyFolderOption(given, o.folder, error);
  }
  return true;
}

std::string ParseClassSetOptions(const std::vector<std::string>& args, ClassSetOptions& o) {
  const SplitResult split = SplitCommandLine(args, FrontEnds::Worksheets);
  if (!split.ok()) return split.error;
  std::vector<std::string_view> seen;
  for (const GivenOption& given : split.options) {
    for (std::string_view name : seen) {
      // Checked before applying, so "--sheets 2 --sheets 3" never stores the 3.
      if (name == given.row->name) return std::string(name) + " is given twice";
    }
    seen.push_back(given.row->name);
    std::string error;
    if (!ApplyClassSetOption(given, o, error)) {
      return std::string(given.row->name) + " is not handled by --worksheets";
    }
    if (!error.empty()) return error;
  }
  return {};
}

}  // namespace qd
