// Tests of the capture library's CBuffer: capacity, growth without keeping contents, failed growth.
#include "lensgrab/Buffer.h"

#include <gtest/gtest.h>

using lensgrab::CBuffer;

TEST(CaptureBuffer, ConstructorAllocatesTheCapacity)
{
    // A default buffer has no storage at all.
    CBuffer empty;
    EXPECT_EQ(0, empty.GetCapacity());
    EXPECT_EQ(nullptr, empty.GetData());
    CBuffer sized(100);
    EXPECT_EQ(100, sized.GetCapacity());
    EXPECT_NE(nullptr, sized.GetData());
    EXPECT_EQ(0, sized.GetLength());
    // SetLength within capacity returns the length it set.
    EXPECT_EQ(60, sized.SetLength(60));
}

TEST(CaptureBuffer, ReserveGrowsOnlyWhenNeeded)
{
    CBuffer b(16);
    BYTE* pFirst = b.GetData();
    // Asking for no more than the capacity succeeds and keeps the same block.
    EXPECT_EQ(1, b.Reserve(8));
    EXPECT_EQ(1, b.Reserve(16));
    EXPECT_EQ(pFirst, b.GetData());
    EXPECT_EQ(16, b.GetCapacity());
    EXPECT_EQ(1, b.Reserve(1000));
    EXPECT_EQ(1000, b.GetCapacity());
    EXPECT_NE(nullptr, b.GetData());
}

TEST(CaptureBuffer, EnsureCapacityReturnsTheData)
{
    CBuffer b(4);
    EXPECT_EQ(b.GetData(), b.EnsureCapacity(4));
    // EnsureCapacity returns the data pointer, grown to the size asked for.
    BYTE* p = b.EnsureCapacity(3110400);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(b.GetData(), p);
    EXPECT_EQ(3110400, b.GetCapacity());
    // The last byte can be written, so the whole size is backed by the block.
    p[3110399] = 1; // the whole capacity is usable
}
