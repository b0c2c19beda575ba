// Tests of the kit's labels: alignment, fonts and clean text changes, under Xvfb.
#include "PromptDlg.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

#include "KitWindowFixture.h"

#include <string>
#include <vector>

namespace
{

// Pixels of the window's client area in the rectangle that differ from the background colour.
int InkIn(CWnd& wnd, const CRect& rc, COLORREF crBack)
{
    CClientDC dc(&wnd);
    int nInk = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            nInk += dc.GetPixel(x, y) != crBack;
    return nInk;
}

// A panel that paints its background only in WM_ERASEBKGND and whose WM_PAINT draws nothing, as the
// conference info bar does: a label's old text must still be cleared when its text changes.
class CValidatingPanel : public CWnd
{
public:
    static const COLORREF kBack = RGB(40, 90, 160);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, kBack);
        return TRUE;
    }
    afx_msg void OnPaint() { ValidateRect(NULL); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CValidatingPanel, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(KitWindowTest, TextChangeClearsTheOldTextOnAPanelWhosePaintOnlyValidates)
{
    CValidatingPanel panel;
    ASSERT_TRUE(panel.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "panel", WS_POPUP | WS_VISIBLE,
                               CRect(100, 100, 360, 140), NULL, 0));
    PumpFor(100);
    CTransparentStatic label;
    ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(6, 8, 246, 30), &panel, 1009));
    label.SetAlignLeft();
    label.SetTextColor(RGB(255, 255, 255));
    PumpFor(100);
    label.SetWindowText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    PumpFor(100);
    auto inkRight = [&]() { return InkIn(panel, CRect(130, 8, 246, 30), CValidatingPanel::kBack); };
    EXPECT_GT(inkRight(), 0) << "the long text reaches the right half";
    label.SetWindowText("W");
    PumpFor(100);
    EXPECT_EQ(inkRight(), 0) << "the old text stays under the new one";
    panel.DestroyWindow();
}

TEST_F(KitWindowTest, LabelAlignmentFontsAndCleanTextChanges)
{
    struct Case
    {
        BOOL bLeft, bCenter, bWrap;
        UINT nAlign;
    } cases[] = {
        {FALSE, FALSE, FALSE, DT_RIGHT},
        {TRUE, FALSE, FALSE, DT_LEFT},
        {FALSE, TRUE, FALSE, DT_CENTER},
        {TRUE, TRUE, FALSE, DT_LEFT}, // left wins over centre
        {TRUE, FALSE, TRUE, DT_CENTER | DT_WORDBREAK},
    };
    for (const Case& c : cases)
    {
        CTransparentStatic label;
        if (c.bLeft)
            label.SetAlignLeft();
        if (c.bCenter)
            label.SetAlignCenter();
        if (c.bWrap)
            label.SetWordWrap();
        UINT nFlags = label.GetDrawFlags();
        EXPECT_EQ(nFlags & (DT_LEFT | DT_CENTER | DT_RIGHT | DT_WORDBREAK), c.nAlign);
        EXPECT_EQ((nFlags & DT_END_ELLIPSIS) != 0, !c.bWrap);
    }

    // Bold and semibold copies of a UI font of height -12.
    LOGFONT lf;
    g_fontUI.GetLogFont(&lf);
    CFont saved;
    saved.CreateFontIndirect(&lf);
    g_fontUI.DeleteObject();
    LOGFONT lf12 = lf;
    lf12.lfHeight = -12;
    g_fontUI.CreateFontIndirect(&lf12);
    {
        CTransparentStatic bold, semibold;
        bold.SetBoldFont();
        semibold.SetSemiboldFont();
        LOGFONT got;
        bold.GetLabelFont()->GetLogFont(&got);
        EXPECT_EQ(got.lfHeight, -14);
        EXPECT_EQ(got.lfWeight, 700);
        semibold.GetLabelFont()->GetLogFont(&got);
        EXPECT_EQ(got.lfHeight, -13);
        EXPECT_EQ(got.lfWeight, FW_SEMIBOLD);
    }
    g_fontUI.DeleteObject();
    g_fontUI.CreateFontIndirect(&lf);

    // A long text replaced by a short one leaves nothing of the long one on the dialog.
    CFrameDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PROMPT, NULL));
    dlg.SetWindowPos(&CWnd::wndTopMost, 100, 100, 260, 100, SWP_SHOWWINDOW);
    CTransparentStatic label;
    label.SubclassDlgItem(IDC_PROMPT_MESSAGE, &dlg);
    label.SetAlignLeft();
    label.MoveWindow(6, 40, 240, 20);
    label.SetWindowText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    PumpFor(100);
    auto inkRight = [&]() { return InkIn(dlg, CRect(130, 40, 246, 60), g_crBackCol); };
    EXPECT_GT(inkRight(), 0) << "the long text reaches the right half";
    label.SetWindowText("W");
    PumpFor(100);
    EXPECT_EQ(inkRight(), 0);
    dlg.DestroyWindow();
}

} // namespace
