// What the tests read of the PDF printouts the program leaves in printouts/.
#pragma once

#include <set>
#include <string>

namespace qd::test {

// The page count of a PDF's page tree, or -1 when there is none.
int PageCount(const std::string& pdf);

// Every file in printouts/ of the current folder, hidden ones too (none when it is missing).
std::set<std::string> Printouts();

}  // namespace qd::test
