// What the printing module keeps between calls for the whole run.
#pragma once

#include <cstdint>
#include <string>

namespace qd {

struct PrintingState {
  int16_t sheet_number = 0;  // SheetNumber of the last worksheet run, 100..999
  std::string run_header;    // the header text of the last worksheet run ("" for the blank one)
};

}  // namespace qd
