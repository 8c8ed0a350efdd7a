// What the fuzz targets share: a private working directory, and running one screen routine of
// the program on the headless host over a file made of the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qd {
struct Context;
}

namespace qd::fuzz {

// Makes a fresh temporary directory the current directory, once per process, and empties it
// before every call.
void FreshWorkingDirectory();

// Writes `bytes` to `name` in the current directory.
void PutFile(std::string_view name, std::string_view bytes);

// Runs `routine` on a fresh headless host, console and context with the key `script`, until it
// returns or the script is used up. A routine that neither returns nor waits for a key would hang
// here, which is what the fuzzer's time-out reports.
void RunScreen(std::string_view script, const std::function<void(Context&)>& routine);

// Splits the fuzzer's input at the first NUL byte: a key script in front, file bytes after. A
// short fixed script is used when there is no NUL.
struct ScriptAndFile {
  std::string script;
  std::string file;
};
ScriptAndFile SplitInput(const uint8_t* data, std::size_t size, std::string_view default_script);

}  // namespace qd::fuzz
