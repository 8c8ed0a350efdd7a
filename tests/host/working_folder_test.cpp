// The folder the program works in: the shipped files copied in without touching the user's own,
// the folder made and entered, an unwritable one told at start, and the real binary run in a
// folder of its own.
#include "host/working_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "host/shipped/shipped_files.h"
#include "support/file_bytes.h"
#include "support/headless_session.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

const fs::file_time_type kInstalled = fs::file_time_type::clock::now() - std::chrono::hours(24);

// A shipped folder with both files, installed a day ago.
void Ship(const fs::path& shipped) {
  fs::create_directories(shipped);
  WriteFile(shipped / "QUIZDRIL.HLP", "installed help");
  WriteFile(shipped / "QUIZDRIL.PDB", "installed printers");
  for (const char* name : {"QUIZDRIL.HLP", "QUIZDRIL.PDB"}) {
    fs::last_write_time(shipped / name, kInstalled);
  }
}

struct CopyCase {
  const char* name;
  const char* present;             // the folder's QUIZDRIL.HLP before, or nullptr
  std::chrono::hours present_age;  // how long before the installed one it was written
  const char* expected;
};

TEST(WorkingFolder, ShippedFilesAreCopiedWhenMissingOrOlderAndNeverOverANewerOne) {
  const CopyCase cases[] = {
      {"missing", nullptr, {}, "installed help"},
      {"older than the installed one", "old help", std::chrono::hours(1), "installed help"},
      {"as old as the installed one", "same help", std::chrono::hours(0), "same help"},
      {"newer: the user's own", "my help", std::chrono::hours(-1), "my help"},
  };
  for (const CopyCase& c : cases) {
    test::ScopedTempDir dir;
    Ship("shipped");
    fs::create_directory("folder");
    WriteFile("folder/QUIZDRIL.DAT", "the user's setup");
    if (c.present) {
      WriteFile("folder/QUIZDRIL.HLP", c.present);
      fs::last_write_time("folder/QUIZDRIL.HLP", kInstalled - c.present_age);
    }
    EXPECT_TRUE(CopyShippedFiles("shipped", "folder").empty()) << c.name;
    EXPECT_EQ(ReadFile("folder/QUIZDRIL.HLP"), c.expected) << c.name;
    EXPECT_EQ(ReadFile("folder/QUIZDRIL.PDB"), "installed printers") << c.name;
    EXPECT_EQ(ReadFile("folder/QUIZDRIL.DAT"), "the user's setup") << c.name;
    EXPECT_EQ(fs::last_write_time("folder/QUIZDRIL.PDB"), kInstalled)
        << c.name << ": a copy keeps the installed time, so it is not copied again";
    EXPECT_EQ(std::distance(fs::directory_iterator("folder"), fs::directory_iterator()), 3)
        << c.name << ": the two shipped files and the setup, no copy left half-way";
  }
}

TEST(WorkingFolder, AFailedCopyLeavesTheOldFileAndSaysWhy) {
  test::ScopedTempDir dir;
  Ship("shipped");
  // The copy cannot be written: its name is taken by a folder.
  fs::create_directories("folder/QUIZDRIL.PDB." + std::to_string(::getpid()) + ".part/in-the-way");
  WriteFile("folder/QUIZDRIL.PDB", "old printers");
  fs::last_write_time("folder/QUIZDRIL.PDB", kInstalled - std::chrono::hours(1));
  std::vector<std::string> failures = CopyShippedFiles("shipped", "folder");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("QUIZDRIL.PDB"), std::string::npos) << failures[0];
  EXPECT_EQ(ReadFile("folder/QUIZDRIL.PDB"), "old printers");
  EXPECT_EQ(ReadFile("folder/QUIZDRIL.HLP"), "installed help");
}

TEST(WorkingFolder, ACopyNeverWritesThroughALinkPlantedUnderItsName) {
  test::ScopedTempDir dir;
  Ship("shipped");
  WriteFile("precious.txt", "the user's own file");
  fs::create_directories("folder");
  fs::create_symlink("../precious.txt",
                     "folder/QUIZDRIL.PDB." + std::to_string(::getpid()) + ".part");
  CopyShippedFiles("shipped", "folder");
  EXPECT_EQ(ReadFile("precious.txt"), "the user's own file");
  EXPECT_EQ(ReadFile("folder/QUIZDRIL.HLP"), "installed help");
}

