// `quizdrill-hub serve`: the API and the browser build over HTTP (or HTTPS), until SIGINT or
// SIGTERM.
#pragma once

#include <ostream>
#include <string>

#include "hub/store.h"

namespace qd::hub {

struct ServeSettings {
  std::string listen = "127.0.0.1";
  int port = 8080;       // 0: any free port (the one taken is said on start)
  std::string web_dir;   // the browser build; empty: none is served
  std::string tls_cert;  // both or neither: HTTPS
  std::string tls_key;
  std::string trusted_proxy;
};

// Serves until a SIGINT or SIGTERM. The first line on `out` is "serving on URL" once the port
// is open; then, for a hub on every address, the URLs a pupil can type. The exit status.
int Serve(Store& store, const ServeSettings& settings, std::ostream& out, std::ostream& err);

// Where the browser build is: DIR/share/quizdrill/web for a hub installed in DIR/bin, or the
// build tree's build/web beside build/CONFIG/quizdrill-hub; empty when neither exists.
std::string FindWebFolder(const std::string& program_path);

}  // namespace qd::hub
