/*
 * Runs Disk and DiskFile against real files in a temporary directory and checks both the device
 * error number each call returns and the raw bytes left on disk. A test usually seeds files with
 * WriteFile, opens one through the fixture's Disk into a DiskFile, reads or writes it, closes it
 * and looks at the result with ReadFile or the filesystem library. File names are relative, so the
 * tests depend on the current directory being the temporary one. The FakeHost handed to Disk is
 * the shared state: it injects faults, counts disk operations and collects messages about refused
 * files. Close comes before the check of an Output file's bytes, because the name gets its new
 * content at that point. Two plain tests need no files and check how errno values become device
 * error numbers.
 */
#include "console/disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include "console/device_errors.h"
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

class DiskTest : public ::testing::Test {
 protected:
  // Opens `name` and fails the test at once when that does not work.
  void OpenOrFail(std::string_view name, FileMode mode, DiskFile& file) {
    // ASSERT_EQ leaves through a bare return, so this helper must stay void and hands the open
    // file back through the reference parameter.
    ASSERT_EQ(disk.Open(name, mode, file), 0) << "opening " << name;
  }
  // Returns the values up to the first read that gives a nonzero number, so a read error ends the
  // list just as the end of the file does. EXPECT_EQ is used because an ASSERT does not compile in
  // a function that returns a value.
  std::vector<std::string> ReadAllValues(std::string_view name) {
    DiskFile file;
    EXPECT_EQ(disk.Open(name, FileMode::Input, file), 0);
    std::vector<std::string> values;
    std::string value;
    while (file.ReadValue(value) == 0) values.push_back(value);
    return values;
  }

  ScopedTempDir dir;
  FakeHost host;
  // Members are built in the order they are declared, so host has to stay above disk, which is
  // constructed from it.
  Disk disk{host};
};

TEST_F(DiskTest, RecordLineQuotesStringsAndWritesNumbersBareWithCrLf) {
  DiskFile file;
  OpenOrFail("QUIZDRIL.DAT", FileMode::Output, file);
  ASSERT_EQ(file.WriteRecordLine({RecordValue::Text("Add"), RecordValue::Number(10),
                                  RecordValue::Number(-5), RecordValue::Text("")}),
            0);
  ASSERT_EQ(file.WriteRecordLine({RecordValue::Number(0)}), 0);
  ASSERT_EQ(file.Close(), 0);
  // Text is quoted even when empty, numbers stand bare with their sign, and no blank follows a
  // comma. Each WriteRecordLine call ends its own line, so the single 0 stands on a second one.
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), "\"Add\",10,-5,\"\"\r\n0\r\n");
}

