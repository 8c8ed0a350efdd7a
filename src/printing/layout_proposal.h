// How many problems go across and down a worksheet page, and on how many pages.
#pragma once

#include <cstdint>

#include "model/operation.h"

namespace qd {

struct PageLayout {
  int pages = 1;
  int across = 1;
  int down = 1;
};

// Problems that fit on one page, and the most rows a page takes: division has 12 rows of 10.
int PageCapacity(Operation operation);
int MaxDown(Operation operation);

// The layout first proposed for `count` problems (1..500) of `operation`: the fewest pages (at
// most 5), then a near-square grid that holds a page's share, preferring an exact fit.
PageLayout ProposeLayout(int count, Operation operation);

// Pages needed for `count` problems when `across` x `down` go on a page.
int PagesFor(int count, int across, int down);

}  // namespace qd
