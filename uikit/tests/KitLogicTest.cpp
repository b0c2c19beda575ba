// Tests of the kit's window-free logic: the attendance order and the three-slice bitmap.
#include "AttendeeRecord.h"
#include "SkinConfig.h"
#include "ThreeSliceBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

static bool operator==(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != FALSE;
}

namespace
{

AttendeeRecord Attendee(UINT32 nId, BYTE byRole, BYTE byPresent)
{
    AttendeeRecord r = {};
    r.nUserId = nId;
    r.byRole = byRole;
    r.byPresent = byPresent;
    return r;
}

TEST(AttendanceOrder, PresentFirstThenByRole)
{
    struct Case
    {
        AttendeeRecord a, b;
        int nResult;
    } cases[] = {
        {Attendee(1, 2, 1), Attendee(2, 0, 0), -1}, // present listener before absent chair
        {Attendee(1, 0, 0), Attendee(2, 2, 1), 1},  {Attendee(1, 0, 1), Attendee(2, 1, 1), -1},
        {Attendee(1, 2, 1), Attendee(2, 1, 1), 1},  {Attendee(1, 1, 0), Attendee(2, 2, 0), -1},
        {Attendee(1, 1, 1), Attendee(2, 1, 1), -1}, // equal roles never compare equal
        {Attendee(1, 1, 7), Attendee(2, 1, 0), -1}, // any non-zero flag is present
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareAttendance(&c.a, &c.b), c.nResult) << c.a.nUserId << " " << (int)c.a.byRole;
}

TEST(ThreeSliceBitmap, SizeFromTheSkinAndStretchedMiddle)
{
    CString strSkinIni = g_strSkinIni, strConfigIni = g_strConfigIni;
    g_strSkinIni = GetAppDir() + "Skins\\Skin.ini";
    g_strConfigIni = GetAppDir() + "NoSuchConfig.ini";
    LoadSkin();

    CThreeSliceBitmap slices;
    EXPECT_EQ(slices.GetHeight(), 0);
    slices.LoadFromSkin(141, 5, 15, TRUE);
    EXPECT_EQ(slices.GetHeight(), 26);
    EXPECT_EQ(slices.GetWidth(), 40);

    // Drawn 100 wide: head 0-5 kept, middle 5-15 stretched to 5-75, tail 15-40 kept at 75-100.
    RECT rcSrc, rcDst;
    ASSERT_TRUE(slices.GetSlice(0, 100, &rcSrc, &rcDst));
    EXPECT_EQ(rcSrc, (RECT{0, 0, 5, 26}));
    EXPECT_EQ(rcDst, (RECT{0, 0, 5, 26}));
    ASSERT_TRUE(slices.GetSlice(1, 100, &rcSrc, &rcDst));
    EXPECT_EQ(rcSrc, (RECT{5, 0, 15, 26}));
    EXPECT_EQ(rcDst, (RECT{5, 0, 75, 26}));
    ASSERT_TRUE(slices.GetSlice(2, 100, &rcSrc, &rcDst));
    EXPECT_EQ(rcSrc, (RECT{15, 0, 40, 26}));
    EXPECT_EQ(rcDst, (RECT{75, 0, 100, 26}));
    // Narrower than head and tail: the middle disappears.
    EXPECT_FALSE(slices.GetSlice(1, 30, &rcSrc, &rcDst));

    // Above each other: the splits run down the bitmap.
    slices.LoadFromSkin(141, 4, 20, FALSE);
    ASSERT_TRUE(slices.GetSlice(1, 60, &rcSrc, &rcDst));
    EXPECT_EQ(rcSrc, (RECT{0, 4, 40, 20}));
    EXPECT_EQ(rcDst, (RECT{0, 4, 40, 54}));

    // A bitmap the skin lacks keeps the size of the last successful load.
    slices.LoadFromSkin(60000, 5, 15, TRUE);
    EXPECT_EQ(slices.GetHeight(), 26);
    CThreeSliceBitmap empty;
    empty.LoadFromSkin(60000, 5, 15, TRUE);
    EXPECT_EQ(empty.GetHeight(), 0);

    g_strSkinIni = strSkinIni;
    g_strConfigIni = strConfigIni;
}

} // namespace
