/*
 * Turns a problem count into a page grid: pages first, then a near-square grid grown until it
 * holds the count, then a search for a grid that fits one page's share exactly.
 */
#include "printing/layout_proposal.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qd {
namespace {

constexpr int kMaxPages = 5;
constexpr int kMaxAcross = 10;

}  // namespace

int PageCapacity(Operation operation) { return operation == Operation::kDivide ? 120 : 100; }

int MaxDown(Operation operation) { return operation == Operation::kDivide ? 12 : 10; }

PageLayout ProposeLayout(int count, Operation operation) {
  const int capacity = PageCapacity(operation);
  const int max_down = MaxDown(operation);
  count = std::max(count, 1);
  PageLayout layout;
  layout.pages = 1;
  while (layout.pages < kMaxPages && layout.pages * capacity < count) ++layout.pages;

  // Rounded up: 250 additions need 3 pages, so a page's share is 84.
  const int target = (count + layout.pages - 1) / layout.pages;
  int across = std::min(static_cast<int>(std::lround(std::sqrt(target))), kMaxAcross);
  int down = across - 1;
  // Grow down, then across, until a page holds its share. Bounded: the largest grid holds more
  // than a page's share of any count the setup allows.
  do {
    ++down;
    if (down > max_down) {
      ++across;
      down = across - 2;
    }
  } while (across * down * layout.pages < count && across <= kMaxAcross);
  // Narrow grids are turned on their side: 5 problems grow to 2 across and 3 down, and print as 3
  // across and 2 down.
  if (across < 3) std::swap(across, down);

  const int first_across = across;
  // For 24 problems the loop above stops at 5 x 5; this search then finds 4 x 6, which leaves no
  // gap.
  for (int a = first_across; a >= 2; --a) {
    for (int b = first_across; b <= max_down; ++b) {
      if (a * b == target) {
        layout.across = a;
        layout.down = b;
        return layout;
      }
    }
  }
  layout.across = std::min(across, kMaxAcross);
  layout.down = std::clamp(down, 1, max_down);
  return layout;
}

int PagesFor(int count, int across, int down) {
  const int per_page = std::max(across * down, 1);
  return (count + per_page - 1) / per_page;
}

}  // namespace qd
