// The lock of the files in a folder, as another copy of the program would hold it: a flock of
// the lock file through a descriptor of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "console/device_errors.h"
#include "console/disk.h"
#include "setup/setup_editor.h"
#include "setup/setup_file.h"
#include "support/drill_fixture.h"
#include "support/fake_host.h"
#include "support/fault_sweep.h"
#include "support/headless_session.h"
#include "support/temp_dir.h"

namespace qd {
namespace {

using namespace std::chrono_literals;

// The lock as another copy of the program holds it, until Release or destruction.
class OtherCopy {
 public:
  OtherCopy() : fd_(::open(Disk::kLockFileName, O_RDONLY | O_CREAT, 0644)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~OtherCopy() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class DiskLockTest : public ::testing::Test {
 protected:
  test::ScopedTempDir dir;
  test::FakeHost host;
  Disk disk{host};
};

TEST_F(DiskLockTest, WaitsForAnotherCopyAndGivesUpWith71AfterItsPatience) {
  disk.lock_patience = 200ms;
  OtherCopy other;
  DiskLock lock;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(disk.Lock(lock), device_error::kDiskNotReady);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  other.Release();
  EXPECT_EQ(disk.Lock(lock), 0) << "free again once the other copy is done";
}

TEST_F(DiskLockTest, IsHeldUntilTheLastNestedLockIsReleased) {
  DiskLock outer, inner;
  ASSERT_EQ(disk.Lock(outer), 0);
  ASSERT_EQ(disk.Lock(inner), 0) << "a save inside a save does not wait for itself";
  inner.Release();
  const int probe = ::open(Disk::kLockFileName, O_RDONLY);
  EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "still held by the outer lock";
  outer.Release();
  EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
  ::close(probe);
}

TEST_F(DiskLockTest, ALockFileThatIsNoFileIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo(Disk::kLockFileName, 0644), 0);
  DiskLock lock;
  EXPECT_EQ(disk.Lock(lock), 0) << "the folder is not locked, and nothing hangs";
}

// The setup editor saving the Add line's Sets as 5 while another copy holds the lock.
bool SaveWhileLocked(test::HeadlessSession& s, std::chrono::milliseconds patience) {
  s.console().disk.lock_patience = patience;
  s.WriteFile("QUIZDRIL.DAT", std::string(DefaultSetupFileBytes()));
  return s.Run([](Context& ctx) {
    ctx.screen().SetMode(ScreenMode::Text);
    SetupEditor(ctx);
  });
}

TEST(DiskLockSave, ASaveWaitsForTheOtherCopysSaveAndThenSaves) {
  test::HeadlessSession s("<Enter> 5 <Enter> y <Esc>");
  OtherCopy other;
  std::thread done_soon([&] {
    std::this_thread::sleep_for(300ms);
    other.Release();
  });
  EXPECT_TRUE(SaveWhileLocked(s, 10s));
  done_soon.join();
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT").substr(0, 12), "\"Add\",5,10,3");
}

TEST(DiskLockSave, ASaveTheOtherCopyNeverLetsGoOfShowsDiskNotReadyAndEscKeepsTheFile) {
  test::HeadlessSession s("<Enter> 5 <Enter> y <text busy.txt> <Esc> <Esc>");
  OtherCopy other;
  EXPECT_TRUE(SaveWhileLocked(s, 100ms));
  const test::ExpectedErrorScreen expected =
      test::ExpectedScreen(ErrorProfile::SetupText, device_error::kDiskNotReady);
  EXPECT_EQ(test::DumpRow(s, "busy.txt", expected.row), expected.text);
  EXPECT_EQ(s.ReadFile("QUIZDRIL.DAT"), DefaultSetupFileBytes());
}

}  // namespace
}  // namespace qd
