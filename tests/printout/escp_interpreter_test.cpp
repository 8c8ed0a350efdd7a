#include "host/printout/escp_interpreter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace std::string_literals;

namespace qd::printout {
namespace {

// The characters of a page as text lines, each character at its column (10 cpi cells).
std::string Text(const PrintedPage& page) {
  std::vector<std::string> lines;
  for (const auto& c : page.chars) {
    if (static_cast<int>(lines.size()) <= c.line) lines.resize(c.line + 1);
    size_t column = static_cast<size_t>(c.x_pt / kPitchPt + 0.5);
    if (lines[c.line].size() <= column) lines[c.line].resize(column + 1, ' ');
    lines[c.line][column] = static_cast<char>(c.code);
  }
  std::string out;
  for (const auto& l : lines) out += l + "|";
  return out;
}

TEST(EscpInterpreter, MakesAPagePerFormFeedAndDropsATrailingBlankPage) {
  EscpInterpreter printer;
  printer.Feed("  12\r\n+  3\r\n\f");
  printer.Feed("\r\n   next page\f\r\n  \r\n");
  auto pages = printer.Finish();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Text(pages[0]), "  12|+  3|");
  EXPECT_EQ(Text(pages[1]), "|   next page|");
}

TEST(EscpInterpreter, BreaksThePageAfter66LinesOrTheLengthSet) {
  EscpInterpreter printer;
  for (int i = 0; i < 70; ++i) printer.Feed("x\r\n");
  EXPECT_EQ(printer.EjectedPages(), 1u);
  auto pages = printer.Finish();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].chars.size(), 4u) << "lines 67 to 70 start the second page";

  EscpInterpreter short_form;
  short_form.Feed(
      "\x1b"
      "C\x16");  // 22 lines a page
  for (int i = 0; i < 44; ++i) short_form.Feed("y\r\n");
  EXPECT_EQ(short_form.Finish().size(), 2u);
}

TEST(EscpInterpreter, HonoursBoldItalicUnderlineAndCondensed) {
  EscpInterpreter printer;
  // bold b, italic i, underlined u, two condensed c, then normal n
  printer.Feed(
      "\x1b"
      "Eb"
      "\x1b"
      "F"
      "\x1b"
      "4i"
      "\x1b"
      "5"
      "\x1b-\x01u"
      "\x1b-\x00"
      "\x0f"
      "cc"
      "\x12n"s);
  auto pages = printer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  const auto& c = pages[0].chars;
  ASSERT_EQ(c.size(), 6u);
  EXPECT_TRUE(c[0].bold && !c[0].italic);
  EXPECT_TRUE(c[1].italic && !c[1].bold);
  EXPECT_TRUE(c[2].underline);
  EXPECT_DOUBLE_EQ(c[3].pitch_pt, kCondensedPitchPt);
  EXPECT_DOUBLE_EQ(c[4].x_pt - c[3].x_pt, kCondensedPitchPt);
  EXPECT_DOUBLE_EQ(c[5].pitch_pt, kPitchPt);
  EXPECT_FALSE(c[5].bold || c[5].italic || c[5].underline);
}

TEST(EscpInterpreter, SkipsOtherEscapeSequencesWithTheirParametersAndData) {
  EscpInterpreter printer;
  // ESC x 1 (letter quality), an 8-pin bit image of 3 data bytes, PCL page length and pitch,
  // and a reset, fed one byte at a time so that every sequence is split.
  std::string stream = std::string("\x1bx\x01") + "A" + "\x1bK\x03\x00"s + "\xff\x41\x42" + "B" +
                       "\x1b&l66P" + "C" + "\x1b(s10H" + "D" + "\x1b@" + "E";
  for (char ch : stream) printer.Feed(std::string(1, ch));
  auto pages = printer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Text(pages[0]), "ABCDE|");
}

TEST(EscpInterpreter, KeepsCodePage437BytesAsTheyCame) {
  EscpInterpreter printer;
  printer.Feed("\xc4\xc4\xb0\xda");
  auto pages = printer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Text(pages[0]), "\xc4\xc4\xb0\xda|");
}

}  // namespace
}  // namespace qd::printout

namespace qd::printout {
namespace {

// Any byte stream, escape sequences cut anywhere included, places every character inside the
// print area and never takes text without an escape as a command.
TEST(EscpInterpreter, KeepsAnyStreamInsideThePrintArea) {
  std::mt19937 random(20260101);
  const std::string alphabet = std::string("\x1b\x1b\x1b\r\n\f\b\t\x0f\x12\x00\x01\x02", 13) +
                               "&(*%sl0123456789ECKW@-!AZaz\xb3\xc4\xff";
  for (int run = 0; run < 3000; ++run) {
    std::string stream;
    const int length = static_cast<int>(random() % 200);
    for (int i = 0; i < length; ++i) stream += alphabet[random() % alphabet.size()];
    EscpInterpreter printer;
    for (size_t at = 0; at < stream.size();) {  // fed in pieces of random size
      size_t piece = 1 + random() % 7;
      printer.Feed(std::string_view(stream).substr(at, piece));
      at += piece;
    }
    for (const PrintedPage& page : printer.Finish()) {
      for (const PlacedChar& c : page.chars) {
        ASSERT_GE(c.x_pt, 0) << "run " << run;
        ASSERT_LE(c.x_pt + c.pitch_pt, kLineWidthPt + 0.01) << "run " << run;
        ASSERT_GE(c.line, 0) << "run " << run;
        ASSERT_GE(c.code, 32) << "control codes are never drawn; run " << run;
      }
    }
  }
}

TEST(EscpInterpreter, PrintsEveryCharacterOfPlainText) {
  EscpInterpreter printer;
  std::string text;
  for (int c = 32; c < 256; ++c) {
    if (c != 127) text += static_cast<char>(c);
  }
  printer.Feed(text);
  auto pages = printer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].chars.size(), text.size()) << "long lines wrap, nothing is lost";
  EXPECT_EQ(pages[0].chars.back().line, 2);
}

}  // namespace
}  // namespace qd::printout
