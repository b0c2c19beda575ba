// Tests of the kit's labels: alignment, fonts and clean text changes, under Xvfb.
#include "PromptDlg.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

#include "KitWindowFixture.h"

#include <string>
#include <vector>

namespace
{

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
    auto inkRight = [&]() {
        CClientDC dc(&dlg);
        int nInk = 0;
        for (int y = 40; y < 60; y++)
            for (int x = 130; x < 246; x++)
                nInk += dc.GetPixel(x, y) != g_crBackCol;
        return nInk;
    };
    EXPECT_GT(inkRight(), 0) << "the long text reaches the right half";
    label.SetWindowText("W");
    PumpFor(100);
    EXPECT_EQ(inkRight(), 0);
    dlg.DestroyWindow();
}

} // namespace
