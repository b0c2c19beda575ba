// Tests of the tool button, the flat link button and the icon push button.
#include "FlatPushButton.h"
#include "IconPushButton.h"
#include "SkinConfig.h"
#include "SkinDialog.h"
#include "ToolButton.h"
#include "UIFont.h"
#include "UIKitRes.h"

#include "KitTestHelpers.h"

#include <gtest/gtest.h>

namespace
{

// Plain skinned dialog on the prompt template; the tests subclass its IDOK and IDCANCEL items.
class CHostDlg : public CSkinDialog
{
public:
    CHostDlg() : CSkinDialog(IDD_PROMPT) {}
};

// A canvas the size of a control, and DrawItem on it.
struct Canvas
{
    // Creates a screen-compatible memory DC with a cx by cy bitmap and floods it with crFill. Any
    // pixel the button draws then shows up as a change from that colour.
    Canvas(int cx, int cy, COLORREF crFill) : m_cx(cx), m_cy(cy)
    {
        HDC hScreen = GetDC(NULL);
        m_hDC = CreateCompatibleDC(hScreen);
        m_hBitmap = CreateCompatibleBitmap(hScreen, cx, cy);
        ReleaseDC(NULL, hScreen);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        RECT rc = {0, 0, cx, cy};
        HBRUSH hBrush = CreateSolidBrush(crFill);
        FillRect(m_hDC, &rc, hBrush);
        DeleteObject(hBrush);
    }
    // The old object is selected back first, because a bitmap still selected into a DC cannot be
    // deleted.
    ~Canvas()
    {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    // Calls DrawItem directly with a full-draw DRAWITEMSTRUCT aimed at the canvas, so painting is
    // tested without WM_DRAWITEM or showing the window. nState goes into itemState.
    void Draw(CButton& button, UINT nState)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hwndItem = button.m_hWnd;
        dis.hDC = m_hDC;
        SetRect(&dis.rcItem, 0, 0, m_cx, m_cy);
        button.DrawItem(&dis);
    }
    // Counts the pixels that differ from cr. Given the fill colour, 0 means the button drew
    // nothing.
    int CountNot(COLORREF cr)
    {
        int n = 0;
        for (int y = 0; y < m_cy; y++)
            for (int x = 0; x < m_cx; x++)
                n += GetPixel(m_hDC, x, y) != cr;
        return n;
    }
    COLORREF Pixel(int x, int y) { return GetPixel(m_hDC, x, y); }
    int m_cx, m_cy;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

class OtherButtonsTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so font, paths and skin are shared. SetUp still makes a fresh host
    // dialog for each test.
    static void SetUpTestSuite()
    {
        CreateUIFont();
        InitAppPaths();
        LoadSkin();
    }
    void SetUp() override { ASSERT_TRUE(m_dlg.Create(IDD_PROMPT, NULL)); }
    void TearDown() override { m_dlg.DestroyWindow(); }
    CHostDlg m_dlg;
};

TEST_F(OtherButtonsTest, ToolButtonPaintsItsStateBitmapOrNothing)
{
    CToolButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDOK, &m_dlg));
    button.SetCaption("Go");
    {
        // Only one bitmap id set: nothing at all is painted, not even the caption.
        button.SetBitmaps(-1, 119);
        Canvas canvas(55, 22, RGB(1, 2, 3));
        canvas.Draw(button, 0);
        EXPECT_EQ(canvas.CountNot(RGB(1, 2, 3)), 0);
    }
    // The checks below show the first ID is the down picture and the second is the up one.
    button.SetBitmaps(116, 119);
    {
        Canvas canvas(55, 22, RGB(1, 2, 3));
        canvas.Draw(button, 0);
        EXPECT_EQ(canvas.Pixel(3, 3), SkinBitmapPixel(119, 3, 3)) << "up picture";
    }
    button.SetDown();
    EXPECT_TRUE(button.IsDown());
    {
        Canvas canvas(55, 22, RGB(1, 2, 3));
        canvas.Draw(button, 0);
        EXPECT_EQ(canvas.Pixel(3, 3), SkinBitmapPixel(116, 3, 3)) << "down picture";
    }
    button.SetUp();
    EXPECT_FALSE(button.IsDown());
}

