// A shared class folder that someone else can write to: links planted under the names of the
// program's temporary files (or of a file it is about to make) must never lead a save outside
// the working folder. Each save still works, and leaves only the program's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd::test {
namespace {

namespace fs = std::filesystem;

const char* const kHeaderList = "<F10> <Right> <Right> <Enter> <Enter>";

struct HostileCase {
  const char* what;
  const char* link;     // planted in the working folder
  const char* link_to;  // where it leads, outside the working folder
  bool setup_first;     // the setup file made by an earlier run
  std::string keys;
  const char* saved;     // the file the keys save
  const char* expected;  // a text the saved file must hold
};

TEST(HostileFolder, NoSaveOrNewFileFollowsALinkOutOfTheWorkingFolder) {
  const HostileCase cases[] = {
      {"setup save", "TEMP.DAT", "../precious.txt", true, "<F10> <Enter> <Enter> 5 <Enter> y",
       "QUIZDRIL.DAT", "\"Add\",5,10,"},
      {"setup file made when missing", "TEMP.DAT", "../precious.txt", false, "<F10> <Enter>",
       "QUIZDRIL.DAT", "\"Color\",1\r\n"},
      {"setup file made past a link to nowhere", "QUIZDRIL.DAT", "../made-through-link.txt", false,
       "<F10> <Enter>", "QUIZDRIL.DAT", "\"Color\",1\r\n"},
      {"header file made when missing", "QUIZDRIL.HDR", "../made-through-link.txt", false,
       kHeaderList, "QUIZDRIL.HDR", "Blank header"},
      {"header save (a lower-case link)", "temp.hdr", "../precious.txt", false,
       std::string(kHeaderList) + " E abc <Enter>", "QUIZDRIL.HDR", "abcnk header"},
      {"printer install", "TEMP.PRN", "../precious.txt", false,
       "<F10> <Right> <Right> <Enter> <Down> <Down> <Enter> <Enter>", "QUIZDRIL.PRN",
       "Generic plain text"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir root;
    WriteFile("precious.txt", "precious");
    fs::create_directory("work");
    fs::current_path("work");
    if (c.setup_first) {
      ASSERT_EQ(RunBinary("--headless --keys '<F10> <Enter>'"), 0);
    }
    fs::create_symlink(c.link_to, c.link);

    ASSERT_EQ(RunBinary("--headless --keys '" + c.keys + "'"), 0);

    EXPECT_EQ(ReadFile("../precious.txt"), "precious") << "the save wrote through the link";
    EXPECT_FALSE(fs::exists("../made-through-link.txt")) << "a file was made through the link";
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(c.saved)));
    EXPECT_NE(ReadFile(c.saved).find(c.expected), std::string::npos) << ReadFile(c.saved);
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.starts_with("QUIZDRIL.") || name == ".quizdrill.lock") << "left: " << name;
    }
  }
}

}  // namespace
}  // namespace qd::test
