/*
 * Keeps the class account as a JSON file in the working folder. Reading accepts only an object
 * with the right kind, hub and code, and tells a missing file, which is normal, from one that
 * cannot be used. Writing goes to a file beside the real one that is then renamed over it, so a
 * reader finds either the old account or the whole new one.
 */
#include "host/sending/hub_account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qd {
namespace {

using nlohmann::json;

constexpr const char* kKind = "QUIZ DRILL hub account 1";

// write may take only part of the bytes or be interrupted by a signal, so it is repeated from
// where it stopped until all are out.
bool WriteAllTo(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Kind, hub and code are required; a missing class, list or token map just leaves that field
// empty.
std::optional<HubAccount> AccountOf(const json& value) {
  if (!value.is_object() || value.value("kind", json()) != kKind) return std::nullopt;
  HubAccount account;
  if (!value.value("hub", json()).is_string() || !value.value("code", json()).is_string()) {
    return std::nullopt;
  }
  account.hub = value["hub"];
  account.code = value["code"];
  if (value.value("class", json()).is_string()) account.class_name = value["class"];
  const json pupils = value.value("pupils", json::array());
  for (const json& pupil : pupils) {
    if (pupil.is_string()) account.pupils.push_back(pupil);
  }
  // A named copy, because items() only refers to the object and would outlive a temporary.
  const json tokens = value.value("tokens", json::object());
  for (const auto& [pupil, token] : tokens.items()) {
    if (token.is_string()) account.tokens[pupil] = token;
  }
  return account;
}

}  // namespace

std::optional<HubAccount> ReadHubAccount(std::string& problem, const std::string& path) {
  problem.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (errno != ENOENT) problem = "cannot read " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // With exceptions off, text that is not JSON gives a discarded value, which AccountOf turns down
  // as no object.
  std::optional<HubAccount> account = AccountOf(json::parse(text.str(), nullptr, false));
  if (!account) problem = path + " is not a file of this program; it was left as it is";
  return account;
}

std::string WriteHubAccount(const HubAccount& a, const std::string& path) {
  const json value = {{"kind", kKind},         {"hub", a.hub},       {"code", a.code},
                      {"class", a.class_name}, {"pupils", a.pupils}, {"tokens", a.tokens}};
  // Bytes that are not UTF-8 are replaced; by default dump would throw on them.
  const std::string bytes = value.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  const std::string partial = path + ".new";
  const int fd =
      ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  // The mode given to open counts only for a new file, so fchmod also covers a leftover partial
  // one. The sync comes before the rename so that the final name does not get unwritten data.
  const bool written = WriteAllTo(fd, bytes) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  // Saved at once, since close may change errno.
  const int error = errno;
  ::close(fd);
  if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return "cannot write " + path + ": " + std::strerror(written ? errno : error);
  }
  return {};
}

}  // namespace qd