TEST_F(DiskTest, RecordLineValuesReadBackAsWritten) {
  // Given a text with a comma, a quote and a line end, and numbers of either sign
  DiskFile file;
  OpenOrFail("TEMP.DAT", FileMode::Output, file);
  // The CR and the LF each become one blank, which is why two blanks stand before the z when the
  // text is read back. The two numbers are the ends of the signed 16-bit range.
  ASSERT_EQ(file.WriteRecordLine({RecordValue::Text("x, \"y\"\r\nz"), RecordValue::Number(-32768),
                                  RecordValue::Number(32767)}),
            0);
  ASSERT_EQ(file.Close(), 0);
  // When read back value by value
  DiskFile in;
  OpenOrFail("TEMP.DAT", FileMode::Input, in);
  std::string text;
  long low = 0, high = 0;
  ASSERT_EQ(in.ReadValue(text), 0);
  ASSERT_EQ(in.ReadValue(low), 0);
  ASSERT_EQ(in.ReadValue(high), 0);
  // Then the line is not split: the quote became an apostrophe and the line end a blank
  EXPECT_EQ(text, "x, 'y'  z");
  EXPECT_EQ(low, -32768);
  EXPECT_EQ(high, 32767);
  // Reading the last value also takes the line end after it; otherwise the CR LF would still be
  // waiting here.
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(DiskTest, ReadValueSkipsBlanksDropsQuotesAndHandlesEveryLineEnd) {
  // The first line gives four values, the comma inside the quotes splitting nothing. A lone LF
  // ends 42. Text between a closing quote and the next comma is dropped, so "quoted" junk gives
  // quoted, and bare words loses its trailing blanks before the lone CR. The line holding just a
  // comma gives one empty value, not two, since the line end after the comma is skipped on the way
  // to last, which needs no line end itself.
  WriteFile("IN.DAT",
            "\"Add\", 10 ,  -5,\"x, y\"\r\n"
            "  42\n"
            "\"quoted\" junk,bare words  \r"
            ",\r\n"
            "last");
  EXPECT_EQ(ReadAllValues("IN.DAT"),
            (std::vector<std::string>{"Add", "10", "-5", "x, y", "42", "quoted", "bare words", "",
                                      "last"}));
}

TEST_F(DiskTest, ReadingPastTheEndFailsWith62) {
  WriteFile("IN.DAT", "7\r\n  \r\n");
  DiskFile file;
  OpenOrFail("IN.DAT", FileMode::Input, file);
  long number = 0;
  EXPECT_EQ(file.ReadValue(number), 0);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(file.ReadValue(number), device_error::kInputPastEnd) << "only blank lines are left";
  std::string line;
  // The failed ReadValue has already skipped the blank line while looking for a value. ReadLine
  // alone would have returned that line as two blanks.
  EXPECT_EQ(file.ReadLine(line), device_error::kInputPastEnd);
}

TEST_F(DiskTest, NonNumericValueReadsAsZero) {
  WriteFile("IN.DAT", "abc,12x\r\n");
  DiskFile file;
  OpenOrFail("IN.DAT", FileMode::Input, file);
  // Starting at -1 proves that the 0 was stored by the read and not left over. For 12x the leading
  // digits count and the rest is ignored.
  long first = -1, second = -1;
  EXPECT_EQ(file.ReadValue(first), 0);
  EXPECT_EQ(file.ReadValue(second), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 12);
}

TEST_F(DiskTest, ReadLineTakesWholeLinesWithTheirBlanksAndCommas) {
  // The four lines cover a CR LF, an empty line, a lone LF and a last line without any end. The
  // empty line must come back as an empty string and not be skipped, unlike with ReadValue.
  WriteFile("IN.HLP", "  one, \"two\"  \r\n\r\nthree\nfour");
  DiskFile file;
  OpenOrFail("IN.HLP", FileMode::Input, file);
  std::vector<std::string> lines;
  std::string line;
  while (!file.AtEnd()) {
    ASSERT_EQ(file.ReadLine(line), 0);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"  one, \"two\"  ", "", "three", "four"}));
  EXPECT_EQ(file.ReadLine(line), device_error::kInputPastEnd);
}

TEST_F(DiskTest, OutputReplacesAnOldFileAndAppendAddsToTheEnd) {
  WriteFile("QUIZDRIL.HDR", "old content that must go");
  DiskFile file;
  OpenOrFail("QUIZDRIL.HDR", FileMode::Output, file);
  ASSERT_EQ(file.Write("first"), 0);
  // The false leaves out the CR LF, so the text appended later continues on the same line.
  ASSERT_EQ(file.Write("no end", false), 0);
  ASSERT_EQ(file.Close(), 0);
  OpenOrFail("QUIZDRIL.HDR", FileMode::Append, file);
  ASSERT_EQ(file.Write("-more"), 0);
  long length = 0;
  ASSERT_EQ(file.Length(length), 0);
  // 7 bytes for first with its CR LF, 6 for no end and 7 for -more with its CR LF make 20, counted
  // while the file is still open.
  EXPECT_EQ(length, 20) << "the length counts what was written so far";
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadFile("QUIZDRIL.HDR"), "first\r\nno end-more\r\n");
}

TEST_F(DiskTest, AppendCreatesAMissingFile) {
  DiskFile file;
  OpenOrFail("NEW.TXT", FileMode::Append, file);
  ASSERT_EQ(file.Write("a"), 0);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadFile("NEW.TXT"), "a\r\n");
}

