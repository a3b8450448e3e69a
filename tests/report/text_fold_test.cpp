#include "report/text/text_fold.h"

#include <gtest/gtest.h>
TEST(Tmp, Builds)
{
    EXPECT_EQ(qd::report::medidas::formatDecimal(12.25), "12,3");
}
