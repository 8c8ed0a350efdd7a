// The checks every text from outside passes before the hub keeps it: well-formed UTF-8, no
// control characters, a length in characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qd::hub {

// The number of characters (code points) of `text`, or nothing when it is not well-formed UTF-8
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::optional<std::size_t> Utf8Length(std::string_view text);

// Why `text` cannot be a name of at most `max_chars` characters (a teacher's, a pupil's, a
// class's), or nothing when it can: well-formed UTF-8, no control characters, not empty or blank.
std::optional<std::string> NameProblem(std::string_view text, std::size_t max_chars);

// Why `text` cannot be a free text of at most `max_chars` characters (a row's missed problems),
// or nothing: well-formed UTF-8 without control characters; empty is fine.
std::optional<std::string> TextProblem(std::string_view text, std::size_t max_chars);

// `text` without blanks at either end.
std::string_view Trimmed(std::string_view text);

}  // namespace qd::hub
