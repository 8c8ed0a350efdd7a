// The file validators the fault sweep relies on: a whole file passes, a file cut short or out
// of shape is named as such.
#include "support/stored_files.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/setup_file.h"

namespace qd::test {
namespace {

std::string Lines(int count, const std::string& line) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += line + "\r\n";
  return bytes;
}

TEST(StoredFiles, EachValidatorTellsAWholeFileFromABrokenOne) {
  const std::string setup(DefaultSetupFileBytes());
  const std::string header_line(70, 'h');
  struct Case {
    const char* what;
    FileValidator valid;
    std::string bytes;
    bool whole;
  };
  const Case cases[] = {
      {"the default setup file", SetupFileFault, setup, true},
      {"a setup file without its colour line", SetupFileFault,
       setup.substr(0, setup.rfind("\"Color\"")), false},
      {"a setup file cut inside its last line", SetupFileFault, setup.substr(0, setup.size() - 3),
       false},
      {"a setup line with a number missing", SetupFileFault,
       "\"Add\",10,10,3,5,1,0,1234,0,9,0,9\r\n" + setup.substr(setup.find("\r\n") + 2), false},
      {"a setup line with a word for a number", SetupFileFault,
       "\"Add\",10,10,3,5,1,0,x,0,9,0,9,100\r\n" + setup.substr(setup.find("\r\n") + 2), false},
      {"30 headers of 70 characters", HeaderFileFault, Lines(30, header_line), true},
      {"29 headers", HeaderFileFault, Lines(29, header_line), false},
      {"a header of 69 characters", HeaderFileFault,
       Lines(29, header_line) + std::string(69, 'h') + "\r\n", false},
      {"an empty header file", HeaderFileFault, "", false},
      {"a printer with two code lines", InstalledPrinterFault, "Alpha\r\nBold,27,69\r\nX,1\r\n",
       true},
      {"no printer installed (empty)", InstalledPrinterFault, "", true},
      {"a printer with 13 code lines", InstalledPrinterFault, "Alpha\r\n" + Lines(13, "C,1"),
       false},
      {"a printer file cut inside a line", InstalledPrinterFault, "Alpha\r\nBold,27", false},
  };
  for (const Case& c : cases) {
    const std::string fault = c.valid(c.bytes);
    if (c.whole) {
      EXPECT_EQ(fault, "") << c.what << " should pass";
    } else {
      EXPECT_NE(fault, "") << c.what << " should be found broken";
    }
  }
}

}  // namespace
}  // namespace qd::test
