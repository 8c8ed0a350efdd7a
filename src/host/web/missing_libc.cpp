// What this emscripten's C library declares but does not have.
// <cstddef> before sys/random.h, which uses size_t without declaring it here.
// clang-format off
#include <algorithm>
#include <cstddef>

#include <sys/random.h>
#include <unistd.h>
// clang-format on

// getrandom (the safe file's temporary names) from getentropy, which takes 256 bytes at a time.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  for (size_t done = 0; done < length;) {
    const size_t part = std::min<size_t>(256, length - done);
    if (getentropy(bytes + done, part) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += part;
  }
  return static_cast<ssize_t>(length);
}
