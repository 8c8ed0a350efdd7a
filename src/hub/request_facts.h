// What the API reads from a request besides its body: the client's address (through a trusted
// reverse proxy), whether it came from the hub's own pages, its session cookie, its bearer token.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>

namespace qd::hub {

inline constexpr const char* kSessionCookie = "qd_session";

// The client's address: the request's peer, or, when the peer is `trusted_proxy`, the last
// address the proxy put into X-Forwarded-For.
std::string ClientAddress(const httplib::Request& request, const std::string& trusted_proxy);

// Whether the request was made over TLS: the hub's own, or the trusted proxy's
// (X-Forwarded-Proto: https).
bool OverTls(const httplib::Request& request, bool hub_tls, const std::string& trusted_proxy);

// False when the browser says the request comes from a page of another origin: an Origin header
// whose host differs from the Host the request was sent to (or "null"), or
// Sec-Fetch-Site: cross-site / same-site. A request without either (a program, curl) is not
// a browser's cross-site request.
bool FromOwnOrigin(const httplib::Request& request);

// The value of cookie `name`, or nothing.
std::optional<std::string> Cookie(const httplib::Request& request, const std::string& name);

// The token of "Authorization: Bearer TOKEN", or nothing.
std::optional<std::string> BearerToken(const httplib::Request& request);

}  // namespace qd::hub
