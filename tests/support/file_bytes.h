// Whole files as bytes, for tests that plant files for the program or read what it left.
//
//   WriteFile("QUIZDRIL.DAT", kTeacherFile);
//   ... run a screen ...
//   EXPECT_EQ(ReadFile("QUIZDRIL.DAT"), kTeacherFile);
//   EXPECT_EQ(ReadFile("TEMP.DAT"), kMissingFile) << "the save left its temporary file";
//
// A file that is not there reads as kMissingFile, never as "": a missing file and an empty one
// stay apart in every comparison and in every failure message.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qd::test {

inline constexpr std::string_view kMissingFile = "<missing>";

// The whole content of `path`, or kMissingFile when it cannot be opened.
std::string ReadFile(const std::filesystem::path& path);

// Writes `bytes` as the whole content of `path`; throws (failing the test) when it cannot.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace qd::test
