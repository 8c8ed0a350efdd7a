// The paper sizes the printouts come on.
#pragma once

namespace qd {

enum class Paper { Letter, A4 };

}  // namespace qd
