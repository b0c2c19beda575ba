// The view records against byte fixtures: each type's builder writes the fixture and its parser reads it
// back; lengths and counts that disagree are refused; random and truncated records never read past their end.
#include "RectObj.h"
#include "ViewRecords.h"
#include "WBDrawSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;

// A red rectangle (10, 20)-(110, 220), pen 3 solid, as a VD_ADDOBJ for page 2 with id 0x11223344.
const Bytes kRectAdd = {
    0x01, 0x01, 0x00, 0x00, 0x00, 0x1F, 0x00,       // type, count 1, L = 31
    0x02, 0x00, 0x03, 0x44, 0x33, 0x22, 0x11, 0x16, 0x00, // page 2, rectangle, id, blob length 22
    0xFF, 0x00, 0x00, 0x00, 0x00, 0x03,             // colour 0x0000FF, style 0, width 3
    0x0A, 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, // (10, 20)
    0x6E, 0x00, 0x00, 0x00, 0xDC, 0x00, 0x00, 0x00, // (110, 220)
};

TEST(ViewRecords, RectangleAddObjIsThirtyEightBytes)
{
    CRectObj rect(0x11223344);
    rect.SetColor(0x0000FF);
    rect.SetPenWidth(3);
    rect.SetPenStyle(0);
    rect.SetBounds(RECT{10, 20, 110, 220});
    UINT nBlob = rect.WriteBlob(NULL, 0);
    ASSERT_EQ(22u, nBlob);
    // The head is 7 bytes and each entry head 9, so 7 + 9 + 22 = 38. L, the length after the head,
    // is 9 + 22 = 31.
    Bytes rec(VD_ADDOBJ_HEAD + VD_ENTRY_HEAD + nBlob);
    WriteAddObjHead(rec.data(), 1, (WORD)(VD_ENTRY_HEAD + nBlob));
    WriteAddEntryHead(rec.data() + VD_ADDOBJ_HEAD, 2, DRAW_RECT, rect.GetObjectId(), (WORD)nBlob);
    ASSERT_EQ(nBlob, rect.WriteBlob(rec.data() + VD_ADDOBJ_HEAD + VD_ENTRY_HEAD, nBlob));
    EXPECT_EQ(38u, rec.size());
    EXPECT_EQ(kRectAdd, rec);

    std::vector<VDAddEntry> entries;
    ASSERT_TRUE(ParseAddObj(rec.data(), rec.size(), entries));
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(2, entries[0].wPage);
    EXPECT_EQ(DRAW_RECT, entries[0].nType);
    EXPECT_EQ(0x11223344u, entries[0].dwId);
    EXPECT_EQ(22, entries[0].wBlobLength);
    // The blob pointer points into the record itself, at 7 + 9 = 16, not into a copy.
    EXPECT_EQ(rec.data() + 16, entries[0].pBlob);
}

TEST(ViewRecords, IdRecordsAndMovesMatchTheirFixtures)
{
    const DWORD ids[] = {0x01020304, 0xA0B0C0D0};
    Bytes del(DelObjLength(2));
    // 13 = type 1 + page 2 + count 2 + two ids of 4. Every multi-byte field is little-endian.
    EXPECT_EQ(13u, BuildDelObj(del.data(), 1, ids, 2));
    EXPECT_EQ((Bytes{0x02, 0x01, 0x00, 0x02, 0x00, 0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0}), del);
    VDIdRecord rec;
    ASSERT_TRUE(ParseDelObj(del.data(), del.size(), rec));
    EXPECT_EQ(1, rec.wPage);
    EXPECT_EQ((std::vector<DWORD>{0x01020304, 0xA0B0C0D0}), rec.ids);

    Bytes move(MoveObjLength(1));
    // 17 = type 1 + page 2 + delta 8 + count 2 + one id of 4. The -2 is written in two's
    // complement as FE FF FF FF.
    EXPECT_EQ(17u, BuildMoveObj(move.data(), 3, POINT{-2, 300}, ids, 1));
    EXPECT_EQ((Bytes{0x03, 0x03, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 0x01, 0x00, 0x00, 0x01, 0x00, 0x04, 0x03, 0x02,
                     0x01}),
              move);
    ASSERT_TRUE(ParseMoveObj(move.data(), move.size(), rec));
    EXPECT_EQ(-2, rec.delta.x);
    EXPECT_EQ(300, rec.delta.y);

    Bytes handle(VD_MOVEHANDLE_LEN);
    VDMoveHandle mh = {4, 0x0A0B0C0D, 7, {5, -6}};
    // 17 = type 1 + page 2 + id 4 + handle 2 + delta 8.
    EXPECT_EQ(17u, BuildMoveHandle(handle.data(), mh));
    EXPECT_EQ((Bytes{0x04, 0x04, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0x07, 0x00, 0x05, 0x00, 0x00, 0x00, 0xFA, 0xFF, 0xFF,
                     0xFF}),
              handle);

    Bytes page(VD_MOVEPAGE_LEN);
    VDMovePage mp = {1, (1279u << 16) | 400, 0};
    // 11 = type 1 + page 2 + the packed scroll value 4 + a last field of 4. (1279 << 16) | 400 is
    // 0x04FF0190, written low byte first.
    EXPECT_EQ(11u, BuildMovePage(page.data(), mp));
    EXPECT_EQ((Bytes{0x05, 0x01, 0x00, 0x90, 0x01, 0xFF, 0x04, 0x00, 0x00, 0x00, 0x00}), page);

    Bytes pointer(VD_POINTER_LEN);
    VDPointer vp = {0, 640, 480, {100, 200}};
    // 19 = type 1 + a 2-byte field + four 4-byte values: 640, 480, 100, 200.
    EXPECT_EQ(19u, BuildPointer(pointer.data(), vp));
    EXPECT_EQ((Bytes{0x06, 0x00, 0x00, 0x80, 0x02, 0x00, 0x00, 0xE0, 0x01, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0xC8,
                     0x00, 0x00, 0x00}),
              pointer);
}

