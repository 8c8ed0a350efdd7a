// The browser build's files, served by the hub as they are on disk: a file that web/compress.mjs
// compressed ahead (NAME.br and NAME.gz beside NAME) goes out as that copy to a client that takes
// its encoding, any other file as it is. Nothing is compressed while a client waits.
#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

namespace qd::hub {

// What the browser build serves for a path: the file (and copy) and how it goes out.
struct WebFile {
  std::string path;      // the file whose bytes are sent
  std::string type;      // the Content-Type of the file asked for
  std::string encoding;  // "br", "gzip", or empty: the bytes as they are
};

// The file under `folder` that answers `request_path` ("/" and "/teacher/" are their
// index.html) for a client whose Accept-Encoding is `accept_encoding`; nothing for a path that
// climbs out of the folder or names no regular file. `whole` is false when the client asked for
// a range: ranges are of the file itself, never of a copy.
std::optional<WebFile> FindWebFile(const std::string& folder, std::string_view request_path,
                                   std::string_view accept_encoding, bool whole = true);

// Whether an Accept-Encoding header takes `encoding` (named, not refused with q=0).
bool Accepts(std::string_view accept_encoding, std::string_view encoding);

// Serves the files of `folder` to GET and HEAD of every path the routes put on `server` before
// this do not take; a path with no file is left to the server's 404.
void ServeWebFiles(httplib::Server& server, std::string folder);

}  // namespace qd::hub
