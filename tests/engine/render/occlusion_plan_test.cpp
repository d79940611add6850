#include "engine/render/occlusion_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/row_spans.h"

namespace engine {
namespace {

RowSpans spans(int top, std::vector<RowSpans::Span> rows) {
  RowSpans s;
  s.top = top;
  s.rows = std::move(rows);
  return s;
}

struct MergeCase {
  const char* name;
  RowSpans into, other;
  int top;
  std::vector<RowSpans::Span> want;
};

TEST(RowSpansTest, MergeKeepsOneRunPerRowThatNeitherSideContradicts) {
  const MergeCase cases[] = {
      {"IntoNothing", {}, spans(3, {{1, 4}}), 3, {{1, 4}}},
      {"Overlapping", spans(0, {{0, 10}}), spans(0, {{5, 20}}), 0, {{0, 20}}},
      {"Touching", spans(0, {{0, 10}}), spans(0, {{10, 12}}), 0, {{0, 12}}},
      {"ApartTheLongerStays",
       spans(0, {{0, 3}, {0, 30}}),
       spans(0, {{10, 20}, {40, 45}}),
       0,
       {{10, 20}, {0, 30}}},
      {"EmptyRowsTakeNothing", spans(0, {{0, 3}}), spans(0, {{}}), 0, {{0, 3}}},
      {"GrowsUpAndDown",
       spans(5, {{0, 3}}),
       spans(3, {{1, 2}, {}, {2, 8}, {}, {4, 6}}),
       3,
       {{1, 2}, {}, {0, 8}, {}, {4, 6}}},
  };
  for (const MergeCase& c : cases) {
    RowSpans s = c.into;
    s.merge(c.other);
    EXPECT_EQ(s.top, c.top) << c.name;
    ASSERT_EQ(s.rows.size(), c.want.size()) << c.name;
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      const bool both_empty = s.rows[i].empty() && c.want[i].empty();
      EXPECT_TRUE(both_empty || (s.rows[i].x0 == c.want[i].x0 && s.rows[i].x1 == c.want[i].x1))
          << c.name << " row " << i << ": " << s.rows[i].x0 << ".." << s.rows[i].x1;
    }
  }
}

TEST(RowSpansTest, CoversOnlyWhenEveryRowHoldsTheRun) {
  const RowSpans s = spans(10, {{0, 50}, {5, 50}, {0, 50}});
  EXPECT_TRUE(s.covers(5, 10, 50, 13));
  EXPECT_FALSE(s.covers(4, 10, 50, 13));  // row 11 starts at 5
  EXPECT_FALSE(s.covers(5, 10, 50, 14));  // row 13 is not described
  EXPECT_TRUE(s.at(9).empty());
}

// Each draw may skip only what fills after it paint: never its own pixels or those of fills
// below it.
TEST(OcclusionPlanTest, EachDrawSeesOnlyTheFillsAfterIt) {
  OcclusionPlan plan;
  plan.add(5, spans(0, {{0, 10}}));
  plan.add(2, spans(1, {{20, 30}}));
  EXPECT_EQ(plan.hidden_from(5), nullptr);
  EXPECT_EQ(plan.hidden_from(9), nullptr);
  for (std::size_t draw : {2u, 3u, 4u}) {
    const RowSpans* h = plan.hidden_from(draw);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->at(0).x1, 10) << draw;
    EXPECT_TRUE(h->at(1).empty()) << draw;
  }
  const RowSpans* below = plan.hidden_from(1);
  ASSERT_NE(below, nullptr);
  EXPECT_EQ(below->at(0).x1, 10);
  EXPECT_EQ(below->at(1).x0, 20);

  plan.clear();  // a new frame starts with nothing hidden
  EXPECT_EQ(plan.hidden_from(0), nullptr);
}

}  // namespace
}  // namespace engine
