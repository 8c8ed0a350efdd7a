/*
 * Decides how a device error is presented: which text, which screen layout and whether the failed
 * step may be repeated. ScreenFor finds the profile's row in kProfiles, tests the error against
 * that row's sets and takes the wording from kMessages. It shows nothing and changes no state; the
 * caller acts on the returned ErrorScreen. The tables depend on each other, so a new profile or a
 * newly named error needs its row as well.
 */
#include "errors/error_profiles.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "console/device_errors.h"

namespace qd {
namespace {

namespace de = device_error;

// A few error numbers, held by value so that the tables below own their contents.
class ErrorSet {
 public:
  // There is room for 12 numbers and the longest list here has 10. The tables are constant
  // expressions, so a list of 13 would fail to compile.
  constexpr ErrorSet(std::initializer_list<int> errors) {
    for (int e : errors) errors_[size_++] = e;
  }
  constexpr bool Holds(int error) const {
    for (int i = 0; i < size_; ++i) {
      if (errors_[i] == error) return true;
    }
    return false;
  }

 private:
  std::array<int, 12> errors_{};
  int size_ = 0;
};

// `named` picks the known wording over the general one, `repeatable` offers another try. The two
// are independent: a printer fault under the Drill profile is named but not repeatable.
struct ProfileRules {
  ErrorProfile profile;
  ErrorLayout layout;
  ErrorSet named;
  ErrorSet repeatable;
  ErrorSet silent;  // counted as a missing file: outcome 2, nothing shown
};

constexpr ErrorSet kDiskErrors = {de::kPermissionDenied, de::kDiskNotReady, de::kDiskMedia,
                                  de::kDiskFull,         de::kBadFileName,  de::kPathNotFound,
                                  de::kDeviceUnavailable};
constexpr ErrorSet kMenuErrors = {
    de::kPermissionDenied, de::kDiskNotReady,      de::kDiskMedia,
    de::kDiskFull,         de::kBadFileName,       de::kPathNotFound,
    de::kFileNotFound,     de::kDeviceUnavailable, de::kHelpFileEmpty};
// The menu errors without kHelpFileEmpty, which is therefore named but gets the Esc-only response.
constexpr ErrorSet kMenuRepeatable = {
    de::kPermissionDenied, de::kDiskNotReady, de::kDiskMedia,    de::kDiskFull,
    de::kBadFileName,      de::kPathNotFound, de::kFileNotFound, de::kDeviceUnavailable};
constexpr ErrorSet kPrintTextErrors = {
    de::kDeviceFault,  de::kOutOfPaper,       de::kPermissionDenied, de::kDiskNotReady,
    de::kDiskMedia,    de::kDiskFull,         de::kBadFileName,      de::kPathNotFound,
    de::kFileNotFound, de::kDeviceUnavailable};
constexpr ErrorSet kPrinterErrors = {de::kDeviceFault, de::kOutOfPaper, de::kDeviceUnavailable};
constexpr ErrorSet kSetupGraphicErrors = {de::kPermissionDenied, de::kDiskNotReady, de::kDiskMedia,
                                          de::kDiskFull, de::kDeviceUnavailable};
constexpr ErrorSet kNone = {};

// A file that is not found is silent in both setup profiles. A bad file name or a missing path is
// silent only in SetupGraphic; SetupText names these and lets the step be repeated.
constexpr std::array<ProfileRules, 8> kProfiles = {{
    {ErrorProfile::Drill, ErrorLayout::DrillLine, kPrinterErrors, kNone, kNone},
    {ErrorProfile::SetupGraphic,
     ErrorLayout::DrillLine,
     kSetupGraphicErrors,
     kNone,
     {de::kFileNotFound, de::kBadFileName, de::kPathNotFound}},
    {ErrorProfile::PrintGraphic, ErrorLayout::DrillLine, kPrinterErrors, kNone, kNone},
    {ErrorProfile::SetupText,
     ErrorLayout::StatusLine,
     kDiskErrors,
     kDiskErrors,
     {de::kFileNotFound}},
    {ErrorProfile::MenuHelp, ErrorLayout::StatusLine, kMenuErrors, kMenuRepeatable, kNone},
    {ErrorProfile::Options,
     ErrorLayout::StatusLine,
     {de::kDeviceUnavailable},
     {de::kDeviceUnavailable},
     kNone},
    {ErrorProfile::PrintText, ErrorLayout::StatusLine, kPrintTextErrors, kPrintTextErrors, kNone},
    {ErrorProfile::Quiet, ErrorLayout::None, kNone, kNone, kNone},
}};

struct Message {
  int error;
  std::string_view status_line;  // with its lead and trail blank
  std::string_view drill_line;   // 18 characters
};

// Each error in a `named` set has a row here, and ScreenFor relies on finding it.
constexpr std::array<Message, 11> kMessages = {{
    {de::kDeviceFault, " PRINTER NOT READY ", "PRINTER NOT READY "},
    {de::kOutOfPaper, " PRINTER NOT READY ", "PRINTER NOT READY "},
    {de::kPermissionDenied, " DISK PROTECTED ", "DISK PROTECTED    "},
    {de::kDiskNotReady, " DISK NOT READY ", "DISK NOT READY    "},
    {de::kDiskMedia, " DISK MEDIA ERROR ", "DISK MEDIA ERROR  "},
    {de::kDiskFull, " DISK IS FULL ", "DISK IS FULL      "},
    {de::kBadFileName, " BAD FILE NAME ", ""},
    {de::kPathNotFound, " PATH NOT FOUND ", ""},
    {de::kFileNotFound, " FILE NOT FOUND ", ""},
    {de::kDeviceUnavailable, " DEVICE UNAVAILABLE ", "DEVICE UNAVAILABLE"},
    {de::kHelpFileEmpty, " HELP FILE EMPTY ", ""},
}};

constexpr std::string_view kUnexpectedStatusLine = " AN UNANTICIPATED ERROR HAS OCCURRED ";
// Longer than the 18 characters of the named texts; ShowDrillLineError puts the error number after
// it in place of the Esc hint.
constexpr std::string_view kUnexpectedDrillLine = "UNANTICIPATED ERROR HAS OCCURRED";

const Message* MessageOf(int error) {
  for (const Message& m : kMessages) {
    if (m.error == error) return &m;
  }
  return nullptr;
}

}  // namespace

ErrorScreen ScreenFor(ErrorProfile profile, int error) {
  const ProfileRules& rules = *std::find_if(kProfiles.begin(), kProfiles.end(),
                                            [&](const auto& r) { return r.profile == profile; });
  ErrorScreen screen;
  screen.layout = rules.layout;
  if (rules.layout == ErrorLayout::None) return screen;
  // Tested before the other sets, so silence wins: under SetupText, kFileNotFound returns here
  // without a message.
  if (rules.silent.Holds(error)) {
    screen.response = ErrorResponse::Silent;
    return screen;
  }
  // Under SetupText, kDiskFull is named and repeatable, while kDeviceFault is in none of the sets
  // and gets the general text with the Esc-only response.
  screen.named = rules.named.Holds(error);
  screen.response =
      rules.repeatable.Holds(error) ? ErrorResponse::Repeatable : ErrorResponse::EscOnly;
  const bool status = rules.layout == ErrorLayout::StatusLine;
  if (screen.named) {
    const Message* m = MessageOf(error);
    screen.message = status ? m->status_line : m->drill_line;
  } else {
    screen.message = status ? kUnexpectedStatusLine : kUnexpectedDrillLine;
  }
  return screen;
}

}  // namespace qd
