// The question a front end asks before the program starts in a folder joined to a class: who is
// drilling. Drawn on the program's own text screen in its style (a light grey screen, cyan
// boxes framed in blue, the key line on row 25): the class list to pick from with the arrow keys
// and Enter (a letter jumps to the next name starting with it, PgUp and PgDn turn pages of a long
// list), or a line to type the name into when the class has no list. It takes only the keys it
// needs: the key after Enter is the program's.
#pragma once

#include <string>
#include <vector>

#include "host/pupil_name.h"

namespace qd {

struct Context;

// Asks the pupil's name: from `pupils` when there are any, else typed. `class_name` is shown
// when known.
PupilName AskPupilName(Context& ctx, const std::string& class_name,
                       const std::vector<std::string>& pupils);

}  // namespace qd
