// The face at the left of the drill screen that smiles at right answers and frowns at wrong
// ones.
#pragma once

namespace qd {

struct Context;

enum class FaceKind : int {
  Smile = 0,  // right: smiling mouth, green pupils
  Draw = 1,   // draws the whole face, then smiles
  Frown = 2,  // wrong: straight mouth, red pupils
  Flash = 3,  // a set without a miss: the pupils flash, then turn green
};

// Smile and Frown stop the one-second event (held, not lost).
void ShowFace(Context& ctx, FaceKind kind);

}  // namespace qd
