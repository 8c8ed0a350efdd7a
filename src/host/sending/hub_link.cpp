/*
 * Sends one JSON request to the hub and turns whatever happens into a HubAnswer. Each Post makes
 * its own client, so no connection is shared between calls. A transport failure leaves status at 0
 * with the reason in no_answer, and callers tell it from a real reply by that status.
 */
#include "host/sending/hub_link.h"

#include <httplib.h>

namespace qd {
namespace {

constexpr time_t kConnectSeconds = 3;
constexpr time_t kAnswerSeconds = 15;

std::string WithoutTrailingSlash(std::string hub) {
  while (!hub.empty() && hub.back() == '/') hub.pop_back();
  return hub;
}

}  // namespace

std::string HubAnswer::Error() const {
  if (status == 0) return no_answer;
  if (body.is_object() && body.value("error", nlohmann::json()).is_string()) return body["error"];
  return "the hub answered " + std::to_string(status);
}

HubLink::HubLink(std::string hub) : hub_(WithoutTrailingSlash(std::move(hub))) {}

std::string HubLink::Problem(const std::string& hub) {
  const bool http = hub.starts_with("http://"), https = hub.starts_with("https://");
  if (!http && !https) return "the hub's address starts with http:// or https://";
  const size_t host_from = http ? 7 : 8;
  if (hub.size() <= host_from || hub[host_from] == '/') return "the hub's address names no host";
  if (WithoutTrailingSlash(hub).find('/', host_from) != std::string::npos) {
    return "the hub's address is a host and port only, such as http://192.168.1.5:8080";
  }
  return {};
}

HubAnswer HubLink::Post(const std::string& path, const std::string& body,
                        const std::string& token) const {
  HubAnswer answer;
  httplib::Client client(hub_);
  client.set_connection_timeout(kConnectSeconds, 0);
  client.set_read_timeout(kAnswerSeconds, 0);
  client.set_write_timeout(kAnswerSeconds, 0);
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
  const httplib::Result result = client.Post(path, headers, body, "application/json");
  if (!result) {
    answer.no_answer = "the hub does not answer (" + httplib::to_string(result.error()) + ")";
    return answer;
  }
  answer.status = result->status;
  answer.body = nlohmann::json::parse(result->body, nullptr, false);
  // A reply that is not JSON is stored as null, so Error falls back to the status, as in "the hub
  // answered 502".
  if (answer.body.is_discarded()) answer.body = nullptr;
  return answer;
}

}  // namespace qd
