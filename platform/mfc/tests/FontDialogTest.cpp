// CFontDialog: the initial LOGFONT and flags, the modal hook, and the system dialog driven as a user would
// (face, size, underline, then OK or Cancel).
#include "GuiTestHelpers.h"
#include "SystemDialogDriver.h"

#include <afxdlgs.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// The LOGFONT is zeroed first, so the memcmp checks can compare every byte, including the unused
// tail of lfFaceName. A negative lfHeight asks GDI for a character height of 12 units.
LOGFONTA InitialFont()
{
    LOGFONTA lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(lf.lfFaceName, "Tahoma");
    return lf;
}

TEST(FontDialog, ConstructorFillsTheStructure)
{
    LOGFONTA lf = InitialFont();
    // The constructor copies lf into m_lf, points m_cf.lpLogFont at that copy and adds
    // CF_INITTOLOGFONTSTRUCT.
    CFontDialog dlg(&lf);
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CCommonDialog)));
    EXPECT_EQ(dlg.m_cf.lStructSize, sizeof(CHOOSEFONTA));
    EXPECT_EQ(dlg.m_cf.lpLogFont, &dlg.m_lf);
    EXPECT_EQ(dlg.m_cf.Flags, (DWORD)(CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT));
    EXPECT_EQ(memcmp(&dlg.m_lf, &lf, sizeof(lf)), 0);
    EXPECT_EQ(dlg.GetFaceName(), "Tahoma");

    CFontDialog plain;
    EXPECT_EQ(plain.m_cf.Flags, (DWORD)(CF_SCREENFONTS | CF_EFFECTS)) << "no initial font, none to start from";
}

TEST(FontDialog, TheModalHookAnswersFirst)
{
    LOGFONTA lf = InitialFont();
    INT_PTR nAnswer = IDOK;
    CWnd* pSeen = NULL;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        // Stages other than afxModalBefore return FALSE, which leaves those stages to the normal
        // path.
        if (pRequest->nStage != afxModalBefore)
            return FALSE;
        pSeen = pRequest->pWnd;
        CFontDialog* pDlg = (CFontDialog*)pRequest->pWnd;
        if (nAnswer == IDOK)
        {
            lstrcpyA(pDlg->m_cf.lpLogFont->lfFaceName, "\xCB\xCE\xCC\xE5"); // 宋体
            pDlg->m_cf.lpLogFont->lfWeight = FW_BOLD;
            pDlg->m_cf.lpLogFont->lfItalic = TRUE;
            // iPointSize is in tenths of a point, so 140 means 14 points, and GetSize returns it
            // unchanged.
            pDlg->m_cf.iPointSize = 140;
            pDlg->m_cf.rgbColors = RGB(200, 0, 0);
        }
        *pnResult = nAnswer;
        return TRUE;
    });
    {
        CFontDialog dlg(&lf);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(pSeen, &dlg);
        LOGFONTA lfChosen;
        dlg.GetCurrentFont(&lfChosen);
        EXPECT_STREQ(lfChosen.lfFaceName, "\xCB\xCE\xCC\xE5");
        EXPECT_EQ(dlg.GetFaceName(), "\xCB\xCE\xCC\xE5");
        EXPECT_TRUE(dlg.IsBold());
        EXPECT_TRUE(dlg.IsItalic());
        EXPECT_FALSE(dlg.IsUnderline());
        EXPECT_EQ(dlg.GetSize(), 140);
        EXPECT_EQ(dlg.GetColor(), RGB(200, 0, 0));
        EXPECT_STREQ(lf.lfFaceName, "Tahoma") << "the caller's own LOGFONT is only the start";
    }
    nAnswer = IDCANCEL;
    {
        CFontDialog dlg(&lf);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // A cancel from the hook writes nothing, so m_lf still equals the initial copy byte for
        // byte.
        EXPECT_EQ(memcmp(&dlg.m_lf, &lf, sizeof(lf)), 0);
    }
}