// The caption a tool button draws is its window text as well, before and after a change, in ASCII and in
// double-byte text; set before the window exists, it is only drawn.
TEST_F(OtherButtonsTest, ToolButtonCaptionIsItsWindowText)
{
    CToolButton button;
    button.SetCaption("early");
    ASSERT_TRUE(button.SubclassDlgItem(IDOK, &m_dlg));
    button.SetBitmaps(116, 119);
    // Covers ASCII text, a double-byte string and the empty caption. The loop ends with the
    // caption empty.
    const char* captions[] = {"Users", "\xD3\xC3\xBB\xA7\xC1\xD0\xB1\xED", ""};
    for (const char* pszCaption : captions)
    {
        // Labels any failure with the caption in use.
        SCOPED_TRACE(pszCaption);
        button.SetCaption(pszCaption);
        CString strText;
        button.GetWindowText(strText);
        EXPECT_STREQ(pszCaption, (LPCSTR)strText);
    }
    // The caption is what is drawn over the picture.
    Canvas blank(55, 22, RGB(1, 2, 3)), drawn(55, 22, RGB(1, 2, 3));
    // blank is drawn with the empty caption the loop left behind, so the difference counted below
    // comes from the text alone.
    blank.Draw(button, 0);
    button.SetCaption("WWWW");
    drawn.Draw(button, 0);
    int nDiffer = 0;
    for (int y = 0; y < 22; y++)
        for (int x = 0; x < 55; x++)
            nDiffer += blank.Pixel(x, y) != drawn.Pixel(x, y);
    // More than 10 changed pixels shows the text was drawn, without pinning exact glyph pixels.
    EXPECT_GT(nDiffer, 10);
}

