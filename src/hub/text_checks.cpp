/*
 * Decodes UTF-8 one code point at a time and builds the length, name and text checks on that
 * single walk. Check and Utf8Length each pass ForEachCodePoint a lambda that counts into their own
 * locals, so no state outlives a call. A result found during the walk counts only if the walk
 * reaches the end.
 */
#include "hub/text_checks.h"

namespace qd::hub {
namespace {

// The length of the sequence that `lead` begins and the smallest code point it may carry.
bool LeadByte(unsigned char lead, int& continuation, char32_t& code, char32_t& smallest) {
  // The masks leave stray continuation bytes (0x80-0xBF) and 0xF8 upwards to the last branch,
  // which refuses them.
  if (lead < 0x80) {
    continuation = 0, code = lead, smallest = 0;
  } else if ((lead & 0xE0) == 0xC0) {
    continuation = 1, code = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    continuation = 2, code = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    continuation = 3, code = lead & 0x07, smallest = 0x10000;
  } else {
    return false;
  }
  return true;
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// Calls `each` with every code point of well-formed `text`; false when it is not well-formed.
template <class Each>
bool ForEachCodePoint(std::string_view text, Each each) {
  for (std::size_t i = 0; i < text.size();) {
    int continuation = 0;
    char32_t code = 0, smallest = 0;
    if (!LeadByte(static_cast<unsigned char>(text[i]), continuation, code, smallest)) return false;
    // The sequence's last byte must lie inside the text: a two-byte lead at index size - 1 is cut
    // off and refused.
    if (i + static_cast<std::size_t>(continuation) >= text.size() && continuation > 0) {
      return false;
    }
    for (int k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      code = (code << 6) | (byte & 0x3F);
    }
    // C0 80 decodes to 0, below its smallest value 0x80, so this overlong form is refused.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    each(code);
    i += 1 + continuation;
  }
  return true;
}

std::optional<std::string> Check(std::string_view text, std::size_t max_chars, bool name) {
  std::size_t length = 0;
  bool control = false;
  if (!ForEachCodePoint(text, [&](char32_t code) {
        ++length;
        control = control || IsControl(code);
      })) {
    return "is not well-formed UTF-8";
  }
  if (control) return "holds a control character";
  // Exactly `max_chars` characters still pass, and blanks at the ends count.
  if (length > max_chars) return "is longer than " + std::to_string(max_chars) + " characters";
  if (name && Trimmed(text).empty()) return "is empty";
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> Utf8Length(std::string_view text) {
  std::size_t length = 0;
  if (!ForEachCodePoint(text, [&](char32_t) { ++length; })) return std::nullopt;
  return length;
}

std::optional<std::string> NameProblem(std::string_view text, std::size_t max_chars) {
  return Check(text, max_chars, true);
}

std::optional<std::string> TextProblem(std::string_view text, std::size_t max_chars) {
  return Check(text, max_chars, false);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace qd::hub
