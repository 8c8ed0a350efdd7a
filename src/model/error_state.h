// The outcome words and the profile in force for each group of operations.
#pragma once

#include <array>
#include <cstdint>

namespace qd {

enum class ErrorProfile {
  Drill,
  SetupGraphic,
  SetupText,
  MenuHelp,
  Options,
  PrintText,
  PrintGraphic,
  Quiet
};

// Each group of operations has one profile in force; each profile belongs to one group.
enum class ErrorGroup { Drill, Setup, Menu, Options, Print };
inline constexpr int kErrorGroupCount = 5;

constexpr ErrorGroup GroupOf(ErrorProfile profile) {
  switch (profile) {
    case ErrorProfile::Drill:
      return ErrorGroup::Drill;
    case ErrorProfile::SetupGraphic:
    case ErrorProfile::SetupText:
      return ErrorGroup::Setup;
    case ErrorProfile::MenuHelp:
      return ErrorGroup::Menu;
    case ErrorProfile::Options:
      return ErrorGroup::Options;
    case ErrorProfile::PrintText:
    case ErrorProfile::PrintGraphic:
    case ErrorProfile::Quiet:
      return ErrorGroup::Print;
  }
  return ErrorGroup::Print;
}

// ErrorOutcome values.
namespace outcome {
inline constexpr int16_t kGoOn = 0;
inline constexpr int16_t kAbandoned = 1;
inline constexpr int16_t kFileMissing = 2;
inline constexpr int16_t kCodeSendGivenUp = 3;
}  // namespace outcome

struct ErrorState {
  int16_t error_outcome = 0;     // ErrorOutcome: every group but the drill
  int16_t drill_error_flag = 0;  // DrillErrorFlag: the drill group
  std::array<ErrorProfile, kErrorGroupCount> in_force{ErrorProfile::Drill, ErrorProfile::SetupText,
                                                      ErrorProfile::MenuHelp, ErrorProfile::Options,
                                                      ErrorProfile::PrintText};
};

}  // namespace qd
