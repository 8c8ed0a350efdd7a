/*
 * Gathers --hub and --class into a HubChoice that can become a join request; an option given twice
 * keeps its last value.
 */
#include "host/sending/hub_options.h"

namespace qd {

std::optional<HubJoin> HubChoice::Join() const {
  if (hub.empty()) return std::nullopt;
  return HubJoin{hub, code};
}

bool ApplyHubOption(const GivenOption& given, HubChoice& choice) {
  if (given.row->name == "--hub") {
    choice.hub = given.value;
  } else if (given.row->name == "--class") {
    choice.code = given.value;
  } else {
    return false;
  }
  return true;
}

// An empty value counts as not given, so --hub "" with --class CODE gets the second message.
std::string HubChoiceProblem(const HubChoice& choice) {
  if (!choice.hub.empty() && choice.code.empty()) return "--hub URL needs --class CODE";
  if (choice.hub.empty() && !choice.code.empty()) return "--class CODE needs --hub URL";
  return {};
}

}  // namespace qd
