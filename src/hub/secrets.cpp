#include "hub/secrets.h"

#include <sodium.h>

#include <array>
#include <condition_variable>
#include <mutex>

namespace qd::hub {
namespace {

// Argon2id at 19 MiB and two passes: the cost the usual guidance asks of a login, kept small
// enough that two at once stay well inside the hub's memory.
constexpr unsigned long long kHashPasses = 2;
constexpr std::size_t kHashMemoryBytes = 19u * 1024u * 1024u;
constexpr int kHashesAtOnce = 2;

// Lets at most kHashesAtOnce Argon2id computations run at a time.
class HashGate {
 public:
  void Enter() {
    std::unique_lock lock(mutex_);
    free_.wait(lock, [this] { return running_ < kHashesAtOnce; });
    ++running_;
  }
  void Leave() {
    {
      std::lock_guard lock(mutex_);
      --running_;
    }
    free_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable free_;
  int running_ = 0;
};

HashGate& Gate() {
  static HashGate gate;
  return gate;
}

struct GatePass {
  GatePass() { Gate().Enter(); }
  ~GatePass() { Gate().Leave(); }
  GatePass(const GatePass&) = delete;
  GatePass& operator=(const GatePass&) = delete;
};

const std::string& DummyHash() {
  static const std::string hash = HashPassword("a password nobody has");
  return hash;
}

}  // namespace

bool StartSecrets() { return sodium_init() >= 0; }

std::string HashPassword(std::string_view password) {
  std::array<char, crypto_pwhash_STRBYTES> out{};
  GatePass pass;
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), kHashPasses,
                        kHashMemoryBytes) != 0) {
    throw std::bad_alloc();
  }
  return out.data();
}

bool PasswordMatches(std::string_view hash, std::string_view password) {
  const std::string stored(hash);
  GatePass pass;
  return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

void CheckAgainstNobody(std::string_view password) { PasswordMatches(DummyHash(), password); }

std::string NewToken() {
  std::array<unsigned char, 32> bits{};
  randombytes_buf(bits.data(), bits.size());
  std::array<char, sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)> text{};
  sodium_bin2base64(text.data(), text.size(), bits.data(), bits.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bits.data(), bits.size());
  return text.data();
}

std::string TokenHash(std::string_view token) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size());
  std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
  return hex.data();
}

std::string NewJoinCode() {
  std::string code;
  for (std::size_t i = 0; i < kJoinCodeLength; ++i) {
    code += kJoinCodeAlphabet[randombytes_uniform(static_cast<uint32_t>(kJoinCodeAlphabet.size()))];
  }
  return code;
}

}  // namespace qd::hub
