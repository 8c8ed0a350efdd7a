#include "host/printout/escp_interpreter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qd::printout {
namespace {

constexpr uint8_t kEsc = 27;
// PCL page-size values.
constexpr long kPclLetter = 2;
constexpr long kPclA4 = 26;
constexpr int kTabColumns = 8;
// A sequence that claims more data than this is taken as garbage and ended, so a stray ESC can
// never swallow a whole job.
constexpr size_t kMaxEscapeBytes = 64 * 1024;

size_t Word(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) + 256u * static_cast<uint8_t>(s[at + 1]);
}

bool IsPclGroup(char c) { return c >= 'a' && c <= 'z'; }
bool IsPclTerminator(char c) { return c >= '@' && c <= '^'; }

// PCL parameterised sequences: ESC, a parameter character, a group character, then values each
// ended by a letter (lower case: more follow; upper case: the last). "W" values announce data.
size_t PclLength(const std::string& s) {
  size_t value_start = IsPclGroup(s[2]) ? 3 : 2;
  for (size_t i = value_start; i < s.size(); ++i) {
    char c = s[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-') continue;
    size_t data = 0;
    if (c == 'W' || c == 'w')
      data = std::strtoul(s.substr(value_start, i - value_start).c_str(), nullptr, 10);
    if (IsPclTerminator(c)) return i + 1 + data;
    if (c >= 'a' && c <= 'z') {
      value_start = i + 1;
      if (data > 0) return i + 1 + data;  // data in the middle ends the sequence too
      continue;
    }
    return i + 1;  // not a PCL value character: end here
  }
  return 0;
}

}  // namespace

bool PrintedPage::HasMarks() const {
  return std::any_of(chars.begin(), chars.end(),
                     [](const PlacedChar& c) { return c.code != ' ' || c.underline; });
}

void EscpInterpreter::Feed(std::string_view bytes) {
  for (char c : bytes) Byte(static_cast<uint8_t>(c));
}

std::vector<PrintedPage> EscpInterpreter::Finish() {
  if (page_.HasMarks()) pages_.push_back(std::move(page_));
  page_ = {};
  page_.paper = paper_;
  std::vector<PrintedPage> pages;
  pages.swap(pages_);
  x_pt_ = 0;
  line_ = 0;
  in_escape_ = false;
  escape_.clear();
  return pages;
}

void EscpInterpreter::Byte(uint8_t b) {
  if (in_escape_) {
    EscapeByte(b);
    return;
  }
  switch (b) {
    case kEsc:
      in_escape_ = true;
      escape_.assign(1, static_cast<char>(kEsc));
      return;
    case '\r':
      x_pt_ = 0;
      return;
    case '\n':
      LineFeed();
      return;
    case '\f':
      Eject();
      return;
    case '\b':
      x_pt_ = std::max(0.0, x_pt_ - (condensed_ ? kCondensedPitchPt : kPitchPt));
      return;
    case '\t': {
      double stop = kTabColumns * kPitchPt;
      x_pt_ = (static_cast<int>(x_pt_ / stop) + 1) * stop;
      return;
    }
    case 15:
      condensed_ = true;
      return;  // SI
    case 18:
      condensed_ = false;
      return;  // DC2
    default:
      break;
  }
  if (b < 32 || b == 127) return;  // other control codes do nothing visible
  Printable(b);
}

void EscpInterpreter::Printable(uint8_t b) {
  const double pitch = condensed_ ? kCondensedPitchPt : kPitchPt;
  if (x_pt_ + pitch > kLineWidthPt + 0.01) {  // past the right margin: the line wraps
    x_pt_ = 0;
    LineFeed();
  }
  page_.chars.push_back({x_pt_, line_, b, pitch, bold_, italic_, underline_});
  x_pt_ += pitch;
}

void EscpInterpreter::LineFeed() {
  if (++line_ >= page_lines_) Eject();
}

void EscpInterpreter::Eject() {
  pages_.push_back(std::move(page_));
  page_ = {};
  page_.paper = paper_;
  line_ = 0;
}

void EscpInterpreter::Reset() {
  bold_ = italic_ = underline_ = condensed_ = false;
  page_lines_ = kDefaultPageLines;
}

void EscpInterpreter::EscapeByte(uint8_t b) {
  escape_ += static_cast<char>(b);
  size_t length = EscapeLength();
  if (length == 0 && escape_.size() < kMaxEscapeBytes) return;
  if (length != 0 && escape_.size() < length) return;
  in_escape_ = false;
  Apply(escape_);
  escape_.clear();
}

