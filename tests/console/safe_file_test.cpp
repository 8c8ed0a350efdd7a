#include "console/safe_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class SafeFileTest : public ::testing::Test {
 protected:
  ScopedTempDir dir;
};

TEST_F(SafeFileTest, CommitReplacesTheTargetWholeAndLeavesNoTemporaryFile) {
  WriteFile("job.pdf", "old");
  SafeFile file;
  ASSERT_EQ(file.Create("job.pdf"), 0);
  EXPECT_EQ(ReadFile("job.pdf"), "old") << "the target is untouched until the commit";
  ASSERT_EQ(file.Write("new "), 0);
  ASSERT_EQ(file.Write("content"), 0);
  ASSERT_EQ(file.Commit(), 0);
  EXPECT_EQ(ReadFile("job.pdf"), "new content");
  EXPECT_EQ(Entries("."), std::set<std::string>{"job.pdf"});
}

TEST_F(SafeFileTest, TemporaryFileSitsInTheTargetsFolderUnderANameOfItsOwn) {
  fs::create_directory("printouts");
  SafeFile first, second;
  ASSERT_EQ(first.Create("printouts/a.pdf"), 0);
  ASSERT_EQ(second.Create("printouts/a.pdf"), 0);
  EXPECT_NE(first.temp_path(), second.temp_path());
  EXPECT_EQ(fs::path(first.temp_path()).parent_path(), fs::path("printouts"));
  EXPECT_EQ(Entries("printouts").size(), 2u);
}

TEST_F(SafeFileTest, ALinkOfTheTargetsNameIsReplacedNotWrittenThrough) {
  WriteFile("precious.txt", "precious");
  fs::create_symlink("precious.txt", "TEMP.DAT");
  SafeFile file;
  ASSERT_EQ(file.Create("TEMP.DAT"), 0);
  ASSERT_EQ(file.Write("setup"), 0);
  ASSERT_EQ(file.Commit(), 0);
  EXPECT_EQ(ReadFile("precious.txt"), "precious");
  EXPECT_FALSE(fs::is_symlink("TEMP.DAT"));
  EXPECT_EQ(ReadFile("TEMP.DAT"), "setup");
}

TEST_F(SafeFileTest, AFileNotCommittedIsRemovedAndTheTargetKept) {
  WriteFile("QUIZDRIL.HDR", "headers");
  {
    SafeFile file;
    ASSERT_EQ(file.Create("QUIZDRIL.HDR"), 0);
    ASSERT_EQ(file.Write("half"), 0);
  }
  SafeFile discarded;
  ASSERT_EQ(discarded.Create("QUIZDRIL.HDR"), 0);
  discarded.Discard();
  EXPECT_FALSE(discarded.IsOpen());
  EXPECT_EQ(ReadFile("QUIZDRIL.HDR"), "headers");
  EXPECT_EQ(Entries("."), std::set<std::string>{"QUIZDRIL.HDR"});
}

TEST_F(SafeFileTest, FailuresAreReportedAndLeaveNothingBehind) {
  fs::create_directory("folder.pdf");
  SafeFile onto_folder;
  ASSERT_EQ(onto_folder.Create("folder.pdf"), 0);
  EXPECT_EQ(onto_folder.Commit(), EISDIR);
  EXPECT_EQ(Entries("."), std::set<std::string>{"folder.pdf"});

  SafeFile nowhere;
  EXPECT_EQ(nowhere.Create("missing/job.pdf"), ENOENT);
  EXPECT_EQ(nowhere.Write("x"), EBADF);
  EXPECT_EQ(nowhere.Commit(), EBADF);
}

// A write that the disk cannot hold must be reported, not lost: a file size limit stands in
// for the full disk (the write fails with EFBIG as it would with ENOSPC).
TEST_F(SafeFileTest, AWriteTheDiskCannotHoldIsReportedAndTheTargetKept) {
  WriteFile("job.pdf", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SafeFile file;
    if (file.Create("job.pdf") != 0) ::_exit(10);
    const int error = file.Write(std::string(8192, 'x'));
    ::_exit(error == EFBIG ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not created, 11: the failed write not reported";
  EXPECT_EQ(ReadFile("job.pdf"), "old");
}

}  // namespace
}  // namespace qd
