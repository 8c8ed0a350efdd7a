// Printer codes: installing a printer from "QUIZDRIL.PDB" (or the custom "QUIZDRIL.PRC") into
// "QUIZDRIL.PRN", and sending the installed printer's code lines.
#pragma once

#include <cstdint>

namespace qd {

struct Context;

// The "Install Printer" entry of the "Utilitys" menu: the "Select Printer" menu of the database
// entries; the chosen one replaces "QUIZDRIL.PRN". PrintText profile.
void InstallPrinter(Context& ctx);

enum class CodeMenuMode : int16_t {
  Utilities = 0,  // "Printer" entry: menu at row 5, column 48, comes back after every send
  Options = 1,    // worksheet options: menu at row 5, column 45, one send, clears its area
  SetPage = 4     // before worksheet page 1: no menu, sends the "Set Page" line if there is one
};

// Shows the installed printer's code lines as a menu and sends the chosen line's bytes.
// In SetPage mode it reports through ErrorOutcome: 3 when the user gave up while the codes were
// being sent (the caller stops printing); 1 when the installed-printer file could not be read
// (the caller goes on without codes); 0 otherwise.
void PrinterCodeMenu(Context& ctx, CodeMenuMode mode);

}  // namespace qd
