// Which screen, message and choice each error profile gives each device error.
#include "errors/error_profiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qd {
namespace {

using L = ErrorLayout;
using R = ErrorResponse;

struct ProfileCase {
  ErrorProfile profile;
  int error;
  L layout;
  R response;
  std::string message;
  bool named;
};

const char* NameOf(ErrorProfile p) {
  static const char* const kNames[] = {"Drill",   "SetupGraphic", "SetupText",    "MenuHelp",
                                       "Options", "PrintText",    "PrintGraphic", "Quiet"};
  return kNames[static_cast<int>(p)];
}

TEST(ErrorProfiles, EachProfileNamesItsErrorsAndTheRestAreUnexpected) {
  using P = ErrorProfile;
  const std::string unexpected_status = " AN UNANTICIPATED ERROR HAS OCCURRED ";
  const std::string unexpected_drill = "UNANTICIPATED ERROR HAS OCCURRED";
  const std::vector<ProfileCase> cases = {
      {P::Drill, 25, L::DrillLine, R::EscOnly, "PRINTER NOT READY ", true},
      {P::Drill, 27, L::DrillLine, R::EscOnly, "PRINTER NOT READY ", true},
      {P::Drill, 68, L::DrillLine, R::EscOnly, "DEVICE UNAVAILABLE", true},
      {P::Drill, 70, L::DrillLine, R::EscOnly, unexpected_drill, false},
      {P::SetupGraphic, 70, L::DrillLine, R::EscOnly, "DISK PROTECTED    ", true},
      {P::SetupGraphic, 71, L::DrillLine, R::EscOnly, "DISK NOT READY    ", true},
      {P::SetupGraphic, 72, L::DrillLine, R::EscOnly, "DISK MEDIA ERROR  ", true},
      {P::SetupGraphic, 61, L::DrillLine, R::EscOnly, "DISK IS FULL      ", true},
      {P::SetupGraphic, 68, L::DrillLine, R::EscOnly, "DEVICE UNAVAILABLE", true},
      {P::SetupGraphic, 53, L::DrillLine, R::Silent, "", false},
      {P::SetupGraphic, 64, L::DrillLine, R::Silent, "", false},
      {P::SetupGraphic, 76, L::DrillLine, R::Silent, "", false},
      {P::SetupGraphic, 62, L::DrillLine, R::EscOnly, unexpected_drill, false},
      {P::SetupGraphic, 27, L::DrillLine, R::EscOnly, unexpected_drill, false},
      {P::PrintGraphic, 27, L::DrillLine, R::EscOnly, "PRINTER NOT READY ", true},
      {P::PrintGraphic, 24, L::DrillLine, R::EscOnly, unexpected_drill, false},
      {P::SetupText, 70, L::StatusLine, R::Repeatable, " DISK PROTECTED ", true},
      {P::SetupText, 71, L::StatusLine, R::Repeatable, " DISK NOT READY ", true},
      {P::SetupText, 72, L::StatusLine, R::Repeatable, " DISK MEDIA ERROR ", true},
      {P::SetupText, 61, L::StatusLine, R::Repeatable, " DISK IS FULL ", true},
      {P::SetupText, 64, L::StatusLine, R::Repeatable, " BAD FILE NAME ", true},
      {P::SetupText, 76, L::StatusLine, R::Repeatable, " PATH NOT FOUND ", true},
      {P::SetupText, 68, L::StatusLine, R::Repeatable, " DEVICE UNAVAILABLE ", true},
      {P::SetupText, 53, L::StatusLine, R::Silent, "", false},
      {P::SetupText, 62, L::StatusLine, R::EscOnly, unexpected_status, false},
      {P::MenuHelp, 53, L::StatusLine, R::Repeatable, " FILE NOT FOUND ", true},
      {P::MenuHelp, 70, L::StatusLine, R::Repeatable, " DISK PROTECTED ", true},
      {P::MenuHelp, 99, L::StatusLine, R::EscOnly, " HELP FILE EMPTY ", true},
      {P::MenuHelp, 27, L::StatusLine, R::EscOnly, unexpected_status, false},
      {P::Options, 68, L::StatusLine, R::Repeatable, " DEVICE UNAVAILABLE ", true},
      {P::Options, 53, L::StatusLine, R::EscOnly, unexpected_status, false},
      {P::PrintText, 25, L::StatusLine, R::Repeatable, " PRINTER NOT READY ", true},
      {P::PrintText, 27, L::StatusLine, R::Repeatable, " PRINTER NOT READY ", true},
      {P::PrintText, 53, L::StatusLine, R::Repeatable, " FILE NOT FOUND ", true},
      {P::PrintText, 24, L::StatusLine, R::EscOnly, unexpected_status, false},
      {P::PrintText, 57, L::StatusLine, R::EscOnly, unexpected_status, false},
      {P::PrintText, 99, L::StatusLine, R::EscOnly, unexpected_status, false},
      {P::Quiet, 27, L::None, R::QuietAbandon, "", false},
      {P::Quiet, 53, L::None, R::QuietAbandon, "", false},
  };
  for (const ProfileCase& c : cases) {
    const ErrorScreen s = ScreenFor(c.profile, c.error);
    const std::string where = std::string(NameOf(c.profile)) + " error " + std::to_string(c.error);
    EXPECT_EQ(s.layout, c.layout) << where;
    EXPECT_EQ(s.response, c.response) << where;
    EXPECT_EQ(std::string(s.message), c.message) << where;
    EXPECT_EQ(s.named, c.named) << where;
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
