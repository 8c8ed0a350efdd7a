// A shared class folder that someone else can write to: links planted under the names of the
// program's temporary files (or of a file it is about to make) must never lead a save outside
// the working folder. Each save still works, and leaves only the program's own files and the
// link, which is not the program's to remove.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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
      if (name == c.link && name != c.saved) {  // not the program's: left as the user made it
        EXPECT_TRUE(fs::is_symlink(name) && fs::read_symlink(name) == c.link_to) << name;
        continue;
      }
      EXPECT_TRUE(name.starts_with("QUIZDRIL.") || name == ".quizdrill.lock") << "left: " << name;
    }
  }
}

const char* const kHeaderSave = "<F10> <Right> <Right> <Enter> <Enter> E abc <Enter>";
const char* const kPrinterInstall = "<F10> <Right> <Right> <Enter> <Down> <Down> <Enter> <Enter>";

TEST(UsersOwnFiles, FilesUnderTheNamesOfTheOldTemporaryFilesAreNeverTouched) {
  struct Case {
    const char* what;
    const char* users_file;
    bool setup_first;
    const char* keys;
    const char* saved;
  };
  const Case cases[] = {
      {"Setup opened without a setup file", "TEMP.DAT", false, "<F10> <Enter>", "QUIZDRIL.DAT"},
      {"a setup line saved", "temp.dat", true, "<F10> <Enter> <Enter> 5 <Enter> y", "QUIZDRIL.DAT"},
      {"a header saved", "Temp.Hdr", false, kHeaderSave, "QUIZDRIL.HDR"},
      {"a printer installed", "temp.prn", false, kPrinterInstall, "QUIZDRIL.PRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    if (c.setup_first) {
      ASSERT_EQ(RunBinary("--headless --keys '<F10> <Enter>'"), 0);
    }
    WriteFile(c.users_file, "notes");

    ASSERT_EQ(RunBinary(std::string("--headless --keys '") + c.keys + "'"), 0);

    EXPECT_EQ(ReadFile(c.users_file), "notes");
    EXPECT_TRUE(fs::is_regular_file(c.saved)) << "the work was not done";
  }
}

TEST(HugeFiles, AreRefusedAtOnceAsAFileThatCannotBeReadAndTheirSizeIsSaid) {
  struct Case {
    const char* file;
    const char* keys;  // the screen that reads it
  };
  const Case cases[] = {
      {"QUIZDRIL.DAT", "<F10> <Enter>"},
      {"QUIZDRIL.HDR", "<F10> <Right> <Right> <Enter> <Enter>"},
      {"QUIZDRIL.PDB", "<F10> <Right> <Right> <Enter> <Down> <Down> <Enter>"},
      {"QUIZDRIL.PRN", "<F10> <Right> <Right> <Enter> <Down> <Enter>"},
      {"QUIZDRIL.HLP", "<F10> <Right> <Right> <Right> <Enter>"},
  };
  const std::string size = "2147483648 bytes";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ScopedTempDir dir;
    WriteFile(c.file, "");
    fs::resize_file(c.file, 2147483648);  // sparse: 2 GB of nothing on the disk
    std::string err;

    ASSERT_EQ(RunBinary(std::string("--headless --keys '") + c.keys + " <text t.txt>'", &err), 0);

    EXPECT_NE(ReadFile("t.txt").find(" DISK MEDIA ERROR "), std::string::npos) << ReadFile("t.txt");
    EXPECT_NE(err.find(std::string(c.file) + " is " + size), std::string::npos) << err;
  }
  ScopedTempDir dir;
  WriteFile("QUIZDRIL.DAT", "");
  fs::resize_file("QUIZDRIL.DAT", 2147483648);
  std::string err;
  EXPECT_EQ(RunBinary("--worksheets add --folder .", &err), 1);
  EXPECT_NE(err.find("QUIZDRIL.DAT is " + size), std::string::npos) << "a class set: " << err;
}

// Runs the program as a pupil who may write the folder but not the files a teacher locked: as
// root (who may write any file), a copy of the program in the folder (the build tree may be
// closed to others) runs as the user nobody and the files stay root's; as anyone else the files
// are made read-only.
int RunAsPupil(const std::string& keys) {
  std::string program = QD_BINARY;
  std::string who;
  if (::geteuid() == 0) {
    fs::copy_file(program, "pupils-quizdrill", fs::copy_options::overwrite_existing);
    program = (fs::current_path() / "pupils-quizdrill").string();
    who = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  const std::string command =
      who + "'" + program + "' --headless --keys '" + keys + " <text pupil.txt>' 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Lock(const char* name) {
  if (::geteuid() != 0) fs::permissions(name, fs::perms::owner_read | fs::perms::group_read);
}

TEST(LockedFiles, ASaveOverAFileThePupilMayNotWriteFailsAsOnAWriteProtectedDisk) {
  struct Case {
    const char* what;
    const char* keys_before;  // run by the teacher, making the file
    const char* keys;         // run by the pupil
    const char* locked;
  };
  const Case cases[] = {
      {"the setup", "<F10> <Enter>", "<F10> <Enter> <Enter> 5 <Enter> y", "QUIZDRIL.DAT"},
      {"the headers", kHeaderSave, kHeaderSave, "QUIZDRIL.HDR"},
      {"the installed printer", kPrinterInstall, kPrinterInstall, "QUIZDRIL.PRN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    ASSERT_EQ(RunBinary(std::string("--headless --keys '") + c.keys_before + "'"), 0);
    fs::permissions(".", fs::perms::all);  // the pupil may write the folder
    Lock(c.locked);
    const std::string before = ReadFile(c.locked);
    struct stat locked {};
    ASSERT_EQ(::stat(c.locked, &locked), 0);

    ASSERT_EQ(RunAsPupil(c.keys), 0);

    EXPECT_NE(ReadFile("pupil.txt").find(" DISK PROTECTED "), std::string::npos)
        << ReadFile("pupil.txt");
    struct stat after {};
    ASSERT_EQ(::stat(c.locked, &after), 0);
    EXPECT_EQ(after.st_ino, locked.st_ino) << "the locked file was replaced";
    EXPECT_EQ(after.st_mode, locked.st_mode);
    EXPECT_EQ(after.st_uid, locked.st_uid);
    EXPECT_EQ(ReadFile(c.locked), before);
  }
}

}  // namespace
}  // namespace qd::test