// Records whose lengths or counts disagree: each parser refuses them.
TEST(ViewRecords, RefusesRecordsWhoseLengthsDisagree)
{
    // Each variant breaks one agreement: one byte more than 7 + L, an L one short, a count of 0,
    // or a bare head with L 0.
    Bytes addLong = kRectAdd;
    addLong.push_back(0); // L = length - 8
    Bytes addShortL = kRectAdd;
    addShortL[5] = 0x1E; // L = length - 6
    Bytes addNoCount = kRectAdd;
    addNoCount[1] = 0;
    Bytes addHeadOnly(kRectAdd.begin(), kRectAdd.begin() + 7);
    addHeadOnly[5] = 0;
    std::vector<VDAddEntry> entries;
    for (const Bytes* p : {&addLong, &addShortL, &addNoCount, &addHeadOnly})
        EXPECT_FALSE(ParseAddObj(p->data(), p->size(), entries));

    const DWORD ids[] = {1, 2, 3};
    Bytes del(DelObjLength(3));
    BuildDelObj(del.data(), 0, ids, 3);
    VDIdRecord rec;
    // This record is 17 bytes. Dropping 1 byte cuts the last id. Dropping 4 leaves room for two
    // ids while n says 3. The count raised to 4 promises more ids than the record holds. 4 bytes
    // cannot hold the 5-byte head.
    EXPECT_FALSE(ParseDelObj(del.data(), del.size() - 1, rec));
    EXPECT_FALSE(ParseDelObj(del.data(), del.size() - 4, rec)); // n says 3, room for 2
    del[3] = 4;
    EXPECT_FALSE(ParseDelObj(del.data(), del.size(), rec));
    EXPECT_FALSE(ParseDelObj(del.data(), 4, rec));

    Bytes move(MoveObjLength(3));
    BuildMoveObj(move.data(), 0, POINT{1, 1}, ids, 3);
    // This record is 25 bytes, so 21 leaves room for two of the three ids, and 12 bytes are less
    // than the 13-byte head.
    EXPECT_FALSE(ParseMoveObj(move.data(), move.size() + 0 - 4, rec));
    EXPECT_FALSE(ParseMoveObj(move.data(), 12, rec));

    // 18 bytes of room, so that a length one past the fixed 17 can be tried. Only exactly 17 is
    // expected to pass.
    Bytes handle(18);
    VDMoveHandle mh = {0, 1, 0, {1, 1}};
    BuildMoveHandle(handle.data(), mh);
    VDMoveHandle mhOut;
    EXPECT_FALSE(ParseMoveHandle(handle.data(), 16, mhOut));
    EXPECT_FALSE(ParseMoveHandle(handle.data(), 18, mhOut));
    EXPECT_TRUE(ParseMoveHandle(handle.data(), 17, mhOut));

    Bytes page(VD_MOVEPAGE_LEN);
    BuildMovePage(page.data(), VDMovePage{0, 1, 1});
    VDMovePage mpOut;
    EXPECT_FALSE(ParseMovePage(page.data(), 10, mpOut));

    Bytes pointer(VD_POINTER_LEN);
    BuildPointer(pointer.data(), VDPointer{0, 1, 1, {1, 1}});
    VDPointer vpOut;
    EXPECT_FALSE(ParsePointer(pointer.data(), 18, vpOut));
    // The type byte is checked as well: a correct length with the type of another record is
    // expected to be refused.
    pointer[0] = VD_MOVEPAGE;
    EXPECT_FALSE(ParsePointer(pointer.data(), 19, vpOut));
}

