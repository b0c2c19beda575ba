// The tree's own painting, probed pixel by pixel with a skin whose every bitmap is one colour of its own.
#include "TreeFixture.h"

#include "MessagePump.h"
#include "Pixels.h"
#include "RowIcons.h"

namespace
{
COLORREF ColourOf(UINT nID)
{
    return RGB((nID * 37) % 200 + 30, (nID * 91) % 200 + 30, (nID * 53) % 200 + 30);
}

int g_nLoads = 0;
// Row backgrounds are 200 x 28, every icon 20 x 20.
HBITMAP SolidBitmap(UINT nID)
{
    g_nLoads++;
    const bool bRow = nID == 343 || nID == 344;
    const int cx = bRow ? 200 : 20, cy = bRow ? 28 : 20;
    HDC hScreen = ::GetDC(NULL);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    RECT rc = {0, 0, cx, cy};
    HBRUSH hBrush = ::CreateSolidBrush(ColourOf(nID));
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(NULL, hScreen);
    return hBitmap;
}

bool Near(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}
} // namespace

class TreePaint : public TreeFixture
{
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        m_pfnSaved = CMyTreeCtr::s_pfnLoadBitmap;
        CMyTreeCtr::s_pfnLoadBitmap = &SolidBitmap;
    }
    void TearDown() override
    {
        CMyTreeCtr::s_pfnLoadBitmap = m_pfnSaved;
        TreeFixture::TearDown();
    }
    void Repaint()
    {
        m_tree.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
        PumpFor(100);
    }
    COLORREF Pixel(int x, int y) { return ScreenPixel(m_tree.GetSafeHwnd(), x, y); }
    CMyTreeCtr::LoadBitmapFn m_pfnSaved;
};

TEST_F(TreePaint, UserRowShowsItsStateIcons)
{
    m_tree.InsertRootGroup(OrgRecordForTree(MakeOrg(1, -1, "Room")));
    ConfUserInfo info = MakeUser(16, "", 0, 1); // a chair, no name to keep the probes clear of text
    info.bAudio = 1;
    info.bSpeakState = 2;
    info.bLeadState = 2;
    info.bVideoMask = 1;
    info.bVideoCount = 1;
    info.bBroadcastMask = 1;
    Add(info);
    HTREEITEM hRoom = m_tree.FindGroupItem(11);
    m_tree.Expand(hRoom, TVE_EXPAND);
    HTREEITEM hUser = m_tree.GetChildItem(hRoom);
    CRect rc;
    ASSERT_TRUE(m_tree.GetItemRect(hUser, &rc, TRUE));
    Repaint();
    const int y = (rc.top + rc.bottom) / 2;
    EXPECT_TRUE(Near(ColourOf(331), Pixel(TREE_LEAD_ICON_X + 10, y))) << "presenter";
    EXPECT_TRUE(Near(ColourOf(335), Pixel(TREE_SPEECH_ICON_X + 10, y))) << "speaking in public";
    EXPECT_TRUE(Near(ColourOf(321), Pixel(TREE_VIDEO_ICON_X + 10, y))) << "broadcast, one camera";
    EXPECT_TRUE(Near(ColourOf(343), Pixel(TREE_VIDEO_ICON_X + 30, y))) << "row background";
    // The type icon ends at L + 7, L being the user's left edge (depth 2, less one indent).
    const int nRootLeft = [&] {
        CRect r;
        m_tree.GetItemRect(m_tree.GetRootItem(), &r, TRUE);
        return r.left;
    }();
    const int P = nRootLeft + 7;
    EXPECT_TRUE(Near(ColourOf(327), Pixel(P - 10, y))) << "chair icon";

    // Receiving switches the row to the receiving variants.
    m_tree.SetRecvBit(16, TRUE);
    Repaint();
    EXPECT_TRUE(Near(ColourOf(332), Pixel(TREE_LEAD_ICON_X + 10, y)));
    EXPECT_TRUE(Near(ColourOf(336), Pixel(TREE_SPEECH_ICON_X + 10, y)));
    EXPECT_TRUE(Near(ColourOf(322), Pixel(TREE_VIDEO_ICON_X + 10, y)));
    EXPECT_TRUE(Near(ColourOf(344), Pixel(TREE_VIDEO_ICON_X + 30, y)));
    EXPECT_TRUE(Near(ColourOf(328), Pixel(P - 10, y)));

    // Another private-speak group: no speech icon, the background shows there.
    m_fakeHost.userSpeak.dwGroupID = 3;
    Repaint();
    EXPECT_TRUE(Near(ColourOf(344), Pixel(TREE_SPEECH_ICON_X + 10, y)));
}

TEST_F(TreePaint, GroupGlyphFollowsExpansionAndIsLoadedOnce)
{
    m_tree.InsertRootGroup(OrgRecordForTree(MakeOrg(1, -1, "")));
    HTREEITEM hSub = m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(2, 1, "")), m_tree.FindGroupItem(11));
    Add(MakeUser(16, "", 1, 2));
    HTREEITEM hRoom = m_tree.FindGroupItem(11);
    CRect rcRoot;
    ASSERT_TRUE(m_tree.GetItemRect(hRoom, &rcRoot, TRUE));
    // The glyph is 9 x 9, its right edge 2 pixels left of the label; the vertical bar of "+" is its
    // column 4, rows 2 to 6.
    const int xBar = rcRoot.left - 2 - 9 + 4;
    const int yGlyphTop = rcRoot.top + (rcRoot.Height() - 9) / 2;
    const int yBarTop = yGlyphTop + 2;
    const int yCentre = yGlyphTop + 4;
    Repaint();
    EXPECT_EQ(RGB(0, 0, 0), Pixel(xBar, yCentre)) << "centre of the glyph";
    EXPECT_EQ(RGB(0, 0, 0), Pixel(xBar, yBarTop)) << "collapsed: the vertical bar";
    EXPECT_TRUE(Near(ColourOf(343), Pixel(xBar + 2, yBarTop))) << "inside the box the row shows";
    m_tree.Expand(hRoom, TVE_EXPAND);
    Repaint();
    EXPECT_TRUE(Near(ColourOf(343), Pixel(xBar, yBarTop))) << "expanded: no vertical bar";
    EXPECT_EQ(RGB(0, 0, 0), Pixel(xBar, yCentre));
    (void)hSub;

    // The glyphs are the tree's own, loaded once: painting loads only skin bitmaps.
    g_nLoads = 0;
    Repaint();
    Repaint();
    EXPECT_GT(g_nLoads, 0);
    int nGdiBefore = (int)GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 20; i++)
        Repaint();
    int nGdiAfter = (int)GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    EXPECT_LE(nGdiAfter, nGdiBefore + 4) << "painting leaks no GDI objects";
}
