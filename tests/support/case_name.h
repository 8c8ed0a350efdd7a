// Readable, stable names for table-driven test cases, made of the cases' own text (never of a
// dump of their bytes, which holds heap addresses and changes from run to run).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>

namespace qd::test {

// The letters and digits of `text`, each run of other characters one underscore:
// "<Down> <Enter>" names "Down_Enter".
inline std::string CaseName(const std::string& text) {
  std::string name;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P: the case's place in its table, which keeps two
// cases of one text apart, then the text `text_of` gives for it (cut to 40 characters).
template <typename TextOf>
auto NumberedCaseName(TextOf text_of) {
  return [text_of](const auto& info) {
    std::string text = CaseName(std::string(text_of(info.param))).substr(0, 40);
    while (!text.empty() && text.back() == '_') text.pop_back();
    return std::to_string(info.index) + (text.empty() ? "" : "_" + text);
  };
}

}  // namespace qd::test
