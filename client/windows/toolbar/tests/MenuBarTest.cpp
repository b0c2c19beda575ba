// The menu bar under the display: size of the entries, the hover, leave, click and select messages, the
// highlight while a popup is open, item rectangles, drawing and skin reload.
#include "MenuBar.h"

#include <gtest/gtest.h>

#include "HostWnd.h"
#include "HoverButton.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "SkinConfig.h"
#include "ToolbarIds.h"
#include "ToolbarTestEnv.h"

#include <math.h>
#include <string>
#include <vector>

namespace
{
// The bar's parent: records the selected entries.
class CBarParent : public CHostWnd
{
public:
    std::vector<int> m_selected;

protected:
    afx_msg LRESULT OnSelect(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(0, lParam);
        m_selected.push_back((int)wParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarParent, CHostWnd)
ON_MESSAGE(WM_MENUBAR_SELECT, OnSelect)
END_MESSAGE_MAP()

COLORREF BitmapCentre(CBitmap& bitmap)
{
    BITMAP bm;
    bitmap.GetBitmap(&bm);
    return BitmapPixel((HBITMAP)bitmap.GetSafeHandle(), bm.bmWidth / 2, bm.bmHeight - 2);
}
} // namespace

class MenuBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMenuBar::s_nHoverId = -1;
        CMenuBar::s_bPopupOpen = FALSE;
        ASSERT_TRUE(m_parent.CreateHost(400, 100));
        ASSERT_TRUE(m_bar.Create(10, 5, &m_parent, IDC_TB_MENUBAR));
        for (const char* psz : {"System", "Functions", "Manage", "Layout"})
            m_bar.AddItem(psz);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_parent.DestroyWindow();
        CMenuBar::s_nHoverId = -1;
        CMenuBar::s_bPopupOpen = FALSE;
    }
    HWND Entry(int i) { return m_bar.GetItem(i)->GetSafeHwnd(); }
    void Hover(int i) { ::SendMessage(Entry(i), WM_SETCURSOR, (WPARAM)Entry(i), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)); }
    void Leave(int i) { ::SendMessage(Entry(i), WM_MOUSELEAVE, 0, 0); }
    void Click(int i) { m_bar.SendMessage(WM_COMMAND, MAKEWPARAM(1000 + i, BN_CLICKED), (LPARAM)Entry(i)); }

    CBarParent m_parent;
    CMenuBar m_bar;
};

TEST_F(MenuBarTest, FourEntriesMakeABar248PixelsWide)
{
    CRect rc;
    m_bar.GetWindowRect(&rc);
    m_parent.ScreenToClient(&rc);
    EXPECT_EQ(CRect(10, 5, 258, 5 + m_bar.GetBarHeight()), rc);
    EXPECT_GT(m_bar.GetBarHeight(), 0) << "the height of skin bitmap 217";
    ASSERT_EQ(4, m_bar.GetItemCount());
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(1000 + i, m_bar.GetItem(i)->GetDlgCtrlID());
        CRect rcEntry;
        m_bar.GetItem(i)->GetWindowRect(&rcEntry);
        m_bar.ScreenToClient(&rcEntry);
        EXPECT_EQ(CRect(62 * i, 0, 62 * i + 62, 26), rcEntry) << i;
    }
    // Entry 2 spans the columns 124 to 185 of the bar.
    CRect rc2;
    ASSERT_TRUE(m_bar.GetItemRect(rc2, 2));
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    EXPECT_EQ(rcBar.left + 124, rc2.left);
    EXPECT_EQ(rcBar.left + 185, rc2.right - 1);
}

