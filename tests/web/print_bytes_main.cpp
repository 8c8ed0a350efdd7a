// quizdrill_print_bytes BYTES_FILE OUT_DIR [letter|a4]
// Feeds one printer byte stream, as one job, to both printers of the program: the desktop's PDF
// printer (OUT_DIR/printouts/quizdrill-0001.pdf) and the browser's printer bridge
// (OUT_DIR/layout.json, the layout its page draws). The browser tests compare the two PDFs.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "host/printout/pdf_printer.h"
#include "host/web/printer_bridge.h"

int main(int argc, char** argv) {
  using namespace qd;
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: quizdrill_print_bytes BYTES_FILE OUT_DIR [letter|a4]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PrinterOptions paper;
  if (!in || (argc == 4 && !ParsePaper(argv[3], paper))) {
    std::cerr << "quizdrill_print_bytes: cannot read " << argv[1] << " or a bad paper\n";
    return 2;
  }
  if (::chdir(argv[2]) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  printout::PdfPrinterOptions desktop_options;
  desktop_options.paper = paper.paper;
  desktop_options.system_paper_for_tests = Paper::Letter;  // the browser's paper without codes
  auto desktop = printout::MakePdfPrinter(desktop_options);
  bool layout_written = false;
  auto browser = web::MakeWebPrinter(paper.paper, [&](const web::PrintJob& job) {
    std::ofstream("layout.json", std::ios::binary) << job.layout_json;
    layout_written = true;
    return true;
  });
  if (desktop->Write(bytes) != 0 || browser->Write(bytes) != 0) {
    std::cerr << "quizdrill_print_bytes: a printer refused the bytes\n";
    return 1;
  }
  desktop->Finish();
  browser->Finish();
  // The desktop names a printout for what it holds; the tests look for it under one fixed name.
  for (const auto& entry : std::filesystem::directory_iterator("printouts")) {
    if (entry.path().extension() == ".pdf") {
      std::filesystem::rename(entry.path(), "printouts/quizdrill-0001.pdf");
      break;
    }
  }
  return layout_written ? 0 : 1;
}
