// The test program's exported clock is the one the base library reads.
#include <gtest/gtest.h>

#include "TestClock.h"
#include "TickSource.h"

TEST(TestClock, BaseLibraryReadsTheExportedClock)
{
    TestClock::SetManual(777);
    EXPECT_EQ(777u, BaseGetTickCount());
    TestClock::UseReal();
}
