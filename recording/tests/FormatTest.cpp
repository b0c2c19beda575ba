// Tests of the recording format's fixed offsets.
#include "RecFormat.h"

#include <gtest/gtest.h>

#include <stddef.h>

TEST(RecFormat, FieldOffsetsMatchTheLayout)
{
    EXPECT_EQ(8u, offsetof(RecFileHeader, dwLayoutVersion));
    EXPECT_EQ(12u, offsetof(RecFileHeader, szText));
    EXPECT_EQ(268u, offsetof(RecFileHeader, dwConfID));
    EXPECT_EQ(272u, offsetof(RecFileHeader, szConfName));
    EXPECT_EQ(336u, offsetof(RecFileHeader, dwCreateTime));
    EXPECT_EQ(340u, offsetof(RecFileHeader, dwReserved));
    // RecFileDesc's ConfID and ConfName lie 8 bytes before the header's dwConfID and szConfName
    // (260 against 268, 264 against 272).
    EXPECT_EQ(260u, offsetof(RecFileDesc, ConfID));
    EXPECT_EQ(264u, offsetof(RecFileDesc, ConfName));
    EXPECT_EQ(328u, offsetof(RecFileDesc, reserved));
    EXPECT_EQ(6u, offsetof(RecStreamRecord, szDesc));
    EXPECT_EQ(8u, offsetof(RecIndexBlockHead, dwNext));
    EXPECT_EQ(16u, offsetof(RecIndexBlockHead, dwEnd));
    EXPECT_EQ(23988u, offsetof(RecIndexBlock, tail));
    // Each stream adds 70 bytes: 414 + 6 × 70 = 834 and 414 + 51 × 70 = 3984; a 52nd stream would
    // give 4054 and pass the 4000-byte limit the reader tests refuse.
    EXPECT_EQ(414u, RecHeaderLength(0));
    EXPECT_EQ(834u, RecHeaderLength(6));
    EXPECT_EQ(3984u, RecHeaderLength(51));
}
