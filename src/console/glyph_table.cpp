// The built-in turtle strings of the large problem figures and the main screen's title letters.
#include "console/glyph_table.h"

namespace qd {

const std::array<std::string_view, kProblemGlyphCount + kTitleLetterCount> kGlyphTable = {
    // Problem glyphs 0-14; each ends with a blank move into its body so that a
    // paint joined after it fills the figure.
    // 0: digit 0
    "BL2 H10 U35 E10 R26 F10 D35 G10 L26 BU15 BR4 U25 E5 R10 F5 D25 G5 L10 H5 BL5",
    // 1: digit 1
    "BR7 U40 L6 U10 E5 R15 D55 L14 BE5",
    // 2: digit 2
    "BL13 U10 E30 U5 L10 G5 L10 U10 E6 R30 F6 D10 G28 R29 D11 L47 BE5",
    // 3: digit 3
    "BL9 H5 U10 R10 F5 R15 U10 H11 E11 U5 L11 G5 L10 U10 E5 R31 F5 D12 G10 F10 D15 G5 L34 BE5",
    // 4: digit 4
    "BR14 U15 L28 U13 E28 R14 D30 R6 D11 L6 D15 L14 BU26 U15 G15 R15 BE5",
    // 5: digit 5
    "BL11 U10 R28 E5 U6 H5 L27 U31 R40 D11 L26 D10 R21 F10 D15 G11 L35 BE5",
    // 6: digit 6
    "BL3 H10 U20 E25 R18 G25 R19 F10 D11 G10 L26 BU20 BR8 R10 F3 D5 G3 L10 H3 U5 E3 R10 BE5",
    // 7: digit 7
    "BL8 U15 E26 U3 L29 U11 R41 F5 D12 G26 D12 L16 BE5",
    // 8: digit 8
    "BL5 H10 U11 E10 H6 U10 E10 R20 F10 D10 G6 F10 D11 G10 L28 BR11 BU46 R7 F3 D5 G3 L7 H3 U5 E3 "
    "R5 BD28 BL10 E5 R10 F5 D5 G5 L10 H5 U5 BL5",
    // 9: digit 9
    "BR10 L18 E25 L19 H10 U11 E10 R26 F10 D20 G25 BU41 BL6 E3 R10 F3 D5 G3 L10 H3 U5 BL5",
    // 10: answer bar
    "BL85 BU30 U10 R160 D10 L160 BE5",
    // 11: plus sign
    "BL75 U10 L10 U10 R10 U10 R10 D10 R10 D10 L10 D10 L10 BE5",
    // 12: minus sign
    "BL85 BU10 U10 R30 D10 L30 BE5",
    // 13: times sign
    "BL85 BU25 R10 F5 E5 R10 G10 F10 L10 H5 G5 L10 E10 H10 BF5 BR5",
    // 14: long-division bracket
    "BD15 BL45 H15 R10 F5 U70 R135 D5 L125 D70 G9 BU2",
    // Title letters 1-19, drawn at scale 4.
    // 1: A
    "U18 E7 R9 F7 D18 L6 U9 L10 D9 L7 BU13 BR7 R10 U4 H3 L5 G3 D4 BG1",
    // 2: B (drawn by no screen)
    "U23 R15 F3 D6 G3 F3 D6 G3 L15 BU4 BR6 U6 R4 F2 D2 G2 L4 BU10 U6 R4 F2 D2 G2 L4 BG1",
    // 3: d
    "H3 U5 E4 R7 U12 R6 D24 L14 BU4 BR4 R5 U4 L5 G1 D2 F1 BG1",
    // 4: S
    "H5 U3 R6 D1 F2 R4 E2 U2 H11 U3 E3 R11 F3 D3 L6 U1 H1 L2 G1 D1 F11 D4 G5 L11 BE1",
    // 5: u
    "H3 U9 R6 D6 F1 R2 E1 U6 R6 D9 G3 L10 BE1",
    // 6: b
    "U24 R6 D13 R8 F3 D6 G3 L14 BU4 BR6 R4 E1 U2 H1 L4 D4 BG1",
    // 7: t
    "U15 L2 U4 R2 U3 R6 D3 R2 D4 L2 D15 L6 BE1",
    // 8: c
    "H3 U7 E3 R11 D4 L7 G1 D2 F1 R7 D5 L11 BE1",
    // 9: r
    "U13 R6 D3 E3 R3 F2 G7 D4 L7 BE1",
    // 10: a
    "H2 U5 E6 R10 F2 D11 L6 U3 G3 L7 BU5 BR4 R3 E2 U1 H1 L2 G2 D2 BG1",
    // 11: M
    "U25 R6 F6 E6 R6 D25 L6 U17 G6 H6 D17 L6 BE1",
    // 12: l
    "U25 R6 D25 L6 BE1",
    // 13: i
    "U11 R2 U2 L1 H1 U2 E1 R4 F1 D2 G1 L1 D2 R2 D11 L6 BE1",
    // 14: p
    "U13 R14 F3 D8 G3 L8 D8 L6 U9 BU4 BR6 R4 E1 U2 H1 L4 D4 G1 BR1",
    // 15: y
    "H7 U4 R7 D3 F4 E2 U5 R6 D6 G6 G8 L7 E9 H1 BE1",
    // 16: D
    "U25 R15 F5 D15 G5 L15 BU6 BR7 U14 R4 F2 D10 G2 L4 BG1",
    // 17: v
    "H4 U8 R6 D6 F2 E3 U5 R6 D6 G6 L7 BE1",
    // 18: e
    "H3 U8 E2 R11 F2 D5 G2 L7 D1 F1 R8 D3 L11 BU8 BR1 R5 U2 H1 L3 G1 D2 BG1",
    // 19: V
    "H8 U17 R6 D15 F6 E6 U15 R6 D17 G8 L8 BE1",
};

void GlyphArrays::Load() {
  for (int i = 0; i < kProblemGlyphCount; ++i) {
    problem_glyphs[static_cast<size_t>(i)] = std::string(kGlyphTable[static_cast<size_t>(i)]) + " ";
  }
  title_letters[0].clear();
  for (int i = 1; i <= kTitleLetterCount; ++i) {
    title_letters[static_cast<size_t>(i)] =
        std::string(kGlyphTable[static_cast<size_t>(kProblemGlyphCount + i - 1)]) + " ";
  }
}

void GlyphArrays::Clear() {
  for (auto& glyph : problem_glyphs) glyph.clear();
  for (auto& letter : title_letters) letter.clear();
}

}  // namespace qd
