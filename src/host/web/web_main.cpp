// quizdrill in a browser page: the program on the browser host, its print jobs handed to the
// page. The page has made the program's folder the current one and filled it before main runs.
#include <string_view>

#include "host/start_up.h"
#include "host/web/printer_bridge.h"
#include "host/web/web_host.h"

int main(int argc, char** argv) {
  qd::Paper paper = qd::Paper::Letter;
  if (argc > 1 && std::string_view(argv[1]) == "--paper=a4") paper = qd::Paper::A4;
  qd::WebHost host;
  qd::RunProgramOn(host, qd::web::MakeWebPrinter(paper));
  return 0;
}
