#include "hub/request_facts.h"

#include <algorithm>
#include <cctype>

#include "hub/text_checks.h"

namespace qd::hub {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "host:port" of "scheme://host:port/...".
std::string Authority(const std::string& origin) {
  const std::size_t start = origin.find("://");
  if (start == std::string::npos) return {};
  const std::string rest = origin.substr(start + 3);
  return Lower(rest.substr(0, rest.find('/')));
}

}  // namespace

std::string ClientAddress(const httplib::Request& request, const std::string& trusted_proxy) {
  if (trusted_proxy.empty() || request.remote_addr != trusted_proxy ||
      !request.has_header("X-Forwarded-For")) {
    return request.remote_addr;
  }
  const std::string chain = request.get_header_value("X-Forwarded-For");
  const std::size_t comma = chain.rfind(',');
  const std::string last(Trimmed(comma == std::string::npos ? chain : chain.substr(comma + 1)));
  return last.empty() ? request.remote_addr : last;
}

bool OverTls(const httplib::Request& request, bool hub_tls, const std::string& trusted_proxy) {
  if (hub_tls) return true;
  return !trusted_proxy.empty() && request.remote_addr == trusted_proxy &&
         Lower(request.get_header_value("X-Forwarded-Proto")) == "https";
}

bool FromOwnOrigin(const httplib::Request& request) {
  if (request.has_header("Origin")) {
    const std::string authority = Authority(request.get_header_value("Origin"));
    return !authority.empty() && authority == Lower(request.get_header_value("Host"));
  }
  const std::string site = Lower(request.get_header_value("Sec-Fetch-Site"));
  return site != "cross-site" && site != "same-site";
}

std::optional<std::string> Cookie(const httplib::Request& request, const std::string& name) {
  const std::string header = request.get_header_value("Cookie");
  for (std::size_t at = 0; at < header.size();) {
    std::size_t end = header.find(';', at);
    if (end == std::string::npos) end = header.size();
    const std::string_view pair = Trimmed(std::string_view(header).substr(at, end - at));
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return std::string(pair.substr(equals + 1));
    }
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> BearerToken(const httplib::Request& request) {
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (header.size() <= kScheme.size() || Lower(header.substr(0, kScheme.size())) != "bearer ") {
    return std::nullopt;
  }
  return std::string(Trimmed(std::string_view(header).substr(kScheme.size())));
}

}  // namespace qd::hub