TEST(ViewRecords, AddObjTakesOnlyEntriesThatLieWithinTheRecord)
{
    // Count 3, but the second entry's blob length runs past L: only the first is taken.
    Bytes rec = kRectAdd;
    rec[1] = 3;
    // Page 0, type 3, id 1, and a blob length of 255 with only 2 bytes following, which runs past
    // L.
    Bytes second = {0x00, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x01, 0x02};
    rec.insert(rec.end(), second.begin(), second.end());
    WORD L = (WORD)(rec.size() - VD_ADDOBJ_HEAD);
    // L is written back little-endian into bytes 5 and 6, so the record still satisfies length = 7
    // + L.
    rec[5] = (BYTE)L;
    rec[6] = (BYTE)(L >> 8);
    std::vector<VDAddEntry> entries;
    ASSERT_TRUE(ParseAddObj(rec.data(), rec.size(), entries));
    EXPECT_EQ(1u, entries.size());
    // Count 1 with two entries' worth of bytes: one entry.
    rec = kRectAdd;
    rec.insert(rec.end(), kRectAdd.begin() + 7, kRectAdd.end());
    L = (WORD)(rec.size() - VD_ADDOBJ_HEAD);
    rec[5] = (BYTE)L;
    rec[6] = (BYTE)(L >> 8);
    ASSERT_TRUE(ParseAddObj(rec.data(), rec.size(), entries));
    EXPECT_EQ(1u, entries.size());
}

// Every parser over seeded random records and every truncation of valid ones: bounds only.
TEST(ViewRecords, RandomAndTruncatedRecordsStayInBounds)
{
    // A fixed seed makes a failing record reproducible.
    std::mt19937 rng(20261215);
    std::vector<VDAddEntry> entries;
    VDIdRecord ids;
    VDMoveHandle mh;
    VDMovePage mp;
    VDPointer vp;
    for (int i = 0; i < 20000; i++)
    {
        size_t n = rng() % 80;
        // Exactly n bytes on the heap, so that a read past the end is one past a heap block.
        std::unique_ptr<BYTE[]> p(new BYTE[n ? n : 1]);
        for (size_t k = 0; k < n; k++)
            p[k] = (BYTE)rng();
        // Type bytes 1 to 6 are those of the fixtures, so random bodies get past each parser's
        // type check instead of being refused on the first byte.
        if (n > 0)
            p[0] = (BYTE)(1 + rng() % 6);
        ParseAddObj(p.get(), n, entries);
        for (const VDAddEntry& e : entries)
            ASSERT_LE(e.pBlob + e.wBlobLength, p.get() + n);
        ParseDelObj(p.get(), n, ids);
        ParseMoveObj(p.get(), n, ids);
        ParseMoveHandle(p.get(), n, mh);
        ParseMovePage(p.get(), n, mp);
        ParsePointer(p.get(), n, vp);
    }
    // Every shorter prefix of the valid 38-byte record, the empty one included, is expected to be
    // refused.
    for (size_t n = 0; n < kRectAdd.size(); n++)
        EXPECT_FALSE(ParseAddObj(kRectAdd.data(), n, entries)) << n;
}

TEST(DrawSettings, StartValuesAndToolTable)
{
    WBDrawSettings s;
    EXPECT_EQ(0xFF0000u, s.crColor);
    // A negative LOGFONT height asks for a character height of 20 logical units.
    EXPECT_EQ(-20, s.lf.lfHeight);
    EXPECT_EQ(400, s.lf.lfWeight);
    EXPECT_EQ(0x30, s.lf.lfPitchAndFamily);
    EXPECT_STREQ("宋体", s.lf.lfFaceName);
    EXPECT_EQ(3, s.nPenWidth);
    EXPECT_EQ(0, s.nZoom);
    EXPECT_EQ(100, s.nZoomBase);
    EXPECT_EQ(WBTOOL_PENCIL, s.nTool);
    EXPECT_FALSE(s.bPointerSync);
    // Tool minus 3, but for text (12) and polygon (13).
    const int kinds[] = {DRAW_LINE, DRAW_ARROW, DRAW_RECT, DRAW_RECTFILL, DRAW_ROUNDRECT, DRAW_ROUNDRECTFILL,
                         DRAW_ELLIPSE, DRAW_ELLIPSEFILL, DRAW_TEXT, DRAW_POLY, DRAW_PEN, DRAW_PENCIL};
    // The table maps each tool from WBTOOL_LINE to WBTOOL_PENCIL by its offset from WBTOOL_LINE.
    for (int t = WBTOOL_LINE; t <= WBTOOL_PENCIL; t++)
        EXPECT_EQ(kinds[t - WBTOOL_LINE], GetToolInfo(t)->nObjectType) << t;
    EXPECT_EQ(DRAW_ICON, GetToolInfo(WBTOOL_HAND)->nObjectType);
    EXPECT_EQ(32806u, GetToolInfo(WBTOOL_PENCIL)->nCommand);
    EXPECT_STREQ("画笔", GetToolInfo(WBTOOL_PENCIL)->pszCaption);
    EXPECT_EQ(NULL, GetToolInfo(WBTOOL_POLY)->pszCaption);
    // Tool numbers outside the table are expected to give NULL, not an entry.
    EXPECT_EQ(NULL, GetToolInfo(16));
    EXPECT_EQ(NULL, GetToolInfo(-1));
}
} // namespace
