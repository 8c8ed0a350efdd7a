// The disk in a folder that others can write to, or that a careless hand filled: links, stale
// temporary files, FIFOs, devices and overlong lines in place of the program's files.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "console/device_errors.h"
#include "console/disk.h"
#include "support/fake_host.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

namespace fs = std::filesystem;
using test::FakeHost;
using test::ReadFile;
using test::ScopedTempDir;
using test::WriteFile;

// Runs `body` in a child process that is killed after `seconds`; its exit code, or -1 when it
// had to be killed (it hung), or -2 when it died otherwise.
int RunInChild(const std::function<int()>& body, unsigned seconds = 5) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(seconds);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -2;
  if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? -1 : -2;
  return WEXITSTATUS(status);
}

class HostileFilesTest : public ::testing::Test {
 protected:
  HostileFilesTest() {
    fs::create_directory("work");
    fs::current_path("work");
    WriteFile("../precious.txt", "precious");
  }

  ScopedTempDir dir;
  FakeHost host;
  Disk disk{host};
};

struct LinkCase {
  const char* name;
  FileMode mode;
  const char* link_to;  // relative to the working folder
};

// A link of one of the program's names, to a file of the user's or to where a file could be
// made, must never lead a write (or a creation) outside the working folder.
TEST_F(HostileFilesTest, NoWriteOrCreationFollowsALink) {
  const LinkCase cases[] = {
      {"TEMP.DAT", FileMode::Output, "../precious.txt"},
      {"temp.hdr", FileMode::Output, "../precious.txt"},
      {"TEMP.PRN", FileMode::Output, "../made-through-link"},
      {"QUIZDRIL.HDR", FileMode::Append, "../made-through-link"},
      {"QUIZDRIL.PRC", FileMode::Records70, "../made-through-link"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_symlink(c.link_to, c.name);
    DiskFile file;
    ASSERT_EQ(disk.Open(c.name, c.mode, file), 0);
    if (c.mode == FileMode::Records70) {
      EXPECT_EQ(file.WriteRecord(1, "codes"), 0);
    } else {
      EXPECT_EQ(file.Write("new"), 0);
    }
    ASSERT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadFile("../precious.txt"), "precious");
    EXPECT_FALSE(fs::exists("../made-through-link"));
    EXPECT_FALSE(fs::is_symlink(c.name)) << "the link is replaced by the program's own file";
    fs::remove(c.name);
  }
}

TEST_F(HostileFilesTest, AnOutputFileTakesItsNameOnlyWhenClosed) {
  WriteFile("TEMP.HDR", "left by a crash");
  DiskFile file;
  ASSERT_EQ(disk.Open("TEMP.HDR", FileMode::Output, file), 0);
  ASSERT_EQ(file.Write("half"), 0);
  EXPECT_EQ(ReadFile("TEMP.HDR"), "left by a crash");
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadFile("TEMP.HDR"), "half\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1)
      << "no temporary file is left beside it";
  {
    DiskFile dropped;
    ASSERT_EQ(disk.Open("TEMP.HDR", FileMode::Output, dropped), 0);
    ASSERT_EQ(dropped.Write("never closed"), 0);
  }
  EXPECT_EQ(ReadFile("TEMP.HDR"), "half\r\n") << "a file never closed replaces nothing";
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

TEST_F(HostileFilesTest, AStaleTemporaryFileOfAnyKindDoesNotStopTheNextSave) {
  fs::create_symlink("gone/TEMP.DAT", "TEMP.DAT");  // a link into a folder since removed
  ASSERT_EQ(::mkfifo("TEMP.PRN", 0644), 0);         // a FIFO nobody reads
  for (const char* name : {"TEMP.DAT", "TEMP.PRN"}) {
    SCOPED_TRACE(name);
    const int result = RunInChild([&] {
      DiskFile file;
      if (disk.Open(name, FileMode::Output, file) != 0) return 10;
      if (file.Write("saved") != 0 || file.Close() != 0) return 11;
      return ReadFile(name) == "saved\r\n" ? 0 : 12;
    });
    EXPECT_EQ(result, 0) << "-1: hung; 10: open failed; 11: write or close failed";
  }
}

// A FIFO, a device or a socket where a file of the program belongs is refused at once with the
// device error 68 (DEVICE UNAVAILABLE), in every mode; none of them may make the open wait.
TEST_F(HostileFilesTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("QUIZDRIL.DAT", 0644), 0);
  fs::create_symlink("/dev/zero", "QUIZDRIL.HLP");
  fs::create_symlink("/dev/null", "QUIZDRIL.PRC");
  ASSERT_EQ(::mkfifo("QUIZDRIL.HDR", 0644), 0);
  const std::pair<const char*, FileMode> cases[] = {
      {"QUIZDRIL.DAT", FileMode::Input},  {"QUIZDRIL.DAT", FileMode::Append},
      {"QUIZDRIL.HLP", FileMode::Input},  {"QUIZDRIL.PRC", FileMode::Records70},
      {"QUIZDRIL.HDR", FileMode::Append}, {"QUIZDRIL.HDR", FileMode::Input},
  };
  for (const auto& [name, mode] : cases) {
    SCOPED_TRACE(name);
    const int result = RunInChild([&, name = name, mode = mode] {
      DiskFile file;
      return disk.Open(name, mode, file);
    });
    EXPECT_EQ(result, device_error::kDeviceUnavailable) << "-1: the open hung";
  }
  EXPECT_TRUE(fs::is_fifo("QUIZDRIL.HDR")) << "a special file is left as it is";
  EXPECT_TRUE(fs::is_symlink("QUIZDRIL.PRC"));
}

TEST_F(HostileFilesTest, AnOverlongLineOrValueIsCutAndTheNextOneStillRead) {
  const std::string huge(kMaxFileBytes / 4, 'x');  // far past a line, within a file's limit
  WriteFile("QUIZDRIL.HDR", huge + "\r\nnext line\r\n");
  WriteFile("QUIZDRIL.DAT", "\"" + huge + "\"," + huge + ",7\r\n");
  DiskFile headers, setup;
  ASSERT_EQ(disk.Open("QUIZDRIL.HDR", FileMode::Input, headers), 0);
  ASSERT_EQ(disk.Open("QUIZDRIL.DAT", FileMode::Input, setup), 0);
  std::string line, name, number;
  long seven = 0;
  ASSERT_EQ(headers.ReadLine(line), 0);
  EXPECT_EQ(line, std::string(kMaxLineLength, 'x'));
  ASSERT_EQ(headers.ReadLine(line), 0);
  EXPECT_EQ(line, "next line");
  ASSERT_EQ(setup.ReadValue(name), 0);
  ASSERT_EQ(setup.ReadValue(number), 0);
  ASSERT_EQ(setup.ReadValue(seven), 0);
  EXPECT_EQ(name.size(), kMaxLineLength);
  EXPECT_EQ(number.size(), kMaxLineLength);
  EXPECT_EQ(seven, 7);
}

// A write the disk cannot hold shows at the write (61), not as a success; a file size limit
// stands in for the full disk.
TEST_F(HostileFilesTest, AFullDiskShowsAtTheWriteAndKeepsTheOldFile) {
  WriteFile("TEMP.DAT", "old");
  const int result = RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    DiskFile file;
    if (disk.Open("TEMP.DAT", FileMode::Output, file) != 0) return 10;
    return file.Write(std::string(4096, 'x'));
  });
  EXPECT_EQ(result, device_error::kDiskFull);
  EXPECT_EQ(ReadFile("TEMP.DAT"), "old");
}

}  // namespace
}  // namespace qd
