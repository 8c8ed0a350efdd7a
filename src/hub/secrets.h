// Passwords, tokens and join codes, all through libsodium. A password is kept only as its
// Argon2id hash; a session or pupil token only as its SHA-256, so a copy of the database lets
// nobody in.
#pragma once

#include <string>
#include <string_view>

namespace qd::hub {

// Calls sodium_init once; false when libsodium cannot start (no random source).
bool StartSecrets();

// The Argon2id hash of `password` in libsodium's string form ("$argon2id$v=19$m=...").
// At most two are computed at once, so that a burst of logins cannot take the hub's memory.
std::string HashPassword(std::string_view password);

// Whether `password` matches `hash`. A missing teacher is checked against a dummy hash, so a
// wrong name takes as long as a wrong password.
bool PasswordMatches(std::string_view hash, std::string_view password);
void CheckAgainstNobody(std::string_view password);

// 256 random bits as 43 characters of URL-safe base64: a session or pupil token.
std::string NewToken();

// What the store keeps of a token: its SHA-256 as 64 hex digits.
std::string TokenHash(std::string_view token);

// A class's join code: 6 characters of an alphabet without look-alikes (no 0/O, no 1/I/L).
std::string NewJoinCode();
inline constexpr std::string_view kJoinCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t kJoinCodeLength = 6;

}  // namespace qd::hub