size_t EscpInterpreter::EscapeLength() const {
  const std::string& s = escape_;
  if (s.size() < 2) return 0;
  const char c = s[1];
  auto need = [&](size_t n) -> size_t { return s.size() >= n ? n : 0; };
  // PCL's parameterised sequences share their first characters with a few ESC/P commands.
  if ((c == '&' || c == '*' || c == '%') && s.size() >= 3) {
    if (IsPclGroup(s[2]) || (c == '%' && (s[2] == '-' || (s[2] >= '0' && s[2] <= '9')))) {
      return PclLength(s);
    }
  }
  if ((c == '(' || c == ')') && s.size() >= 3 && (s[2] == 's' || (s[2] >= '0' && s[2] <= '9'))) {
    return PclLength(s);
  }
  // Commands with one or two parameter bytes.
  constexpr std::string_view kOneParameterByte = "-CWwxklQ3AJNUStRpaqr!Ij +/ismh";
  constexpr std::string_view kTwoParameterBytes = "$\\efc";
  if (kOneParameterByte.find(c) != std::string_view::npos) {
    if (c == 'C' && s.size() >= 3 && s[2] == 0) return need(4);  // ESC C NUL n: inches
    return need(3);
  }
  if (kTwoParameterBytes.find(c) != std::string_view::npos) return need(4);
  switch (c) {
    case 'X':
      return need(5);
    // Lists ended by NUL.
    case 'B':
    case 'D': {
      if (s.size() > 2 && s.back() == 0) return s.size();
      return 0;
    }
    case 'b': {
      if (s.size() > 3 && s.back() == 0) return s.size();
      return 0;
    }
    // Bit images: a count of data bytes follows.
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      return s.size() >= 4 ? 4 + Word(s, 2) : 0;
    case '*': {
      if (s.size() < 5) return 0;
      int m = static_cast<uint8_t>(s[2]);
      size_t per_column = m >= 71 ? 6 : m >= 32 ? 3 : 1;
      return 5 + Word(s, 3) * per_column;
    }
    case '(':
      return s.size() >= 5 ? 5 + Word(s, 3) : 0;  // ESC ( c nL nH data
    case '&':
      return s.size() >= 6 ? 6 : 0;  // ESC & NUL n m data: cut short
    default:
      return 2;  // ESC and one command character
  }
}

// PCL page control, ESC & l with values each ended by a letter ("ESC & l 26 a 0 O"): the page
// size value ("A") chooses the paper of this page when nothing is on it yet, else of the next.
void EscpInterpreter::ApplyPclPageControl(std::string_view s) {
  size_t start = 3;
  for (size_t i = 3; i < s.size(); ++i) {
    const char c = s[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-') continue;
    if (c == 'a' || c == 'A') {
      const std::string value(s.substr(start, i - start));
      const long size = std::strtol(value.c_str(), nullptr, 10);
      if (size == kPclLetter) paper_ = Paper::Letter;
      if (size == kPclA4) paper_ = Paper::A4;
      if (!page_.HasMarks()) page_.paper = paper_;
    }
    if (c >= 'A' && c <= 'Z') return;  // the last value
    start = i + 1;
  }
}

void EscpInterpreter::Apply(std::string_view s) {
  if (s.size() < 2) return;
  if (s.size() >= 4 && s[1] == '&' && s[2] == 'l') {
    ApplyPclPageControl(s);
    return;
  }
  auto arg = [&](size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : 0; };
  auto on = [&](uint8_t v) { return v == 1 || v == '1'; };
  switch (s[1]) {
    case '@':
      Reset();
      break;
    case 'E':
    case 'G':
      bold_ = true;
      break;
    case 'F':
    case 'H':
      bold_ = false;
      break;
    case '4':
      italic_ = true;
      break;
    case '5':
      italic_ = false;
      break;
    case '-':
      underline_ = on(arg(2));
      break;
    case 15:
      condensed_ = true;
      break;
    case 'P':
      condensed_ = false;
      break;
    case 'C':
      if (arg(2) == 0 && arg(3) > 0) {
        page_lines_ = arg(3) * 6;
      } else if (arg(2) > 0) {
        page_lines_ = arg(2);
      }
      break;
    case '!': {
      uint8_t n = arg(2);
      condensed_ = (n & 0x04) != 0;
      bold_ = (n & 0x08) != 0;
      italic_ = (n & 0x40) != 0;
      underline_ = (n & 0x80) != 0;
      break;
    }
    default:
      break;  // skipped
  }
}

}  // namespace qd::printout
