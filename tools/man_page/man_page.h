// The manual page quizdrill(6) in roff, made from the option table (host/options_table.h) that
// `quizdrill --help` prints too, so the two never disagree.
#pragma once

#include <string>
#include <string_view>

namespace qd {

// The whole page; `version` ("1.1") and the release's `date` ("2026-12-21") go into its header
// line.
std::string ManPage(std::string_view version, std::string_view date);

// `text` made safe as roff text: backslashes and hyphens escaped, a leading dot or quote kept
// from being read as a request.
std::string RoffText(std::string_view text);

}  // namespace qd