TEST_F(OtherButtonsTest, FlatButtonsLightOneAtATime)
{
    CFlatPushButton first, second;
    ASSERT_TRUE(first.SubclassDlgItem(IDOK, &m_dlg));
    ASSERT_TRUE(second.SubclassDlgItem(IDCANCEL, &m_dlg));
    // The dialog is shown topmost so the buttons sit on screen where SetCursorPos puts the mouse.
    m_dlg.SetWindowPos(&CWnd::wndTopMost, 100, 100, 260, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    first.MoveWindow(20, 60, 60, 22);
    second.MoveWindow(100, 60, 60, 22);
    // Lets pending move and paint messages run before the rectangles are read.
    PumpFor(50);
    // s_bLit is static and shared by every flat button, here and in later tests, so it starts
    // cleared.
    CFlatPushButton::s_bLit = FALSE;
    CRect rcFirst, rcSecond;
    first.GetWindowRect(&rcFirst);
    second.GetWindowRect(&rcSecond);

    SetCursorPos(rcFirst.CenterPoint().x, rcFirst.CenterPoint().y);
    // OnTimer is called by hand so the hover checks run in a fixed order, not on real timer ticks.
    first.OnTimer(1);
    EXPECT_TRUE(first.IsHot());
    EXPECT_TRUE(CFlatPushButton::s_bLit);

    // The mouse moves to the second button, whose timer runs first: it is hot but waits for the lit flag.
    SetCursorPos(rcSecond.CenterPoint().x, rcSecond.CenterPoint().y);
    second.OnTimer(1);
    EXPECT_TRUE(second.IsHot());
    first.OnTimer(1);
    EXPECT_FALSE(first.IsHot());
    EXPECT_FALSE(CFlatPushButton::s_bLit);
    second.OnTimer(1);
    EXPECT_TRUE(CFlatPushButton::s_bLit) << "lit one tick later";

    // Released with the mouse still over it: drawn not hot until the mouse moves again.
    CPoint pt(5, 5);
    // Client coordinates inside the 60 by 22 button.
    second.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    second.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_FALSE(second.IsHot());
    // The button-down may have captured the mouse. Releasing it and clearing s_bLit keep this
    // state out of later tests.
    ReleaseCapture();
    CFlatPushButton::s_bLit = FALSE;
}

TEST_F(OtherButtonsTest, IconPushButtonModes)
{
    // An owner-drawn template carries the BS_CHECKBOX bit: check mode, toggled by each click.
    CIconPushButton check;
    ASSERT_TRUE(check.SubclassDlgItem(IDOK, &m_dlg));
    EXPECT_TRUE(check.m_bCheckMode);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), 0);
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)check.m_hWnd);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), 1);
    m_dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)check.m_hWnd);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), 0);
    // A check state of 2 reads back as 1.
    check.SendMessage(BM_SETCHECK, 2);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), 1);

    // A default push button: owner-drawn from now on, and the dialog code follows BM_SETSTYLE.
    CButton plain;
    ASSERT_TRUE(plain.Create("Plain", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(10, 10, 70, 32), &m_dlg, 3001));
    // Detached so CIconPushButton can take over the handle, since MFC lets only one CWnd object
    // own it.
    HWND hPlain = plain.Detach();
    CIconPushButton push;
    ASSERT_TRUE(push.SubclassWindow(hPlain));
    EXPECT_FALSE(push.m_bCheckMode);
    EXPECT_TRUE(push.m_bDefault);
    // The type bits stay BS_OWNERDRAW after each BM_SETSTYLE below. The default state is tracked
    // in m_bDefault and the dialog code instead.
    EXPECT_EQ(push.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    EXPECT_TRUE(push.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
    push.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(push.m_bDefault);
    EXPECT_TRUE(push.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
    EXPECT_EQ(push.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    push.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(push.m_bDefault);
    EXPECT_EQ(push.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);

    // The face colour follows hover.
    push.m_crInBack = RGB(200, 0, 0);
    push.m_crOutBack = RGB(0, 0, 200);
    {
        // With the mouse off, the face uses m_crOutBack; with m_bMouseOn set, it uses m_crInBack.
        // The flag is reset afterwards.
        Canvas canvas(60, 22, RGB(1, 2, 3));
        canvas.Draw(push, 0);
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(0, 0, 200));
        push.m_bMouseOn = TRUE;
        canvas.Draw(push, 0);
        EXPECT_EQ(canvas.Pixel(1, 1), RGB(200, 0, 0));
        push.m_bMouseOn = FALSE;
    }
}

TEST_F(OtherButtonsTest, TransparentBackgroundKeepsTheFirstCopy)
{
    // Shown first so the parent pixels under the button are really on screen to be copied.
    m_dlg.SetWindowPos(&CWnd::wndTopMost, 100, 100, 260, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    CIconPushButton button;
    ASSERT_TRUE(button.SubclassDlgItem(IDCANCEL, &m_dlg));
    button.SetWindowText("");
    button.MoveWindow(100, 50, 40, 20);
    PumpFor(50);
    CClientDC dcParent(&m_dlg);
    // Fills exactly the button's rectangle in the parent, 100,50 to 140,70.
    dcParent.FillSolidRect(100, 50, 40, 20, RGB(10, 200, 30));
    button.UseTransparentBackground(FALSE);
    Canvas canvas(40, 20, RGB(1, 2, 3));
    canvas.Draw(button, 0);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(10, 200, 30)) << "the parent's pixels under the button";
    dcParent.FillSolidRect(100, 50, 40, 20, RGB(200, 10, 30));
    canvas.Draw(button, 0);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(10, 200, 30)) << "as they were at the first paint";
    button.UseTransparentBackground(FALSE);
    canvas.Draw(button, 0);
    EXPECT_EQ(canvas.Pixel(5, 5), RGB(200, 10, 30)) << "a new call takes a fresh copy";
}

} // namespace
