#include "drill/drill_driver.h"

#include "program/context.h"

namespace qd {

// Until the drill exists, a choice goes straight back to the entry loop.
void RunDrill(Context&, int16_t) {}

}  // namespace qd
