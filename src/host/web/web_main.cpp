// quizdrill in a browser page: the program on the browser host, its print jobs handed to the
// page. The page has made the program's folder the current one and filled it before main runs.
#include <optional>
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
  qd::RunProgramOn(host, qd::web::MakeWebPrinter(paper));
  return 0;
}
