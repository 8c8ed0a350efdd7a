// The headless key-script parser: any text is parsed or refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  qd::KeyScript script =
      qd::ParseKeyScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!script.ok() && script.error.empty()) __builtin_trap();
  return 0;
}
