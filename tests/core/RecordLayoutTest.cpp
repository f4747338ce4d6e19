#include "core/UGLOBALI.h"

#include <gtest/gtest.h>

TEST(RecordLayout, Placeholder)
{
    EXPECT_EQ(sizeof(REC_TABELLA), 800u);
}
