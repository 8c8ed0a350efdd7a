// The setup file "QUIZDRIL.DAT": six comma-separated text lines with CR LF ends, one per
// operation and the colour line last. Lines are found by position. Nothing is cached: every
// user reads the file afresh. Every file step is a guarded step of the setup error group.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/setup_record.h"

namespace qd {

struct Context;
class Disk;

inline constexpr std::string_view kSetupFileName = "QUIZDRIL.DAT";

// Which error screens a setup operation uses: the text screens' (the SetupText profile) or the
// drill screens' (SetupGraphic).
enum class SetupScreens { kText, kGraphic };

// The exact bytes of a new setup file.
std::string_view DefaultSetupFileBytes();

// Makes sure the setup file exists, writing the default file when it is missing (silently: a
// missing file is not an error). False when the file could be neither opened nor created and the
// user abandoned: nothing can be read, and the caller gives up.
bool EnsureSetupFile(Context& ctx, SetupScreens screens);

// Reads line `line` (1-5) into `record`; line 6 sets type "Color" and sets to the colour and
// leaves the other numbers holding the Variety line's. Lines before `line` are read through the
// record on the way. False when the line could not be read whole: the file could not be reached, or
// a read failed part way (a short file) and was abandoned, which leaves in `record` the values read
// so far (an earlier line's, perhaps), so the caller must not use them. A line that cannot be used
// (UnusableLine) is refused as an error 11 and is not available either.
bool LoadSetup(Context& ctx, int line, SetupRecord& record, SetupScreens screens);

// Why a line read whole still cannot be used for problems: a Divide line (4) whose divisors
// (MinL to MaxL) hold none but 0, which a hand edit can make. "" when it can be used.
std::string UnusableLine(int line, const SetupRecord& record);

// Why LoadSetup of `line` fails, for a person, naming the file and the line: the file cannot be
// opened, it ends before the line is whole, or the line cannot be used. Reads the file itself,
// without error screens (a class set says it on its command line). "" when nothing is wrong.
std::string SetupLineProblem(Disk& disk, int line);

// Reads all six lines for the setup editor (SetupText): lines[0] is Add ... lines[5] the colour
// line (type and colour in sets only). False when a step was abandoned.
bool LoadAllSetup(Context& ctx, std::array<SetupRecord, kSetupLines>& lines);

enum class SaveMode { Change, Reset };
enum class SaveResult { Saved, Declined, Failed };

// Asks on row 25 "<type> data will be changed Y/N ?" ("reset" for SaveMode::Reset) and, on Y,
// replaces the line named `type` (exact comparison) with `values` or with its default line; the
// colour line uses values[0] (1 on reset). All other lines are copied unchanged. N or Esc:
// Declined, no file touched. The new file is written beside the old one under a temporary name
// of its own (never "TEMP.DAT" or any other name a user may have), flushed to the disk and
// renamed over "QUIZDRIL.DAT" in one step, so a failed or abandoned save (Failed) leaves the
// old file whole. A "QUIZDRIL.DAT" the user may not write is not replaced: the save fails with
// the write-protected error. Runs under SetupText; ends with row 21 blanked in black on light grey.
SaveResult SaveSetup(Context& ctx, std::string_view type, const SetupValues& values, SaveMode mode);

}  // namespace qd
