// The help box of the setup line editor: what the current field means, its range and, for the
// first four fields, the figures that follow from the values typed so far.
#pragma once

#include <array>
#include <string>

#include "model/setup_record.h"

namespace qd {

struct Context;

// The help box: rows 15..22 from column 14, 52 columns wide, with its shadow.
inline constexpr int kHelpBoxTop = 15;
inline constexpr int kHelpBoxLeft = 14;
inline constexpr int kHelpBoxWidth = 52;
inline constexpr int kHelpBoxHeight = 7;

// The six text lines of the help for field `field` (1 Sets .. 11 MaxU) of setup line `line`
// (1 Add .. 5 Variety, 6 the colour line, which always shows the colour list), with the values
// V1..V11 in values[0..10]. Empty lines print nothing.
std::array<std::string, 6> FieldHelpLines(int field, int line, const SetupValues& values);

// The column a help line starts in: centred in the box.
int FieldHelpColumn(const std::string& text);

// Shows the help key line (with the up arrow that now hides the help), draws the box unless
// `shown`, and prints the six lines centred on rows 16..21 over what the box held. Puts the
// Options profile in force.
void ShowFieldHelp(Context& ctx, int field, int line, const SetupValues& values, bool shown);

}  // namespace qd
