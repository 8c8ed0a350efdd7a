// quizdrill in a browser page: the program on the browser host, its print jobs handed to the
// page, its results in RESULTS.CSV (and, on a page of the class hub, in OUTBOX.TXT first, which
// the page sends). The page has made the program's folder the current one and filled it before
// main runs, and passes what it knows as arguments: --paper=a4|letter, --pupil=NAME (the name
// the pupil gave the page), --outbox (the page was served by a class hub).
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/outbox.h"
#include "host/start_up.h"
#include "host/web/printer_bridge.h"
#include "host/web/web_host.h"

namespace {

struct PageArgs {
  std::optional<qd::Paper> paper;  // none: the paper the printer codes choose, else Letter
  qd::PupilName pupil;
  bool outbox = false;
};

PageArgs ParsePageArgs(int argc, char** argv) {
  PageArgs args;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--paper=a4") args.paper = qd::Paper::A4;
    if (arg == "--paper=letter") args.paper = qd::Paper::Letter;
    if (arg == "--outbox") args.outbox = true;
    if (arg.starts_with("--pupil=")) {
      // A name the program cannot keep is left out, as if none was given.
      if (!qd::ParsePupilName(std::string(arg.substr(8)), args.pupil).empty()) args.pupil = {};
    }
  }
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  const PageArgs args = ParsePageArgs(argc, argv);
  qd::WebHost host;
  qd::FrontEndPorts ports;
  ports.printer = qd::web::MakeWebPrinter(args.paper);
  // Every finished set and drill goes to RESULTS.CSV of the page's folder, which the page keeps
  // as it keeps every file the program writes; a failure shows in the browser's console.
  ports.results = qd::ResultsToFile(args.pupil, [](const std::string& failure) {
    std::fprintf(stderr, "quizdrill: %s\n", failure.c_str());
  });
  if (args.outbox) {
    ports.results.rows.insert(ports.results.rows.begin(), std::make_unique<qd::OutboxFile>());
  }
  qd::RunProgramOn(host, std::move(ports));
  return 0;
}
