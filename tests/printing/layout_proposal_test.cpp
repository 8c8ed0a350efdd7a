/*
 * Checks how a worksheet of a given size is split into pages, problems across and problems down. A
 * table of examples fixes exact proposals, and a sweep over counts 1 to 500 checks the limits
 * around them. PagesFor answers the reverse question, how many pages a chosen grid needs.
 */
#include "printing/layout_proposal.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace qd {
namespace {

struct ProposalCase {
  int count;
  int operation;
  int pages, across, down;
};

class LayoutProposal : public testing::TestWithParam<ProposalCase> {};

TEST_P(LayoutProposal, ProposesPagesAcrossAndDown) {
  const auto& c = GetParam();
  PageLayout layout = ProposeLayout(c.count, OperationNumbered(c.operation));
  EXPECT_EQ(layout.pages, c.pages) << c.count << " problems of operation " << c.operation;
  EXPECT_EQ(layout.across, c.across) << c.count << " problems of operation " << c.operation;
  EXPECT_EQ(layout.down, c.down) << c.count << " problems of operation " << c.operation;
}

// The grid may have spare places: 107 problems on 2 pages get 6 x 9, room for 108, and 121 get 8 x
// 8, room for 128.
INSTANTIATE_TEST_SUITE_P(
    Examples, LayoutProposal,
    testing::Values(ProposalCase{100, 1, 1, 10, 10}, ProposalCase{50, 1, 1, 5, 10},
                    ProposalCase{30, 2, 1, 5, 6}, ProposalCase{120, 4, 1, 10, 12},
                    ProposalCase{121, 4, 2, 8, 8}, ProposalCase{2, 3, 1, 2, 1},
                    ProposalCase{3, 5, 1, 2, 2}, ProposalCase{150, 1, 2, 9, 9},
                    ProposalCase{107, 1, 2, 6, 9}, ProposalCase{500, 1, 5, 10, 10},
                    ProposalCase{1, 1, 1, 1, 1}),
    test::NumberedCaseName([](const ProposalCase& c) {
      return std::to_string(c.count) + " problems of operation " + std::to_string(c.operation);
    }));

TEST(LayoutProposal, AlwaysHoldsEveryProblemWithinTheLimits) {
  // Operation 4 reaches 12 rows in the examples, so the row limit is asked of MaxDown for the
  // operation.
  for (int operation : {1, 4}) {
    for (int count = 1; count <= 500; ++count) {
      PageLayout l = ProposeLayout(count, OperationNumbered(operation));
      ASSERT_GE(l.pages * l.across * l.down, count) << count << " problems, op " << operation;
      ASSERT_LE(l.pages, 5) << count;
      ASSERT_TRUE(l.across >= 1 && l.across <= 10) << count << " across " << l.across;
      ASSERT_TRUE(l.down >= 1 && l.down <= MaxDown(OperationNumbered(operation)))
          << count << " down " << l.down;
    }
  }
}

TEST(PagesFor, RoundsUpToWholePages) {
  // A 4 x 5 page holds 20, so 100 problems fill 5 pages exactly and one more opens a sixth.
  EXPECT_EQ(PagesFor(100, 4, 5), 5);
  EXPECT_EQ(PagesFor(101, 4, 5), 6);
  EXPECT_EQ(PagesFor(100, 10, 10), 1);
}

}  // namespace
}  // namespace qd