TEST_F(MenuBarTest, HoverLeaveClickAndSelect)
{
    Hover(1);
    EXPECT_EQ(1001, CMenuBar::s_nHoverId);
    EXPECT_EQ(1, m_bar.FindTrackingItem());
    // Moving to entry 2: the highlight moves with it.
    Leave(1);
    EXPECT_EQ(-1, CMenuBar::s_nHoverId);
    Hover(2);
    EXPECT_EQ(1002, CMenuBar::s_nHoverId);
    EXPECT_EQ(2, m_bar.FindTrackingItem());
    CRect rcHighlighted, rc2;
    ASSERT_TRUE(m_bar.GetItemRect(rcHighlighted, -1));
    ASSERT_TRUE(m_bar.GetItemRect(rc2, 2));
    EXPECT_EQ(rc2, rcHighlighted);

    Click(2);
    Click(0);
    EXPECT_EQ(std::vector<int>({2, 0}), m_parent.m_selected);

    // A click through the button itself reaches the parent as the same selection.
    m_parent.m_selected.clear();
    ::SendMessage(Entry(3), BM_CLICK, 0, 0);
    PumpFor(20);
    EXPECT_EQ(std::vector<int>({3}), m_parent.m_selected);
}

TEST_F(MenuBarTest, TheHighlightStaysWhileThePopupIsOpen)
{
    Hover(0);
    Click(0);
    CMenuBar::SetPopupOpen(TRUE); // as the toolbar does before it shows the popup
    Leave(0);                     // the mouse moves into the popup
    EXPECT_EQ(1000, CMenuBar::s_nHoverId);
    EXPECT_EQ(-1, m_bar.FindTrackingItem());
    CRect rc;
    EXPECT_TRUE(m_bar.GetItemRect(rc, -1));
    // Back over the bar: the popup flag drops and the highlight moves on.
    Hover(1);
    EXPECT_FALSE(CMenuBar::s_bPopupOpen);
    EXPECT_EQ(1001, CMenuBar::s_nHoverId);
}

TEST_F(MenuBarTest, ItemRectanglesFailWhereThereIsNoEntry)
{
    CRect rc(1, 2, 3, 4);
    EXPECT_FALSE(m_bar.GetItemRect(rc, -1)) << "nothing highlighted";
    EXPECT_FALSE(m_bar.GetItemRect(rc, 4));
    EXPECT_FALSE(m_bar.GetItemRect(rc, -2));
    EXPECT_EQ(CRect(1, 2, 3, 4), rc);
    // A hover id below the entries' ids is only stored.
    m_bar.SendMessage(WM_MENUBAR_HOVER, 5, 0);
    EXPECT_EQ(5, CMenuBar::s_nHoverId);
    EXPECT_FALSE(m_bar.GetItemRect(rc, -1));

    CMenuBar empty;
    ASSERT_TRUE(empty.Create(0, 40, &m_parent, 11001));
    EXPECT_FALSE(empty.GetItemRect(rc, 0));
    EXPECT_EQ(-1, empty.FindTrackingItem());
    CRect rcEmpty;
    empty.GetWindowRect(&rcEmpty);
    EXPECT_EQ(0, rcEmpty.Width());
    empty.DestroyWindow();
}

TEST_F(MenuBarTest, EntriesDrawTheHoverBitmapWhenHighlightedAndKeepTheirObjectsOverASkinChange)
{
    COLORREF crHover = BitmapCentre(m_bar.m_bmpHover), crNormal = BitmapCentre(m_bar.m_bmpNormal);
    ASSERT_NE(crHover, crNormal) << "the sample skin draws them apart";
    Hover(1);
    m_bar.GetItem(1)->UpdateWindow();
    m_bar.GetItem(2)->UpdateWindow();
    PumpFor(50);
    EXPECT_EQ(crHover, ScreenPixel(Entry(1), 30, 22));
    EXPECT_EQ(crNormal, ScreenPixel(Entry(2), 30, 22));

    CBitmap* pBefore = &m_bar.m_bmpHover;
    HGDIOBJ hOldHover = m_bar.m_bmpHover.GetSafeHandle();
    UseTestSkin(1);
    m_bar.ReloadBitmaps();
    EXPECT_EQ(pBefore, &m_bar.m_bmpHover);
    EXPECT_NE(hOldHover, m_bar.m_bmpHover.GetSafeHandle());
    COLORREF crNewHover = BitmapCentre(m_bar.m_bmpHover);
    m_bar.GetItem(1)->UpdateWindow();
    PumpFor(50);
    EXPECT_EQ(crNewHover, ScreenPixel(Entry(1), 30, 22)) << "the entry draws the reloaded bitmap";
    UseTestSkin(0);
}

