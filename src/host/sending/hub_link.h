// The program's side of the class hub's API (src/hub/): a JSON request to the hub and its
// answer, with short timeouts so that a hub that is down or a network that is gone costs
// seconds, never a hang. Only the sender's thread and the joining at start call it; the drill
// never waits for it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace qd {

struct HubAnswer {
  int status = 0;             // the HTTP status; 0 when the hub did not answer
  nlohmann::json body;        // the answer's JSON (null when it is not JSON)
  std::string Error() const;  // the hub's "error", or what kept it from answering
  std::string no_answer;      // why there was no answer ("connection refused")
};

class HubLink {
 public:
  // `hub` as the user gave it: "http://HOST:PORT" or "https://HOST" (a trailing / is allowed).
  explicit HubLink(std::string hub);

  // POST of `body` to `path` ("/api/join"), with the pupil's token when one is given.
  HubAnswer Post(const std::string& path, const std::string& body,
                 const std::string& token = "") const;

  // Whether `hub` is an address this link can call; "" or why not.
  static std::string Problem(const std::string& hub);

 private:
  std::string hub_;
};

}  // namespace qd
