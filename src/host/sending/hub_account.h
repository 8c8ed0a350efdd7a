// The working folder's link to a class hub, QUIZDRIL.HUB: made by `quizdrill --hub URL --class
// CODE`, then read at every start. It holds the hub's address, the class code, the class list
// as the hub last gave it (for the name question when the hub does not answer) and a token per
// pupil who has joined. Only the user may read it: a token lets anyone post as that pupil.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qd {

inline constexpr const char* kHubAccountFile = "QUIZDRIL.HUB";

struct HubAccount {
  std::string hub;                            // "http://192.168.1.5:8080"
  std::string code;                           // the class's join code, as the teacher gave it
  std::string class_name;                     // "4B", once the hub said it
  std::vector<std::string> pupils;            // the class list; empty: the pupil types a name
  std::map<std::string, std::string> tokens;  // pupil -> token
};

// The folder's account; nothing when there is no such file. `problem` tells a file that cannot
// be read or is not the program's.
std::optional<HubAccount> ReadHubAccount(std::string& problem,
                                         const std::string& path = kHubAccountFile);

// Writes the account whole (a temporary file synced and renamed into place), readable by the
// user only. "" or what went wrong.
std::string WriteHubAccount(const HubAccount& account, const std::string& path = kHubAccountFile);

}  // namespace qd
