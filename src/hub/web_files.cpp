/*
 * Turns a request path into a file under a folder and sends its bytes through httplib, preferring
 * a copy compressed ahead. The handler asks FindWebFile, which cleans the path with InsidePath,
 * fixes the content type and then tries the encodings in table order with Accepts. FileBytes reads
 * the chosen file whole for each request. The folder is all that requests share.
 */
#include "hub/web_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace qd::hub {
namespace {

namespace fs = std::filesystem;

// The types of the browser build's files (those of web/serve.mjs, which the browser tests use).
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".json", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".ico", "image/x-icon"},
    {".ttf", "font/ttf"},
    {".pdf", "application/pdf"},
    {".txt", "text/plain; charset=utf-8"},
}};

// The encodings of the copies compressed ahead, best first, with their files' suffixes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kEncodings{{
    {"br", ".br"},
    {"gzip", ".gz"},
}};

std::string_view TypeOfFile(const fs::path& file) {
  // The comparison is case-sensitive and sees only the last suffix: "a.HTML" and "app.js.br" both
  // fall through to the general binary type.
  const std::string extension = file.extension().string();
  for (const auto& [suffix, type] : kTypes) {
    if (suffix == extension) return type;
  }
  return "application/octet-stream";
}

std::string_view EncodingToken(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator form of std::equal also compares lengths, so "br" does not match "brx". The
  // casts are needed because std::tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Whether the parameters after an encoding's name (";q=0.5") refuse it: a weight of zero.
bool RefusedByWeight(std::string_view parameters) {
  while (!parameters.empty()) {
    // `parameters` starts with ";" on every pass, so the search for the next one begins at 1. For
    // ";a=1;q=0" the first pass takes "a=1" and leaves ";q=0" for the second.
    const std::size_t end = std::min(parameters.find(';', 1), parameters.size());
    std::string_view parameter = EncodingToken(parameters.substr(1, end - 1));
    parameters.remove_prefix(end);
    if (parameter.size() < 2 || !SameIgnoringCase(parameter.substr(0, 2), "q=")) continue;
    parameter.remove_prefix(2);
    // Any character other than "0" and "." makes the weight non-zero: "0.001" is no refusal, and
    // neither is an empty weight.
    return !parameter.empty() &&
           parameter.find_first_not_of("0.") == std::string_view::npos;  // "0", "0.0", "0.000"
  }
  return false;
}

// The request's path as a path inside the folder: nothing when a part of it is "..", or it
// holds a NUL or a backslash. A path ending in "/" is that folder's index.html.
std::optional<fs::path> InsidePath(std::string_view request_path) {
  if (request_path.empty() || request_path.front() != '/') return std::nullopt;
  // The length 2 is given because the literal begins with a NUL; measured as a C string it would
  // be empty and match nothing.
  if (request_path.find_first_of(std::string_view("\0\\", 2)) != std::string_view::npos) {
    return std::nullopt;
  }
  fs::path inside;
  std::string_view rest = request_path.substr(1);
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('/'), rest.size());
    const std::string_view part = rest.substr(0, end);
    // The path is refused at any "..", even where it would stay inside, as in "/a/../b"; a name
    // such as "..a" is an ordinary part.
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") inside /= std::string(part);
    // The last part has no slash after it, so end + 1 would pass the end, and removing more than
    // the view holds is undefined.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (request_path.back() == '/') inside /= "index.html";
  // A path such as "/." has no part left to name a file.
  if (inside.empty()) return std::nullopt;
  return inside;
}

bool IsRegularFile(const fs::path& path) {
  // With an error code, a failed lookup simply counts as no regular file instead of throwing out
  // of the handler.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::shared_ptr<const std::string> FileBytes(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  // This test must precede the allocation: on failure fs::file_size returns the largest possible
  // value.
  if (error || !in) return nullptr;
  auto bytes = std::make_shared<std::string>(size, '\0');
  // A read that ends before `size` bytes fails as well, so a file that shrank meanwhile gives
  // null, not a body padded with NULs.
  if (!in.read(bytes->data(), static_cast<std::streamsize>(size))) return nullptr;
  return bytes;
}

}  // namespace

bool Accepts(std::string_view accept_encoding, std::string_view encoding) {
  while (!accept_encoding.empty()) {
    const std::size_t end = std::min(accept_encoding.find(','), accept_encoding.size());
    const std::string_view entry = accept_encoding.substr(0, end);
    accept_encoding.remove_prefix(std::min(end + 1, accept_encoding.size()));
    const std::size_t parameters = std::min(entry.find(';'), entry.size());
    // The first entry naming the encoding decides. In "gzip;q=0, br" gzip is refused by its own
    // weight, while br has no parameters and is taken.
    if (SameIgnoringCase(EncodingToken(entry.substr(0, parameters)), encoding)) {
      return !RefusedByWeight(entry.substr(parameters));
    }
  }
  return false;
}

std::optional<WebFile> FindWebFile(const std::string& folder, std::string_view request_path,
                                   std::string_view accept_encoding, bool whole) {
  const std::optional<fs::path> inside = InsidePath(request_path);
  if (!inside) return std::nullopt;
  const fs::path file = fs::path(folder) / *inside;
  if (!IsRegularFile(file)) return std::nullopt;
  // The type is taken before `path` may change to a copy, whose suffix would hide the real type.
  WebFile found{file.string(), std::string(TypeOfFile(file)), {}};
  if (!whole) return found;
  for (const auto& [encoding, suffix] : kEncodings) {
    if (!Accepts(accept_encoding, encoding)) continue;
    // The suffix is added to the whole name: "app.js" becomes "app.js.br". If that copy is missing
    // the next encoding is tried, and after the last one the plain file stands.
    const std::string copy = found.path + std::string(suffix);
    if (!IsRegularFile(copy)) continue;
    found.path = copy;
    found.encoding = encoding;
    break;
  }
  return found;
}

void ServeWebFiles(httplib::Server& server, std::string folder) {
  server.Get(".*", [folder = std::move(folder)](const httplib::Request& request,
                                                httplib::Response& response) {
    const std::optional<WebFile> file = FindWebFile(
        folder, request.path, request.get_header_value("Accept-Encoding"), request.ranges.empty());
    // Whichever file is found, the answer depends on the client's encodings.
    response.set_header("Vary", "Accept-Encoding");
    std::shared_ptr<const std::string> bytes;
    if (file) bytes = FileBytes(file->path);
    if (!bytes) {
      // A file that was found but could not be read is a 500; a path with no file is a 404.
      response.status = file ? 500 : 404;
      return;
    }
    if (!file->encoding.empty()) response.set_header("Content-Encoding", file->encoding);
    if (bytes->empty()) {
      response.set_content(std::string(), file->type);
      return;
    }
    // Sent by a provider of known length, which the library sends as it is: a body it would
    // compress again for a client that takes brotli or gzip.
    response.set_content_provider(
        bytes->size(), file->type,
        [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          // The lambda holds its own shared pointer, which keeps the bytes alive after the handler
          // has returned. The library chooses offset and length, so the same provider serves whole
          // files and ranges.
          return sink.write(bytes->data() + offset, length);
        });
  });
}

}  // namespace qd::hub