TEST_F(DiskTest, RecordsAreSeventyBytesCountedFromOne) {
  // Given a record file that does not exist yet
  DiskFile file;
  OpenOrFail("QUIZDRIL.PRC", FileMode::Records70, file);
  // When record 2 is written short and record 1 too long
  ASSERT_EQ(file.WriteRecord(2, "Second"), 0);
  // The text has 71 characters, so the b lands on byte 70 and the c is cut. Record 1 is written
  // after record 2 and must fill the first 70 bytes without touching the second 70.
  ASSERT_EQ(file.WriteRecord(1, std::string(69, 'a') + "bc"), 0);
  // Then both are 70 bytes: padded with blanks, cut after 70
  long length = 0;
  ASSERT_EQ(file.Length(length), 0);
  EXPECT_EQ(length, 140);
  std::string record;
  ASSERT_EQ(file.ReadRecord(2, record), 0);
  EXPECT_EQ(record, "Second" + std::string(64, ' '));
  ASSERT_EQ(file.ReadRecord(1, record), 0);
  EXPECT_EQ(record, std::string(69, 'a') + "b");
  // Record 3 would start at byte 140, just where the file ends. The read succeeds and must not
  // lengthen the file: the bytes compared after Close are still 70 + 70.
  ASSERT_EQ(file.ReadRecord(3, record), 0);
  EXPECT_EQ(record, std::string(70, '\0')) << "a record past the end reads as NUL bytes";
  EXPECT_EQ(file.ReadRecord(0, record), device_error::kBadRecordNumber);
  ASSERT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadFile("QUIZDRIL.PRC"), std::string(69, 'a') + "bSecond" + std::string(64, ' '));
}

TEST_F(DiskTest, RenameReplacesTheTargetAndLeavesNoSource) {
  WriteFile("QUIZDRIL.DAT", "old");
  WriteFile("TEMP.DAT", "new");
  ASSERT_EQ(disk.Rename("TEMP.DAT", "QUIZDRIL.DAT"), 0);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), "new");
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
}

TEST_F(DiskTest, RenameOfAMissingFileFailsWith53AndKeepsTheTarget) {
  WriteFile("QUIZDRIL.DAT", "old");
  EXPECT_EQ(disk.Rename("TEMP.DAT", "QUIZDRIL.DAT"), device_error::kFileNotFound);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), "old");
}

TEST_F(DiskTest, RemoveDeletesAndAMissingFileIs53) {
  WriteFile("TEMP.DAT", "x");
  EXPECT_EQ(disk.Remove("TEMP.DAT"), 0);
  EXPECT_FALSE(fs::exists("TEMP.DAT"));
  EXPECT_EQ(disk.Remove("TEMP.DAT"), device_error::kFileNotFound);
}

TEST_F(DiskTest, NamesAreFoundRegardlessOfCase) {
  WriteFile("quizdril.dat", "1\r\n");
  EXPECT_TRUE(disk.Exists("QUIZDRIL.DAT"));
  EXPECT_EQ(ReadAllValues("QUIZDRIL.DAT"), std::vector<std::string>{"1"});
  // A save through a temporary file replaces the file the user had, not a second one beside it.
  WriteFile("TEMP.DAT", "2\r\n");
  // The target is matched to the existing quizdril.dat, so the new content takes that spelling. A
  // plain rename on a case-sensitive file system would leave two files, which the directory
  // listing below rules out.
  ASSERT_EQ(disk.Rename("TEMP.DAT", "QUIZDRIL.DAT"), 0);
  EXPECT_EQ(ReadFile("quizdril.dat"), "2\r\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"quizdril.dat"});
}

TEST_F(DiskTest, NamesAPcCannotHoldAreRefusedWith64AndNothingLeavesTheDirectory) {
  fs::create_directory("SUB");
  // The file really exists, so opening or removing it by this path can be refused for the form of
  // the name alone. GOOD.DAT serves the same end in the two renames.
  WriteFile("SUB/INSIDE.DAT", "x");
  WriteFile("GOOD.DAT", "x");
  // A name has one to eight characters, then optionally a dot and up to three more. TOOLONGNM has
  // nine, A.DATA has four after the dot, A.B.C has a second dot and .DAT has nothing before it.
  // The others hold path parts, blanks, wildcards, control characters or bytes outside ASCII.
  for (std::string_view name : {"",
                                "TOOLONGNM.DAT",
                                "A.DATA",
                                "../ESCAPE.DAT",
                                "..",
                                ".",
                                "SUB/INSIDE.DAT",
                                "A\\B",
                                "/tmp/X",
                                "A B.DAT",
                                "A*.DAT",
                                "A?",
                                "A.B.C",
                                "C:X",
                                "A\"B",
                                "A\tB",
                                "A|B",
                                "A<B",
                                ".DAT",
                                "\xc3\xa4.DAT"}) {
    SCOPED_TRACE("name \"" + std::string(name) + "\"");
    DiskFile file;
    EXPECT_EQ(disk.Open(name, FileMode::Output, file), device_error::kBadFileName);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(disk.Open(name, FileMode::Input, file), device_error::kBadFileName);
    EXPECT_EQ(disk.Remove(name), device_error::kBadFileName);
    EXPECT_EQ(disk.Rename("GOOD.DAT", name), device_error::kBadFileName);
    EXPECT_EQ(disk.Rename(name, "GOOD.DAT"), device_error::kBadFileName);
  }
  EXPECT_TRUE(fs::exists("SUB/INSIDE.DAT"));
  EXPECT_EQ(ReadFile("GOOD.DAT"), "x");
  // This is where ../ESCAPE.DAT would have ended up had the name been used as a path.
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "ESCAPE.DAT"));
}

