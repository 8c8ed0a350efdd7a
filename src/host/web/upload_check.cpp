// The page's question before it takes a file the user brought in: would the program use it?
// The page has put the file at `path` outside the program's folder; the answer is "" or why not.
#include <emscripten/emscripten.h>

#include <fstream>
#include <string>

#include "host/file_check.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* qd_upload_refusal(const char* path, const char* name) {
  static std::string reason;
  std::ifstream in(path, std::ios::binary);
  // One byte past the limit is enough to refuse a file for its size.
  std::string bytes(qd::kMaxProgramFileBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  reason = in || in.eof() ? qd::WhyFileIsRefused(name, bytes) : "it could not be read";
  return reason.c_str();
}
