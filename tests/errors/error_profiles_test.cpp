// Which screen, message and choice each error profile gives each device error.
#include "errors/error_profiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qd {
namespace {

using L = ErrorLayout;
using R = ErrorResponse;

const char* NameOf(ErrorProfile p) {
  static const char* const kNames[] = {"Drill",   "SetupGraphic", "SetupText",    "MenuHelp",
                                       "Options", "PrintText",    "PrintGraphic", "Quiet"};
  return kNames[static_cast<int>(p)];
}

// The program's own words for each device error it names, whatever the profile.
std::string TextOf(int error) {
  switch (error) {
    case 25:
    case 27:
      return "PRINTER NOT READY";
    case 53:
      return "FILE NOT FOUND";
    case 61:
      return "DISK IS FULL";
    case 64:
      return "BAD FILE NAME";
    case 68:
      return "DEVICE UNAVAILABLE";
    case 70:
      return "DISK PROTECTED";
    case 71:
      return "DISK NOT READY";
    case 72:
      return "DISK MEDIA ERROR";
    case 76:
      return "PATH NOT FOUND";
    case 99:
      return "HELP FILE EMPTY";
    default:
      return "?";
  }
}

// A message as its layout shows it: padded to 18 on the drill line (so that "<Esc>-to continue"
// starts in one column), one blank either side on the status line.
std::string AsShown(L layout, const std::string& text) {
  if (layout == L::DrillLine) return text + std::string(18 - text.size(), ' ');
  return " " + text + " ";
}

// Which errors a profile names, which it passes over in silence and some it does not expect.
struct ProfileRule {
  ErrorProfile profile;
  L layout;
  R named_response;
  std::vector<int> named, silent, unexpected;
};

TEST(ErrorProfiles, EachProfileNamesItsErrorsAndTheRestAreUnexpected) {
  using P = ErrorProfile;
  const std::vector<ProfileRule> rules = {
      {P::Drill, L::DrillLine, R::EscOnly, {25, 27, 68}, {}, {70}},
      {P::SetupGraphic, L::DrillLine, R::EscOnly, {61, 68, 70, 71, 72}, {53, 64, 76}, {27, 62}},
      {P::PrintGraphic, L::DrillLine, R::EscOnly, {27}, {}, {24}},
      {P::SetupText, L::StatusLine, R::Repeatable, {61, 64, 68, 70, 71, 72, 76}, {53}, {62}},
      {P::MenuHelp, L::StatusLine, R::Repeatable, {53, 70, 99}, {}, {27}},
      {P::Options, L::StatusLine, R::Repeatable, {68}, {}, {53}},
      {P::PrintText, L::StatusLine, R::Repeatable, {25, 27, 53}, {}, {24, 57, 99}},
  };
  for (const ProfileRule& rule : rules) {
    for (const int error : rule.named) {
      const ErrorScreen s = ScreenFor(rule.profile, error);
      SCOPED_TRACE(std::string(NameOf(rule.profile)) + " error " + std::to_string(error));
      EXPECT_TRUE(s.named);
      EXPECT_EQ(s.layout, rule.layout);
      EXPECT_EQ(std::string(s.message), AsShown(rule.layout, TextOf(error)));
      // An empty help file stays empty however often the user retries.
      EXPECT_EQ(s.response, error == 99 ? R::EscOnly : rule.named_response);
    }
    for (const int error : rule.silent) {
      const ErrorScreen s = ScreenFor(rule.profile, error);
      SCOPED_TRACE(std::string(NameOf(rule.profile)) + " silent error " + std::to_string(error));
      EXPECT_FALSE(s.named);
      EXPECT_EQ(s.layout, rule.layout);
      EXPECT_EQ(s.response, R::Silent);
      EXPECT_EQ(std::string(s.message), "");
    }
    for (const int error : rule.unexpected) {
      const ErrorScreen s = ScreenFor(rule.profile, error);
      SCOPED_TRACE(std::string(NameOf(rule.profile)) + " unexpected error " +
                   std::to_string(error));
      EXPECT_FALSE(s.named);
      EXPECT_EQ(s.layout, rule.layout);
      EXPECT_EQ(s.response, R::EscOnly);
      EXPECT_EQ(std::string(s.message), rule.layout == L::DrillLine
                                            ? "UNANTICIPATED ERROR HAS OCCURRED"
                                            : " AN UNANTICIPATED ERROR HAS OCCURRED ");
    }
  }
  for (const int error : {27, 53}) {
    const ErrorScreen s = ScreenFor(P::Quiet, error);
    EXPECT_EQ(s.layout, L::None) << "quiet error " << error;
    EXPECT_EQ(s.response, R::QuietAbandon) << "quiet error " << error;
    EXPECT_EQ(std::string(s.message), "") << "quiet error " << error;
    EXPECT_FALSE(s.named) << "quiet error " << error;
  }
}

TEST(ErrorProfiles, NamedDrillLineMessagesAreAllEighteenWide) {
  // So that "<Esc>-to continue" always starts in the same column.
  for (const ErrorProfile p :
       {ErrorProfile::Drill, ErrorProfile::SetupGraphic, ErrorProfile::PrintGraphic}) {
    for (int error = 1; error <= 100; ++error) {
      const ErrorScreen s = ScreenFor(p, error);
      if (s.named) {
        EXPECT_EQ(s.message.size(), 18u) << NameOf(p) << " error " << error;
      }
    }
  }
}

}  // namespace
}  // namespace qd
