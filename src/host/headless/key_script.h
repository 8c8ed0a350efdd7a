// The key script of the headless front end: blank-separated tokens that type keys, let time pass,
// dump the screen and make the disk or the printer fail. Parsing is a pure function so that a
// bad script is refused before the program starts.
//
//   word        types each of its characters (code page 437; UTF-8 in the script is converted)
//   <Enter> <Esc> <Space> <Tab> <BS> <CtrlBS> <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home>
//   <End> <Del> <F1> .. <F10> <lt> <gt>        those keys (<lt> and <gt> type "<" and ">")
//   <wait S>            S seconds (decimal, at most a day) pass before the next key
//   <shot F> <text F> <attrs F>     dump the screen as it stands when the program next waits
//   <disk-fault N [K]> <printer-fault N [K]>   operations fail with device error N, from the
//                                              K-th one on (K = 1 when left out)
//   <disk-ok> <printer-ok>                     operations work again
//
// A bracketed token may stand inside a word ("12<Enter>"); names in brackets ignore case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qd {

// The longest wait a script may ask for: a day of the virtual clock, which a run passes through
// in a moment, where a longer one would take the run ever longer.
inline constexpr double kMaxWaitSeconds = 24 * 60 * 60;

struct ScriptStep {
  enum class Kind { Key, Wait, Shot, Text, Attrs, DiskFault, DiskOk, PrinterFault, PrinterOk };
  Kind kind = Kind::Key;
  std::string key;     // Key: the key string as the program reads it
  double seconds = 0;  // Wait
  std::string path;    // Shot, Text, Attrs
  int error = 0;       // DiskFault, PrinterFault: the device-error number
  long fail_from = 1;  // DiskFault, PrinterFault: the first operation that fails (K)

  static ScriptStep Of(Kind k) {
    ScriptStep step;
    step.kind = k;
    return step;
  }
  static ScriptStep Key(std::string k) {
    ScriptStep step;
    step.key = std::move(k);
    return step;
  }
  friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

struct KeyScript {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when the script is valid; otherwise names the bad token
  bool ok() const { return error.empty(); }
};

KeyScript ParseKeyScript(std::string_view text);

}  // namespace qd
