// The drawn course of a spine labelling: a tick across the line at every
// level, perpendicular to the local course.
#include "view/slice_view_types.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qd::measure::Point2;

struct TickCase
{
    const char* name;
    std::vector<Point2> levels;
    std::vector<Point2> expected; // point, left end, right end, point per level
};

TEST(SliceDrawTicks, TicksCrossTheLocalCourse)
{
    const std::vector<TickCase> cases = {
        // A vertical line: horizontal ticks, the left normal of +v is -u.
        {"vertical",
         {{0, 0}, {0, 10}},
         {{0, 0}, {-2, 0}, {2, 0}, {0, 0}, {0, 10}, {-2, 10}, {2, 10}, {0, 10}}},
        // The middle tick follows previous → next (a 45° course here).
        {"bend",
         {{0, 0}, {0, 10}, {10, 10}},
         {{0, 0},
          {-2, 0},
          {2, 0},
          {0, 0},
          {0, 10},
          {-1.4142135623730951, 11.414213562373096},
          {1.4142135623730951, 8.585786437626904},
          {0, 10},
          {10, 10},
          {10, 12},
          {10, 8},
          {10, 10}}},
        // Coinciding points give no course: the tick lies along u.
        {"same point", {{3, 4}, {3, 4}}, {{3, 4}, {5, 4}, {1, 4}, {3, 4}, {3, 4}, {5, 4}, {1, 4}, {3, 4}}},
        {"single level", {{3, 4}}, {{3, 4}, {5, 4}, {1, 4}, {3, 4}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = qd::view::spineTickOutline(c.levels, 2.0);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i][0], c.expected[i][0], 1e-9) << i;
            EXPECT_NEAR(out[i][1], c.expected[i][1], 1e-9) << i;
        }
    }
}

} // namespace
