// quizdrill in a browser page: the program on the browser host, its print jobs handed to the
// page, its results in RESULTS.CSV. The page has made the program's folder the current one and
// filled it before main runs.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/start_up.h"
#include "host/web/printer_bridge.h"
#include "host/web/web_host.h"

int main(int argc, char** argv) {
  // The page's ?paper= (none: the paper the printer codes choose, else Letter).
  std::optional<qd::Paper> paper;
  if (argc > 1 && std::string_view(argv[1]) == "--paper=a4") paper = qd::Paper::A4;
  if (argc > 1 && std::string_view(argv[1]) == "--paper=letter") paper = qd::Paper::Letter;
  qd::WebHost host;
  qd::FrontEndPorts ports;
  ports.printer = qd::web::MakeWebPrinter(paper);
  // Every finished set and drill goes to RESULTS.CSV of the page's folder, which the page keeps
  // as it keeps every file the program writes; a failure shows in the browser's console.
  ports.results = qd::ResultsToFile({}, [](const std::string& failure) {
    std::fprintf(stderr, "quizdrill: %s\n", failure.c_str());
  });
  qd::RunProgramOn(host, std::move(ports));
  return 0;
}
