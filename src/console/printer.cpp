/*
 * Forwards text and job boundaries to the host; only text is first checked for an injected fault.
 */
#include "console/printer.h"

#include <string>

#include "console/host.h"

namespace qd {

int Printer::Print(std::string_view text, bool line_end) {
  if (int fault = host_.InjectedFault(Device::Printer)) return fault;
  if (!line_end) return host_.PrinterWrite(text);
  // Joined into one host call, so one result covers text and line end.
  std::string line(text);
  line += "\r\n";
  return host_.PrinterWrite(line);
}

void Printer::BeginJob() { host_.PrinterJobBegins(); }

int Printer::EndJob(const PrintJob& job) { return host_.PrinterJobEnds(job); }

}  // namespace qd