// The entries paint themselves: once the bar is hidden and shown again (full screen and back) or repainted
// with its children, each entry still shows its picture.
TEST_F(MenuBarTest, EntriesAreDrawnAgainWhenTheBarIsShownAgain)
{
    const COLORREF crNormal = BitmapCentre(m_bar.m_bmpNormal);
    PumpFor(100);
    ASSERT_EQ(crNormal, ScreenPixel(Entry(2), 30, 22));
    m_bar.ShowWindow(SW_HIDE);
    PumpFor(50);
    m_bar.ShowWindow(SW_SHOW);
    PumpFor(100);
    EXPECT_EQ(crNormal, ScreenPixel(Entry(2), 30, 22)) << "after the bar was shown again";
    m_parent.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    PumpFor(100);
    EXPECT_EQ(crNormal, ScreenPixel(Entry(2), 30, 22)) << "after a repaint of the bar's parent";
}

namespace
{
double Linear(int nChannel)
{
    const double c = nChannel / 255.0;
    return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(double r, double g, double b)
{
    return 0.2126 * Linear((int)r) + 0.7152 * Linear((int)g) + 0.0722 * Linear((int)b);
}

// Contrast of the entries' text colour, 0xF1F1F1, over the mean of a bitmap's text band (rows 6 to 24).
double TextContrast(HBITMAP hBitmap)
{
    BITMAP bm;
    ::GetObject(hBitmap, sizeof(bm), &bm);
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 6; y < 24 && y < bm.bmHeight; y++)
        for (int x = 0; x < bm.bmWidth; x++, n++)
        {
            const COLORREF cr = BitmapPixel(hBitmap, x, y);
            r += GetRValue(cr), g += GetGValue(cr), b += GetBValue(cr);
        }
    if (n == 0)
        return 0;
    const double dBack = Luminance(r / n, g / n, b / n);
    const double dText = Luminance(0xF1, 0xF1, 0xF1);
    return (dText + 0.05) / (dBack + 0.05);
}
} // namespace

// In every skin of the program directory the entries' text, drawn in 0xF1F1F1, reads on the entries' pictures
// (217 middle, 218 first, 219 last) with at least the contrast of 4.5 to 1 that ordinary text needs.
TEST(MenuBarSkinTest, TheEntryTextReadsOnTheEntryPicturesOfEverySkin)
{
    char szIni[MAX_PATH];
    ASSERT_NE(0u, ::GetFullPathNameA("Skins\\Skin.ini", MAX_PATH, szIni, NULL));
    int nSkins = 0;
    for (int i = 0; i < 20; i++)
    {
        char szSection[32], szName[64] = {0};
        snprintf(szSection, sizeof(szSection), "ResDetail_%d", i);
        if (::GetPrivateProfileStringA(szSection, "Name", "", szName, sizeof(szName), szIni) == 0)
            continue;
        const std::string strPath = std::string("Skins\\") + szName;
        HMODULE hSkin = ::LoadLibraryExA(strPath.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE((HMODULE)NULL, hSkin) << strPath;
        nSkins++;
        for (UINT nID : {217u, 218u, 219u})
        {
            HBITMAP hBitmap = (HBITMAP)::LoadImageA(hSkin, MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
            ASSERT_NE((HBITMAP)NULL, hBitmap) << szName << " " << nID;
            EXPECT_GE(TextContrast(hBitmap), 4.5) << szName << " bitmap " << nID;
            ::DeleteObject(hBitmap);
        }
        ::FreeLibrary(hSkin);
    }
    EXPECT_GE(nSkins, 2);
}
