// Tests of the replaceable tick source.
#include "TickSource.h"

#include <gtest/gtest.h>

namespace
{
DWORD FixedTick()
{
    return 123456;
}
} // namespace

TEST(TickSource, ReplacedAndRestored)
{
    EXPECT_TRUE(BaseTickIsSystem());
    BaseTickFn pfnOld = BaseSetTickSource(FixedTick);
    EXPECT_EQ(nullptr, pfnOld);
    EXPECT_EQ(123456u, BaseGetTickCount());
    EXPECT_FALSE(BaseTickIsSystem());
    EXPECT_EQ(FixedTick, BaseSetTickSource(NULL));
    EXPECT_TRUE(BaseTickIsSystem());
    DWORD dwReal = GetTickCount();
    DWORD dwBase = BaseGetTickCount();
    EXPECT_LT(dwBase - dwReal, 10000u); // the system's tick count again
}
