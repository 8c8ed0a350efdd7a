/*
 * Parses a key script into the steps the headless host plays. ParseKeyScript goes through the text
 * once: it skips blanks, gives each bracketed token to Bracketed, and turns each other character
 * into a key step of its own. Bracketed looks up the key names first and then builds wait, dump
 * and fault steps, returning nothing for what it does not know. The first bad token ends parsing
 * with error set while the steps before it stay in the result, so a caller must look at error
 * before using them.
 */
#include "host/headless/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#include "console/cp437.h"
#include "console/key_buffer.h"

namespace qd {
namespace {

// Names must be in lower case: Bracketed lowers the token before comparing, so an entry with a
// capital would never match.
struct NamedKey {
  std::string_view name;
  std::string key;
};

const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> table = {
      {"enter", std::string(1, keys::kEnter)},
      {"esc", std::string(1, keys::kEsc)},
      {"space", std::string(1, keys::kSpace)},
      {"tab", std::string(1, keys::kTab)},
      {"bs", std::string(1, keys::kBackspace)},
      {"ctrlbs", std::string(1, keys::kCtrlBackspace)},
      {"lt", "<"},
      {"gt", ">"},
      {"up", keys::kUp},
      {"down", keys::kDown},
      {"left", keys::kLeft},
      {"right", keys::kRight},
      {"pgup", keys::kPgUp},
      {"pgdn", keys::kPgDn},
      {"home", keys::kHome},
      {"end", keys::kEnd},
      {"del", keys::kDel},
      {"f1", keys::kF1},
      {"f2", keys::Extended(60)},
      {"f3", keys::Extended(61)},
      {"f4", keys::Extended(62)},
      {"f5", keys::Extended(63)},
      {"f6", keys::Extended(64)},
      {"f7", keys::Extended(65)},
      {"f8", keys::Extended(66)},
      {"f9", keys::Extended(67)},
      {"f10", keys::kF10},
  };
  return table;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The cast is needed because isspace is undefined for negative values, which bytes of UTF-8
// characters become where char is signed.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The parts are views into s and live only as long as its text. Runs of blanks give no empty
// parts.
std::vector<std::string_view> SplitBlanks(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsBlank(s[i])) ++i;
    std::size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) ++i;
    if (i > start) parts.push_back(s.substr(start, i - start));
  }
  return parts;
}

// The whole of s must be the number: "12x" stops at the x and is refused, as are an empty string,
// a leading "+" and a value too large for long.
std::optional<long> WholeNumber(std::string_view s) {
  long value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<double> Seconds(std::string_view s) {
  // strtod would also take leading blanks, signs, "inf" and "nan"; requiring a digit or a point
  // first keeps them out, while ".5" still works.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) {
    return std::nullopt;
  }
  std::string text(s);
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // A lone "." converts nothing, so end stays at the start and it is refused; "1e999" overflows to
  // infinity and fails isfinite.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// "<disk-fault N>" or "<disk-fault N K>": N a device-error number 1-255, K from 1 on.
std::optional<ScriptStep> Fault(ScriptStep::Kind kind, const std::vector<std::string_view>& args) {
  if (args.size() != 2 && args.size() != 3) return std::nullopt;
  auto error = WholeNumber(args[1]);
  // Zero has to be refused because InjectedFault takes an error of 0 to mean that no fault is
  // armed.
  if (!error || *error < 1 || *error > 255) return std::nullopt;
  ScriptStep step;
  step.kind = kind;
  step.error = static_cast<int>(*error);
  if (args.size() == 3) {
    auto from = WholeNumber(args[2]);
    if (!from || *from < 1) return std::nullopt;
    step.fail_from = *from;
  }
  return step;
}

std::optional<ScriptStep> Dump(ScriptStep::Kind kind, std::string_view content,
                               const std::vector<std::string_view>& args) {
  if (args.size() < 2) return std::nullopt;
  ScriptStep step;
  step.kind = kind;
  // The file name is everything after the command word, so it may hold blanks.
  std::size_t start = content.find(args[1]);
  step.path = std::string(content.substr(start));
  while (!step.path.empty() && IsBlank(step.path.back())) step.path.pop_back();
  return step;
}

// The content between "<" and ">".
std::optional<ScriptStep> Bracketed(std::string_view content) {
  using Kind = ScriptStep::Kind;
  std::vector<std::string_view> args = SplitBlanks(content);
  if (args.empty()) return std::nullopt;
  // Only the command word is lowered; a file name after it keeps its case.
  std::string name = Lower(args[0]);
  // A lone word can only be a key or an ok step, so "<wait>" without its number ends here as
  // unknown, and "<Enter 2>" never reaches the key table.
  if (args.size() == 1) {
    for (const NamedKey& k : NamedKeys()) {
      if (k.name == name) return ScriptStep::Key(k.key);
    }
    if (name == "disk-ok") return ScriptStep::Of(Kind::DiskOk);
    if (name == "printer-ok") return ScriptStep::Of(Kind::PrinterOk);
    return std::nullopt;
  }
  if (name == "wait" && args.size() == 2) {
    auto seconds = Seconds(args[1]);
    if (!seconds) return std::nullopt;
    ScriptStep step = ScriptStep::Of(Kind::Wait);
    step.seconds = *seconds;
    return step;
  }
  if (name == "shot") return Dump(Kind::Shot, content, args);
  if (name == "text") return Dump(Kind::Text, content, args);
  if (name == "attrs") return Dump(Kind::Attrs, content, args);
  if (name == "disk-fault") return Fault(Kind::DiskFault, args);
  if (name == "printer-fault") return Fault(Kind::PrinterFault, args);
  return std::nullopt;
}

std::string Quoted(std::string_view token) { return "\"" + std::string(token) + "\""; }

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
  KeyScript script;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '<') {
      // The token ends at the first ">", so a file name inside brackets cannot hold that
      // character.
      std::size_t close = text.find('>', i);
      if (close == std::string_view::npos) {
        script.error = "unterminated key-script token " + Quoted(text.substr(i));
        return script;
      }
      std::string_view token = text.substr(i, close - i + 1);
      auto step = Bracketed(token.substr(1, token.size() - 2));
      if (!step) {
        script.error = "unknown key-script token " + Quoted(token);
        return script;
      }
      // Checked here rather than in Bracketed, whose empty result could only be reported as an
      // unknown token. A wait of exactly 86400 seconds is accepted.
      if (step->kind == ScriptStep::Kind::Wait && step->seconds > kMaxWaitSeconds) {
        script.error = "key-script token " + Quoted(token) + " waits longer than a day";
        return script;
      }
      script.steps.push_back(*step);
      i = close + 1;
      continue;
    }
    std::size_t start = i;
    // NextUtf8 moves i past the character it reads; start keeps the old position for the message.
    auto c = NextUtf8(text, i);
    std::optional<uint8_t> code = c ? UnicodeToCp437(*c) : std::nullopt;
    if (!code) {
      std::size_t end = start;
      while (end < text.size() && !IsBlank(text[end]) && text[end] != '<') ++end;
      // The quote begins at the bad character, not at the start of the word: "ab" followed by a
      // euro sign and "c" is reported from the euro sign on. Taking the larger of end and i makes
      // it cover at least what NextUtf8 consumed.
      script.error = "key-script word " + Quoted(text.substr(start, std::max(end, i) - start)) +
                     " holds a character no key types";
      return script;
    }
    // One step per character makes the host wait for its empty polls before each one; "12<Enter>"
    // becomes three steps.
    script.steps.push_back(ScriptStep::Key(std::string(1, static_cast<char>(*code))));
  }
  return script;
}

}  // namespace qd
