// A readable name for a table-driven test case, made of the case's own text.
#pragma once

#include <cctype>
#include <string>

namespace qd::test {

inline std::string CaseName(const std::string& text) {
  std::string name;
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace qd::test
