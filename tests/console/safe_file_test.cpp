/*
 * Runs SafeFile against real files in a temporary folder. Create opens a temporary file beside the
 * target, Write fills it, and then Commit replaces the target or CommitAsNew takes a name that is
 * still free; a file that is never placed has to vanish. The calls return 0 or an errno value, and
 * listings of the folder show whether anything was left behind. Tests that lower a process limit
 * or end on a signal do so in a forked child, so that the test program itself survives.
 */
#include "console/safe_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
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

// Gives bare names in a set, so the order in which the folder is read does not matter and a
// forgotten temporary file shows up as an extra name.
std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class SafeFileTest : public ::testing::Test {
 protected:
  // The tests use relative names such as "job.pdf" and list ".", so this folder has to be the
  // current one for as long as a test runs.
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
  // Two files open for the same target must not share a temporary name, or each would write into
  // the other's content.
  EXPECT_NE(first.temp_path(), second.temp_path());
  // The target's own folder keeps both names on one file system, which a rename or a hard link
  // requires.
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
    // This file goes out of scope without a commit, so its destructor has to clean up; the next
    // one takes the explicit way through Discard.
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
  // Create succeeds because it only needs a name beside the folder, so the clash appears at the
  // commit. The listing is taken while onto_folder still exists, which means the failed Commit
  // itself has to remove the temporary file, not the destructor.
  EXPECT_EQ(onto_folder.Commit(), EISDIR);
  EXPECT_EQ(Entries("."), std::set<std::string>{"folder.pdf"});

  SafeFile nowhere;
  EXPECT_EQ(nowhere.Create("missing/job.pdf"), ENOENT);
  EXPECT_EQ(nowhere.Write("x"), EBADF);
  EXPECT_EQ(nowhere.Commit(), EBADF);
}

TEST_F(SafeFileTest, CommitAsNewLeavesATakenNameAloneAndKeepsTheFileForTheNextName) {
  WriteFile("job.pdf", "another copy's printout");
  SafeFile file;
  ASSERT_EQ(file.Create("job.pdf"), 0);
  ASSERT_EQ(file.Write("mine"), 0);
  // Unlike the failed Commit onto a folder, EEXIST leaves the file ready for another try, so a
  // caller can go through names until one is free without writing the content again.
  EXPECT_EQ(file.CommitAsNew("job.pdf"), EEXIST);
  EXPECT_EQ(ReadFile("job.pdf"), "another copy's printout");
  ASSERT_FALSE(file.temp_path().empty());
  EXPECT_EQ(ReadFile(file.temp_path()), "mine") << "the temporary file is kept for the next name";

  ASSERT_EQ(file.CommitAsNew("job (2).pdf"), 0);
  EXPECT_EQ(file.target_path(), "job (2).pdf");
  EXPECT_EQ(ReadFile("job (2).pdf"), "mine");
  EXPECT_EQ(ReadFile("job.pdf"), "another copy's printout");
  EXPECT_EQ((Entries(".")), (std::set<std::string>{"job.pdf", "job (2).pdf"}));
}

TEST_F(SafeFileTest, AFileGivenUpAfterTakenNamesLeavesNothingBehind) {
  WriteFile("job.pdf", "taken");
  {
    SafeFile file;
    ASSERT_EQ(file.Create("job.pdf"), 0);
    ASSERT_EQ(file.Write("mine"), 0);
    ASSERT_EQ(file.Sync(), 0);
    EXPECT_EQ(file.CommitAsNew("job.pdf"), EEXIST);
  }
  EXPECT_EQ(Entries("."), std::set<std::string>{"job.pdf"});
  EXPECT_EQ(ReadFile("job.pdf"), "taken");
}

// A link of the wanted name counts as taken, whether or not it leads anywhere: it is neither
// replaced nor written through (a dangling one would otherwise make the file it names).
TEST_F(SafeFileTest, CommitAsNewNeitherReplacesNorFollowsALinkOfTheName) {
  struct Case {
    const char* what;
    const char* link_to;
  };
  for (const Case& c : {Case{"a link to a file", "precious.txt"},
                        Case{"a link to nothing", "made-through-the-link.txt"},
                        Case{"a link to a folder", "folder"}}) {
    ScopedTempDir case_dir;
    WriteFile("precious.txt", "precious");
    fs::create_directory("folder");
    fs::create_symlink(c.link_to, "job.pdf");
    // Taken after the link is made and before Create. Comparing with it at the end shows both that
    // the temporary file is gone and that nothing was made through the dangling link.
    const std::set<std::string> before = Entries(".");
    SafeFile file;
    ASSERT_EQ(file.Create("job.pdf"), 0) << c.what;
    ASSERT_EQ(file.Write("new"), 0) << c.what;
    EXPECT_EQ(file.CommitAsNew("job.pdf"), EEXIST) << c.what;
    file.Discard();
    EXPECT_TRUE(fs::is_symlink("job.pdf")) << c.what;
    EXPECT_EQ(fs::read_symlink("job.pdf"), c.link_to) << c.what;
    EXPECT_EQ(ReadFile("precious.txt"), "precious") << c.what;
    EXPECT_TRUE(fs::is_empty("folder")) << c.what;
    EXPECT_EQ(Entries("."), before) << c.what;
  }
}

