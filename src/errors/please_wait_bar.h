// The "PLEASE WAIT" bar of the text screens: row 25 in blue on cyan while files are read or
// problems counted. It leaves the colours at blue on cyan and the cursor as it was.
#pragma once

namespace qd {

class Screen;

void ShowPleaseWaitBar(Screen& screen);

// The bar with the cursor hidden, as the printing screens show it.
void PleaseWait(Screen& screen);

}  // namespace qd