TEST(WorkingFolder, AGivenFolderIsMadeEnteredAndFilled) {
  test::ScopedTempDir dir;
  Ship("shipped");
  const fs::path shipped = fs::absolute("shipped");
  FolderStart start = EnterWorkingFolder({FolderChoice::Kind::Given, "class 3/week 1"}, shipped);
  const fs::path entered = fs::current_path();
  fs::current_path(dir.path());
  ASSERT_TRUE(start.ok()) << start.fatal;
  EXPECT_TRUE(start.warnings.empty()) << start.warnings[0];
  EXPECT_EQ(entered, dir.path() / "class 3/week 1");
  EXPECT_EQ(start.folder, entered);
  EXPECT_EQ(ReadFile("class 3/week 1/QUIZDRIL.HLP"), "installed help");
}

TEST(WorkingFolder, AFolderThatCannotBeMadeStopsTheStartNamingIt) {
  test::ScopedTempDir dir;
  WriteFile("taken", "a file, not a folder");
  FolderStart start = EnterWorkingFolder({FolderChoice::Kind::Given, "taken/class"}, {});
  EXPECT_EQ(fs::current_path(), dir.path()) << "the folder is left as it was";
  ASSERT_FALSE(start.ok());
  EXPECT_NE(start.fatal.find("taken/class"), std::string::npos) << start.fatal;
  EXPECT_NE(start.fatal.find("--folder DIR"), std::string::npos) << start.fatal;
}

TEST(WorkingFolder, SomethingInTheWayOfTheFolderIsSaidAsWhatItIs) {
  struct Case {
    const char* folder;
    const char* said;
  };
  const Case cases[] = {
      {"dangling", "it is a link to \"gone/class\", which does not exist"},
      {"taken", "it is a file, not a folder"},
  };
  test::ScopedTempDir dir;
  fs::create_symlink("gone/class", "dangling");
  WriteFile("taken", "a file, not a folder");
  for (const Case& c : cases) {
    const FolderStart start = EnterWorkingFolder({FolderChoice::Kind::Given, c.folder}, {});
    ASSERT_FALSE(start.ok()) << c.folder;
    EXPECT_NE(start.fatal.find(c.said), std::string::npos) << start.fatal;
    EXPECT_EQ(fs::current_path(), dir.path());
  }
}

TEST(WorkingFolder, WithoutShippedFilesTheStartSaysWhatWillNotWork) {
  test::ScopedTempDir dir;
  FolderStart start = EnterWorkingFolder({}, {});
  ASSERT_TRUE(start.ok());
  EXPECT_TRUE(start.warnings.empty());
  EXPECT_NE(start.shipped_missing.find("FILE NOT FOUND"), std::string::npos);
  WriteFile("QUIZDRIL.HLP", "a help file of the user's");
  WriteFile("QUIZDRIL.PDB", "a printer list of the user's");
  EXPECT_EQ(EnterWorkingFolder({}, {}).shipped_missing, "") << "nothing is missing";
}

TEST(WorkingFolder, AnUnwritableFolderIsNamedWithWhatToDo) {
  test::ScopedTempDir dir;
  fs::create_directory("locked");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
  std::string message = UnwritableFolderMessage(dir.path() / "locked");
  fs::permissions("locked", fs::perms::owner_all);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes any folder";
  EXPECT_NE(message.find((dir.path() / "locked").string()), std::string::npos) << message;
  EXPECT_NE(message.find("--folder DIR"), std::string::npos) << message;
  EXPECT_TRUE(UnwritableFolderMessage(dir.path()).empty());
}

TEST(WorkingFolder, TheUserFolderIsQuizDrillInTheHomeFolder) {
  const char* home = std::getenv("HOME");
  std::string kept = home ? home : "";
  ::setenv("HOME", "/home/teacher", 1);
  EXPECT_EQ(UserFolder(), fs::path("/home/teacher/QuizDrill"));
  ::unsetenv("HOME");
  EXPECT_EQ(UserFolder().filename(), "QuizDrill") << "from the user database";
  if (home) ::setenv("HOME", kept.c_str(), 1);
}

