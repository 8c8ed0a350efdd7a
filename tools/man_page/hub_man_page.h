// The manual page quizdrill-hub(8) in roff, made from the hub's tables of commands and options
// (hub/hub_options.h) that `quizdrill-hub --help` prints too.
#pragma once

#include <string>
#include <string_view>

namespace qd {

std::string HubManPage(std::string_view version);

}  // namespace qd