// Selects an item of a combo box of the font dialog and tells the dialog, as a click in the list does.
void SelectComboItem(HWND hDlg, int nID, int nIndex)
{
    HWND hCombo = GetDlgItem(hDlg, nID);
    SendMessageA(hCombo, CB_SETCURSEL, nIndex, 0);
    // CB_SETCURSEL sends no notification of its own, so the CBN_SELCHANGE is sent by hand. That
    // lets the dialog react to the new face, for example by refilling the size list.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nID, CBN_SELCHANGE), (LPARAM)hCombo);
}

std::string ComboItemText(HWND hDlg, int nID, int nIndex)
{
    char sz[256] = "";
    // If CB_GETLBTEXT fails, the buffer keeps its empty initial value, and the loop then skips
    // that face.
    SendDlgItemMessageA(hDlg, nID, CB_GETLBTEXT, nIndex, (LPARAM)sz);
    return sz;
}

TEST(FontDialog, SystemDialogReturnsTheChosenFont)
{
    LOGFONTA lf = InitialFont();
    CFontDialog dlg(&lf);
    std::string strFace;
    bool bEffectsShown = false;
    SystemDialogDriver driver(NULL, [&](HWND hDlg) {
        // Screen fonts with effects: the underline and strike-out boxes are there.
        bEffectsShown = IsWindowVisible(GetDlgItem(hDlg, chx1)) && IsWindowVisible(GetDlgItem(hDlg, chx2));
        // Another face than the initial one that offers 20 points; 20 points; underlined.
        int nFaces = (int)SendDlgItemMessageA(hDlg, cmb1, CB_GETCOUNT, 0, 0);
        // The loop ends at the first face it accepts, because setting strFace stops it.
        for (int nFace = 0; nFace < nFaces && strFace.empty(); nFace++)
        {
            std::string strName = ComboItemText(hDlg, cmb1, nFace);
            // The initial face is skipped so that the result shows a real change. Names starting
            // with '@' are the vertical variants of a face.
            if (strName == "Tahoma" || strName.empty() || strName[0] == '@')
                continue;
            SelectComboItem(hDlg, cmb1, nFace);
            // A start index of -1 searches the whole size list. A face that has no exact "20"
            // entry is skipped.
            int nSize = (int)SendDlgItemMessageA(hDlg, cmb3, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "20");
            if (nSize < 0)
                continue;
            SelectComboItem(hDlg, cmb3, nSize);
            strFace = strName;
        }
        // BM_CLICK toggles chx2, which the test later reads back as underline.
        SendDlgItemMessageA(hDlg, chx2, BM_CLICK, 0, 0);
        SystemDialogDriver::ClickButton(hDlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_TRUE(driver.Found());
    EXPECT_TRUE(bEffectsShown);
    ASSERT_FALSE(strFace.empty());
    LOGFONTA lfChosen;
    dlg.GetCurrentFont(&lfChosen);
    EXPECT_EQ(std::string(lfChosen.lfFaceName), strFace);
    EXPECT_EQ(dlg.GetFaceName(), strFace.c_str());
    EXPECT_EQ(dlg.GetSize(), 200);
    HDC hdc = GetDC(NULL);
    int nDpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(NULL, hdc);
    // For example, at 96 dpi MulDiv(20, 96, 72) = 26.67, which rounds to 27, so lfHeight is -27.
    EXPECT_EQ(lfChosen.lfHeight, -MulDiv(20, nDpi, 72));
    EXPECT_TRUE(dlg.IsUnderline());
    EXPECT_FALSE(dlg.IsStrikeOut());
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
}

TEST(FontDialog, SystemDialogCancelledKeepsTheFont)
{
    LOGFONTA lf = InitialFont();
    CFontDialog dlg(&lf);
    SystemDialogDriver driver(NULL, [&](HWND hDlg) {
        SendDlgItemMessageA(hDlg, chx2, BM_CLICK, 0, 0);
        SystemDialogDriver::ClickButton(hDlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Found());
    EXPECT_EQ(memcmp(&dlg.m_lf, &lf, sizeof(lf)), 0) << "face " << dlg.m_lf.lfFaceName << ", height "
                                                    << dlg.m_lf.lfHeight << ", underline "
                                                    << (int)dlg.m_lf.lfUnderline;
    // After a cancel, iPointSize was never filled in, so GetSize reports 0.
    EXPECT_EQ(dlg.GetSize(), 0);
}

} // namespace