TEST(ShippedFiles, AreFoundUnderTheInstallPrefixOrBesideAProgramInABuildTree) {
  test::ScopedTempDir dir;
  Ship("usr/share/quizdrill");
  Ship("build/data");
  EXPECT_EQ(ShippedFolderFor(dir.path() / "usr/bin/quizdrill"), dir.path() / "usr/share/quizdrill");
  EXPECT_EQ(ShippedFolderFor(dir.path() / "build/quizdrill"), dir.path() / "build/data");
  EXPECT_EQ(ShippedFolderFor(dir.path() / "elsewhere/bin/quizdrill"), fs::path());
}

// The real binary: its dumps land where it was started, its files in the folder it works in.
TEST(QuizdrillBinary, WorksInTheFolderGivenAndWritesTheDumpsWhereItWasStarted) {
  test::ScopedTempDir dir;
  std::string err;
  // The help viewer's index, from the menu bar's Help entry.
  ASSERT_EQ(test::RunBinary("--headless --folder class --keys '<F10> <Right> <Right> <Right> "
                            "<Enter>' --text help.txt",
                            &err),
            0)
      << err;
  EXPECT_TRUE(fs::exists("class/QUIZDRIL.HLP")) << "copied from beside the program";
  EXPECT_TRUE(fs::exists("class/QUIZDRIL.PDB"));
  EXPECT_NE(ReadFile("help.txt").find("Help Index"), std::string::npos) << ReadFile("help.txt");
  EXPECT_EQ(err, "");
}

// HOME pointed at `home` for as long as it lives.
class ScopedHome {
 public:
  explicit ScopedHome(const fs::path& home) {
    if (const char* was = std::getenv("HOME")) was_ = was;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() {
    if (was_) {
      ::setenv("HOME", was_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

 private:
  std::optional<std::string> was_;
};

// A teacher's terminal: a class set typed in any folder is made in ~/QuizDrill, with the setup
// kept there, and names its PDF by its full path; --folder and --out stay relative to the folder
// the command is typed in; the headless mode keeps to that folder.
TEST(QuizdrillBinary, AClassSetWorksInQuizDrillUnlessTheCommandLineSaysOtherwise) {
  test::ScopedTempDir dir;
  const fs::path here = fs::current_path();
  const fs::path user = here / "home/QuizDrill";
  fs::create_directories("home");
  ScopedHome home(here / "home");
  struct Case {
    std::string args;
    fs::path pdf_folder;  // where the PDF must be
    fs::path setup;       // the QUIZDRIL.DAT the run works with
  };
  const Case cases[] = {
      {"--worksheets add --sheets 2", user / "printouts", user / "QUIZDRIL.DAT"},
      {"--worksheets add --folder .", here / "printouts", here / "QUIZDRIL.DAT"},
      {"--worksheets add --folder 'class 3'", here / "class 3/printouts",
       here / "class 3/QUIZDRIL.DAT"},
      {"--worksheets add --out set.pdf", here, user / "QUIZDRIL.DAT"},
      {"--headless --printer pdf --keys '<F10> <Right> <Enter> A <Enter> P P'", here / "printouts",
       here / "QUIZDRIL.DAT"},
  };
  for (const Case& c : cases) {
    for (const fs::path& old :
         {user, here / "printouts", here / "class 3", here / "set.pdf", here / "QUIZDRIL.DAT"}) {
      fs::remove_all(old);
    }
    std::string err;
    ASSERT_EQ(test::RunBinary(c.args + " >stdout.txt", &err), 0) << c.args << ": " << err;
    std::string printed = ReadFile("stdout.txt");
    ASSERT_TRUE(printed.ends_with(".pdf\n")) << c.args << ": " << printed;
    const fs::path pdf = printed.substr(0, printed.size() - 1);
    EXPECT_TRUE(pdf.is_absolute()) << c.args << ": " << printed;
    EXPECT_EQ(pdf.parent_path(), c.pdf_folder) << c.args;
    EXPECT_TRUE(fs::is_regular_file(pdf)) << c.args << ": " << pdf;
    EXPECT_TRUE(fs::exists(c.setup)) << c.args << ": the setup is not " << c.setup;
    if (c.setup.parent_path() == user) {
      EXPECT_FALSE(fs::exists(here / "QUIZDRIL.DAT") || fs::exists(here / "printouts"))
          << c.args << ": files left in the folder the command was typed in";
    }
  }
}

}  // namespace
}  // namespace qd
