// `--hub URL --class CODE` on the command line of the window and the headless mode.
#pragma once

#include <optional>
#include <string>

#include "host/options_table.h"
#include "host/sending/class_hub.h"

namespace qd {

struct HubChoice {
  std::string hub, code;  // as given; empty without the option
  std::optional<HubJoin> Join() const;
};

// Takes --hub or --class into `choice`; false when `given` is neither.
bool ApplyHubOption(const GivenOption& given, HubChoice& choice);

// "" or the usage message for one given without the other.
std::string HubChoiceProblem(const HubChoice& choice);

}  // namespace qd