TEST_F(SafeFileTest, TheFileUnderItsNewNameIsWhole) {
  fs::create_directory("printouts");
  std::string content;
  for (int i = 0; content.size() < 300 * 1024; ++i) content += std::to_string(i) + "\n";
  SafeFile file;
  ASSERT_EQ(file.Create("printouts/sheet.pdf"), 0);
  for (std::string_view rest = content; !rest.empty();) {
    // substr stops at the end of the data, so the last piece is shorter: a little over 300 KiB in
    // pieces of 7777 bytes takes 40 writes.
    const std::string_view piece = rest.substr(0, 7777);
    rest.remove_prefix(piece.size());
    ASSERT_EQ(file.Write(piece), 0);
  }
  ASSERT_EQ(file.CommitAsNew("printouts/sheet (2).pdf"), 0);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadFile("printouts/sheet (2).pdf"), content);
  EXPECT_EQ(Entries("printouts"), std::set<std::string>{"sheet (2).pdf"});
  EXPECT_EQ(file.CommitAsNew("printouts/sheet (3).pdf"), EBADF) << "a file is placed once";
}

// A write that the disk cannot hold must be reported, not lost: a file size limit stands in
// for the full disk (the write fails with EFBIG as it would with ENOSPC).
TEST_F(SafeFileTest, AWriteTheDiskCannotHoldIsReportedAndTheTargetKept) {
  WriteFile("job.pdf", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Only when it is
    // ignored does the write return EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SafeFile file;
    // _exit skips destructors and exit handlers, so the child cannot tear down the folder that the
    // parent still checks.
    if (file.Create("job.pdf") != 0) ::_exit(10);
    // Twice the limit: the system may accept the first 4096 bytes as a short write, so Write has
    // to go on with the rest to meet the error.
    const int error = file.Write(std::string(8192, 'x'));
    ::_exit(error == EFBIG ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not created, 11: the failed write not reported";
  EXPECT_EQ(ReadFile("job.pdf"), "old");
}

// The status of a child that runs `body` in the test's folder and then ends however it ends.
int ChildStatus(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // A body that simply returns ends the child with status 0, so bodies use other codes to say
    // where they stopped.
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(SafeFileTest, AStopSignalRemovesTheTemporaryFilesHeldAndEndsTheProgramAsTheSignalDoes) {
  for (int stop : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(stop);
    ScopedTempDir fresh;
    WriteFile("QUIZDRIL.HDR", "old headers");
    const int status = ChildStatus([stop] {
      RemoveTemporaryFilesOnSignals();
      SafeFile placed, headers, printout;
      // This file is already placed when the signal comes and must survive it, while the two
      // uncommitted ones must go. A failed assertion in the child would not reach the parent, so
      // codes 10 to 12 tell which step failed.
      if (placed.Create("placed.pdf") != 0 || placed.Commit() != 0) ::_exit(10);
      if (headers.Create("QUIZDRIL.HDR") != 0 || headers.Write("half") != 0) ::_exit(11);
      if (printout.Create("set.pdf") != 0 || printout.Write("%PDF-") != 0) ::_exit(12);
      ::raise(stop);
    });
    // WIFSIGNALED is true only if the signal itself ended the child; a handler that cleaned up and
    // then called exit would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop) << "status " << status;
    EXPECT_EQ(Entries("."), (std::set<std::string>{"QUIZDRIL.HDR", "placed.pdf"}));
    EXPECT_EQ(ReadFile("QUIZDRIL.HDR"), "old headers");
  }
}

TEST_F(SafeFileTest, ASignalIgnoredAtTheStartStaysIgnored) {
  const int status = ChildStatus([] {
    ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    // Must leave an ignored signal as it is. If it installed its handler here, the raise would end
    // the child before it reached exit code 7.
    RemoveTemporaryFilesOnSignals();
    ::raise(SIGHUP);
    ::_exit(7);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "status " << status;
}

}  // namespace
}  // namespace qd