TEST_F(DiskTest, PcNamesOfEveryShapeAreAccepted) {
  // 12345678.123 fills both parts to their limit, and B. shows that a dot with nothing after it is
  // accepted.
  for (std::string_view name :
       {"A", "QUIZDRIL.DAT", "12345678.123", "X-1_#.$$$", "A.B", "(~!@)", "B."}) {
    SCOPED_TRACE("name \"" + std::string(name) + "\"");
    DiskFile file;
    EXPECT_EQ(disk.Open(name, FileMode::Output, file), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_TRUE(disk.Exists(name));
  }
}

TEST_F(DiskTest, OperatingSystemFailuresBecomeTheirDeviceErrors) {
  // A missing file and a directory where a file is expected (a full disk: hostile_files_test).
  DiskFile file;
  EXPECT_EQ(disk.Open("MISSING.DAT", FileMode::Input, file), device_error::kFileNotFound);
  fs::create_directory("DIR.DAT");
  EXPECT_EQ(disk.Open("DIR.DAT", FileMode::Input, file), device_error::kPathFileAccess);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(DiskTest, AFileOverTheLimitIsRefusedAtOnceWith72AndItsSizeTold) {
  // Given files just at the limit and one byte over it (sparse: they take no room)
  for (const char* name : {"QUIZDRIL.HDR", "QUIZDRIL.PRC"}) WriteFile(name, "");
  fs::resize_file("QUIZDRIL.HDR", kMaxFileBytes);
  fs::resize_file("QUIZDRIL.PRC", kMaxFileBytes + 1);
  DiskFile file;
  EXPECT_EQ(disk.Open("QUIZDRIL.HDR", FileMode::Input, file), 0) << "the limit itself is taken";
  EXPECT_TRUE(host.refused.empty());
  for (FileMode mode : {FileMode::Input, FileMode::Append, FileMode::Records70}) {
    EXPECT_EQ(disk.Open("QUIZDRIL.PRC", mode, file), device_error::kDiskMedia);
    EXPECT_FALSE(file.IsOpen());
  }
  // Each of the three refused opens leaves one message. This is an ASSERT because the next check
  // indexes the first entry.
  ASSERT_EQ(host.refused.size(), 3u);
  EXPECT_NE(host.refused[0].find("QUIZDRIL.PRC is " + std::to_string(kMaxFileBytes + 1) + " bytes"),
            std::string::npos)
      << host.refused[0];
  EXPECT_EQ(fs::file_size("QUIZDRIL.PRC"), static_cast<uintmax_t>(kMaxFileBytes + 1))
      << "nothing was written to it";
}

TEST_F(DiskTest, AWriteProtectedFileIs70) {
  // Permission bits do not stop root, so the open below would succeed and the test would fail for
  // no fault of Disk.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write to any file";
  WriteFile("QUIZDRIL.DAT", "keep");
  fs::permissions("QUIZDRIL.DAT", fs::perms::owner_read);
  DiskFile file;
  // The refusal has to come at Open. An Output file takes its name at Close, and replacing a name
  // by a rename depends on the directory's permissions, not on those of the old file.
  EXPECT_EQ(disk.Open("QUIZDRIL.DAT", FileMode::Output, file), device_error::kPermissionDenied);
  EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), "keep");
}

