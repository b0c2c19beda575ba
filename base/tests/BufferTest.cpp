// Tests of CBuffer: reserve keeps or drops contents, assign grows and copies.
#include "Buffer.h"

#include <gtest/gtest.h>

#include <string.h>

TEST(Buffer, ConstructorAllocatesCapacityWithEmptyLength)
{
    // A default-constructed buffer has no storage: its capacity is 0 and its data pointer is null.
    CBuffer empty;
    EXPECT_EQ(0u, empty.GetCapacity());
    EXPECT_EQ(nullptr, empty.GetData());
    CBuffer buf(100);
    EXPECT_EQ(100u, buf.GetCapacity());
    EXPECT_EQ(0u, buf.GetLength());
    EXPECT_NE(nullptr, buf.GetData());
}

TEST(Buffer, ReserveSmallerKeepsDataAndCapacity)
{
    CBuffer buf(16);
    ASSERT_TRUE(buf.Assign("abcdef", 6));
    BYTE* pBefore = buf.GetData();
    // Reserving less than the current capacity keeps the same block, so both the pointer and the
    // bytes stay unchanged.
    EXPECT_TRUE(buf.Reserve(8));
    EXPECT_EQ(16u, buf.GetCapacity());
    EXPECT_EQ(pBefore, buf.GetData());
    EXPECT_EQ(0, memcmp(buf.GetData(), "abcdef", 6));
}

TEST(Buffer, ReserveLargerGrowsCapacity)
{
    CBuffer buf(4);
    ASSERT_TRUE(buf.Assign("abcd", 4));
    EXPECT_TRUE(buf.Reserve(4096));
    // The capacity becomes exactly the requested size; the contents after growing are not checked.
    EXPECT_EQ(4096u, buf.GetCapacity());
    EXPECT_NE(nullptr, buf.GetData());
}

TEST(Buffer, AssignGrowsAndSetsLength)
{
    CBuffer buf(2);
    char data[300];
    for (int i = 0; i < 300; i++)
        data[i] = (char)i;
    ASSERT_TRUE(buf.Assign(data, sizeof(data)));
    EXPECT_EQ(300u, buf.GetLength());
    EXPECT_GE(buf.GetCapacity(), 300u);
    EXPECT_EQ(0, memcmp(buf.GetData(), data, sizeof(data)));
    // A shorter assign keeps the capacity and sets the new length.
    ASSERT_TRUE(buf.Assign("xy", 2));
    EXPECT_EQ(2u, buf.GetLength());
    EXPECT_EQ(300u, buf.GetCapacity());
}

TEST(Buffer, AssignFromOwnDataOverlaps)
{
    CBuffer buf(16);
    ASSERT_TRUE(buf.Assign("0123456789", 10));
    // Source and target overlap in the buffer's own storage: bytes 2 to 9 move to positions 0 to
    // 7, which gives "23456789".
    ASSERT_TRUE(buf.Assign(buf.GetData() + 2, 8));
    EXPECT_EQ(0, memcmp(buf.GetData(), "23456789", 8));
}
