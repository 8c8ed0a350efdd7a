// The first parallel printer: a byte stream handed to the host.
#pragma once

#include <string_view>

namespace qd {

class Host;

class Printer {
 public:
  explicit Printer(Host& host) : host_(host) {}

  // Sends `text` unchanged (control codes included), then CR LF unless `line_end` is false.
  // Returns 0 or the device-error number (24, 25, 27, 57, 68 ...) of the failure.
  int Print(std::string_view text, bool line_end = true);
  // Sends a form feed (character 12) without a line end.
  int FormFeed() { return Print("\f", false); }

 private:
  Host& host_;
};

}  // namespace qd