TEST(DiskErrors, ErrnoValuesMapToThePcNumbers) {
  struct Case {
    int errno_value;
    int expected;
  };
  // The expected numbers are literals, so the test does not shift along with the constants in
  // device_errors.h. Several errno values may share a number: ENOSPC and EDQUOT both give 61.
  for (Case c : {Case{ENOENT, 53},
                 {ENOTDIR, 76},
                 {ENAMETOOLONG, 64},
                 {ENOSPC, 61},
                 {EDQUOT, 61},
                 {EACCES, 70},
                 {EPERM, 70},
                 {EROFS, 70},
                 {ENOMEDIUM, 71},
                 {EIO, 72},
                 {ENXIO, 68},
                 {ENODEV, 68},
                 {EISDIR, 75},
                 {EMFILE, 67},
                 {EXDEV, 74}}) {
    EXPECT_EQ(Disk::ErrorFromErrno(c.errno_value), c.expected) << std::strerror(c.errno_value);
  }
}

TEST(DiskErrors, UnexpectedErrnoValuesGetNumbersOfTheirOwn) {
  const std::set<int> named = {24, 25, 27, 53, 57, 61, 62, 64, 68, 70, 71, 72, 76, 99};
  std::set<int> seen;
  for (int errno_value : {ENOMEM, ESRCH, ECONNRESET, EOVERFLOW, EDEADLK}) {
    int number = Disk::ErrorFromErrno(errno_value);
    EXPECT_EQ(named.count(number), 0u) << std::strerror(errno_value) << " got a named number";
    // insert reports false in second when the number is already in the set, which catches two of
    // these errno values mapped alike.
    EXPECT_TRUE(seen.insert(number).second) << std::strerror(errno_value) << " shares " << number;
  }
}

TEST_F(DiskTest, OperationsOnAFileNotOpenOrInTheWrongModeFail) {
  DiskFile closed;
  std::string text;
  EXPECT_EQ(closed.Write("x"), device_error::kBadFileNumber);
  EXPECT_EQ(closed.ReadLine(text), device_error::kBadFileNumber);
  EXPECT_EQ(closed.Close(), 0) << "closing what is not open is harmless";
  DiskFile out;
  OpenOrFail("OUT.DAT", FileMode::Output, out);
  // An open file used against its mode gives a different number from a file that is not open, so
  // the two mistakes stay distinguishable.
  EXPECT_EQ(out.ReadValue(text), device_error::kBadFileMode);
  EXPECT_EQ(out.ReadRecord(1, text), device_error::kBadFileMode);
}

// Each kind of file operation, set up on a file that is ready for it. The operation must fail
// with the injected number and leave things as they were.
struct FaultCase {
  // Printed in the trace, and also compared with "open" to decide whether the loop opens the file
  // beforehand; renaming that case would change its setup.
  const char* name;
  FileMode mode;
  // Performs the operation and returns its device error number. It receives both objects because
  // open, delete and rename go through the Disk and the rest through the DiskFile.
  std::function<int(Disk&, DiskFile&)> run;
};

TEST_F(DiskTest, AnInjectedFaultFailsEveryKindOfOperation) {
  const std::vector<FaultCase> cases = {
      {"open", FileMode::Input,
       [](Disk& d, DiskFile& f) { return d.Open("IN.DAT", FileMode::Input, f); }},
      {"write", FileMode::Output, [](Disk&, DiskFile& f) { return f.Write("x"); }},
      {"record line", FileMode::Output,
       [](Disk&, DiskFile& f) { return f.WriteRecordLine({RecordValue::Number(1)}); }},
      {"read value", FileMode::Input,
       [](Disk&, DiskFile& f) {
         std::string v;
         return f.ReadValue(v);
       }},
      {"read line", FileMode::Input,
       [](Disk&, DiskFile& f) {
         std::string v;
         return f.ReadLine(v);
       }},
      {"length", FileMode::Input,
       [](Disk&, DiskFile& f) {
         long n = 0;
         return f.Length(n);
       }},
      {"read record", FileMode::Records70,
       [](Disk&, DiskFile& f) {
         std::string v;
         return f.ReadRecord(1, v);
       }},
      {"write record", FileMode::Records70,
       [](Disk&, DiskFile& f) { return f.WriteRecord(1, "x"); }},
      {"sync", FileMode::Output, [](Disk&, DiskFile& f) { return f.Sync(); }},
      {"close", FileMode::Output, [](Disk&, DiskFile& f) { return f.Close(); }},
      {"delete", FileMode::Input, [](Disk& d, DiskFile&) { return d.Remove("IN.DAT"); }},
      {"rename", FileMode::Input, [](Disk& d, DiskFile&) { return d.Rename("IN.DAT", "NEW.DAT"); }},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(std::string("operation: ") + c.name);
    // Given a file ready for the operation
    WriteFile("IN.DAT", "\"a\"\r\n");
    DiskFile file;
    const char* target = c.mode == FileMode::Input ? "IN.DAT" : "OUT.DAT";
    // The open case makes its own Open call, so its file starts closed and must still be closed
    // after the fault.
    if (std::string(c.name) != "open") OpenOrFail(target, c.mode, file);
    // An Output file takes its name when it is closed.
    auto size = [](const char* name) {
      // A missing file gives -1 and an empty one 0, so a failed operation that created an empty
      // file would still be noticed.
      return fs::exists(name) ? static_cast<long>(fs::file_size(name)) : -1L;
    };
    // Measured after the setup's open, so anything that open creates does not count as a change
    // made by the failed operation.
    long before = size(target);
    bool was_open = file.IsOpen();
    // When the disk fails on the next operation
    host.SetFault(Device::Disk, device_error::kDiskNotReady);
    // Opening counts as a disk operation too, so the counter is read after the setup.
    int asked_before = host.disk_operations;
    EXPECT_EQ(c.run(disk, file), device_error::kDiskNotReady);
    EXPECT_EQ(host.disk_operations, asked_before + 1) << "one operation asks once";
    // The fault stays in force until it is lifted, and the ReadValue and Close below would fail
    // with it.
    host.SetFault(Device::Disk, 0);
    // Then nothing happened
    EXPECT_EQ(file.IsOpen(), was_open);
    EXPECT_TRUE(fs::exists("IN.DAT"));
    EXPECT_FALSE(fs::exists("NEW.DAT"));
    EXPECT_EQ(size(target), before);
    // The file holds the single value "a", so a failed read that had moved the position would
    // leave nothing to read here. The delete and rename cases come through here too, their file
    // still being open.
    if (was_open && c.mode == FileMode::Input) {
      std::string value;
      EXPECT_EQ(file.ReadValue(value), 0);
      EXPECT_EQ(value, "a") << "the failed read consumed nothing";
    }
    // For the close case this is the second attempt, which must succeed; for the open case the
    // file is not open and Close returns 0.
    ASSERT_EQ(file.Close(), 0);
    // OUT.DAT must be gone before the next case, which expects to start without it. fs::remove
    // does not mind a missing file, as in the Input cases. IN.DAT is written afresh at the top of
    // the loop.
    fs::remove("OUT.DAT");
  }
}

TEST_F(DiskTest, AFaultFromTheKthOperationLetsTheFirstOnesSucceed) {
  // Given a save of open, two writes and close, failing from the third operation on
  host.SetFault(Device::Disk, device_error::kDiskFull, 2);
  DiskFile file;
  EXPECT_EQ(disk.Open("OUT.DAT", FileMode::Output, file), 0);
  EXPECT_EQ(file.Write("one"), 0);
  // The 2 given to SetFault lets two operations through: the open and the first write. This write
  // is the third, and Close, the fourth, fails as well.
  EXPECT_EQ(file.Write("two"), device_error::kDiskFull);
  EXPECT_EQ(file.Close(), device_error::kDiskFull);
  host.SetFault(Device::Disk, 0);
  EXPECT_EQ(file.Close(), 0) << "a repeated close works once the fault is gone";
  // The failed write left no part of "two" behind, and the failed Close kept the file open with
  // its first line, so the repeated Close could still put it under its name.
  EXPECT_EQ(ReadFile("OUT.DAT"), "one\r\n");
}

}  // namespace
}  // namespace qd
