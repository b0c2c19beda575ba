// The marquee dialog run for real: it opens with the given text, its edit refuses a 257th character, clear
// empties it and keeps the dialog open, send returns the text, cancel and close change nothing.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "DlgMarquee.h"
#include "EnglishTexts.h"
#include "ScopedModalHook.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"
#include "UIFont.h"

namespace
{
// Runs the dialog with the text; at the shown stage the action drives it.
INT_PTR RunDialog(CDlgMarquee& dlg, std::function<void(CDlgMarquee&)> action)
{
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
        if (pRequest->nStage == afxModalShown)
            action(dlg);
        return FALSE;
    });
    return dlg.DoModal();
}

CString EditText(CDlgMarquee& dlg)
{
    CString str;
    dlg.GetDlgItemText(CDlgMarquee::IDC_TEXT, str);
    return str;
}
} // namespace

TEST(DlgMarqueeTest, OpensWithTheLastTextAndSendsTheEditedOne)
{
    CDlgMarquee dlg;
    dlg.m_strText = "last text";
    CString strShown;
    const INT_PTR n = RunDialog(dlg, [&](CDlgMarquee& d) {
        strShown = EditText(d);
        d.SetDlgItemText(CDlgMarquee::IDC_TEXT, "new text");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, n);
    EXPECT_STREQ("last text", strShown);
    EXPECT_STREQ("new text", dlg.m_strText);
}

TEST(DlgMarqueeTest, TheEditRefusesA257thCharacter)
{
    CDlgMarquee dlg;
    dlg.m_strText = CString(std::string(256, 'a').c_str());
    RunDialog(dlg, [&](CDlgMarquee& d) {
        CWnd* pEdit = d.GetDlgItem(CDlgMarquee::IDC_TEXT);
        pEdit->SendMessage(EM_SETSEL, 256, 256);
        pEdit->SendMessage(WM_CHAR, 'b', 0);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(256, dlg.m_strText.GetLength());
    EXPECT_EQ(-1, dlg.m_strText.Find('b'));
}

TEST(DlgMarqueeTest, ClearEmptiesTheTextAndKeepsTheDialogOpen)
{
    CDlgMarquee dlg;
    dlg.m_strText = "something";
    bool bOpenAfterClear = false;
    CString strAfterClear;
    const INT_PTR n = RunDialog(dlg, [&](CDlgMarquee& d) {
        d.SendMessage(WM_COMMAND, CDlgMarquee::IDC_CLEAR, 0);
        bOpenAfterClear = d.GetSafeHwnd() != NULL && ::IsWindow(d.GetSafeHwnd());
        strAfterClear = EditText(d);
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(bOpenAfterClear);
    EXPECT_TRUE(strAfterClear.IsEmpty());
    EXPECT_EQ(IDOK, n);
    EXPECT_TRUE(dlg.m_strText.IsEmpty());
}

TEST(DlgMarqueeTest, CancelAndCloseLeaveTheText)
{
    for (UINT nID : {(UINT)IDCANCEL, (UINT)CDlgMarquee::IDC_CLOSE})
    {
        CDlgMarquee dlg;
        dlg.m_strText = "kept";
        const INT_PTR n = RunDialog(dlg, [&](CDlgMarquee& d) {
            d.SetDlgItemText(CDlgMarquee::IDC_TEXT, "typed");
            d.SendMessage(WM_COMMAND, nID, 0);
        });
        EXPECT_EQ(IDCANCEL, n) << nID;
        EXPECT_STREQ("kept", dlg.m_strText) << nID;
    }
}

// The dialog's skinned look: a skinned dialog of 343 x 147 pixels; the three text buttons and the close button
// are skin buttons with their pictures and the language texts of IDD275_1 to _3 in the UI font; the title in
// bold white and the label are transparent labels; the edit takes the UI font.
TEST(DlgMarqueeTest, TheDialogWearsTheSkin)
{
    UseEnglishTexts();
    CreateUIFont();
    CDlgMarquee dlg;
    bool bChecked = false;
    RunDialog(dlg, [&](CDlgMarquee& d) {
        bChecked = true;
        EXPECT_NE(nullptr, dynamic_cast<CSkinDialog*>(&d));
        CRect rc;
        d.GetWindowRect(&rc);
        EXPECT_EQ(CSize(343, 147), rc.Size());
        const struct
        {
            UINT nID;
            const char* pszKey; // the caption, or null for the close button
            int nBitmaps[4];    // normal, pressed, hover, disabled
            CRect rc;           // left, top, right, bottom in the dialog
        } buttons[] = {
            {IDOK, "IDD275_1", {119, 116, 118, 117}, CRect(120, 116, 175, 138)},
            {CDlgMarquee::IDC_CLEAR, "IDD275_3", {119, 116, 118, 117}, CRect(196, 116, 251, 138)},
            {IDCANCEL, "IDD275_2", {119, 116, 118, 117}, CRect(272, 116, 327, 138)},
            {CDlgMarquee::IDC_CLOSE, nullptr, {120, 122, 121, 0}, CRect(310, 4, 332, 24)},
        };
        for (const auto& b : buttons)
        {
            CSkinButton* pButton = dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, b.nID)));
            ASSERT_NE(nullptr, pButton) << b.nID;
            for (int i = 0; i < 4; i++)
                EXPECT_EQ(b.nBitmaps[i], pButton->m_nBitmapIds[i]) << b.nID << " picture " << i;
            CRect rcButton;
            pButton->GetWindowRect(&rcButton);
            d.ScreenToClient(&rcButton);
            EXPECT_EQ(b.rc, rcButton) << b.nID;
            if (b.pszKey == nullptr)
                continue;
            CString str;
            pButton->GetWindowText(str);
            EXPECT_EQ(Lang(b.pszKey), (LPCSTR)str) << b.nID;
            EXPECT_NE("Not found", Lang(b.pszKey));
            LOGFONT lfUI, lfButton;
            g_fontUI.GetLogFont(&lfUI);
            ASSERT_TRUE(pButton->m_fontNormal.GetSafeHandle() != NULL) << b.nID;
            pButton->m_fontNormal.GetLogFont(&lfButton);
            EXPECT_EQ(lfUI.lfHeight, lfButton.lfHeight) << b.nID;
            EXPECT_STREQ(lfUI.lfFaceName, lfButton.lfFaceName) << b.nID;
        }
        CTransparentStatic* pTitle =
            dynamic_cast<CTransparentStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, CDlgMarquee::IDC_TITLE)));
        ASSERT_NE(nullptr, pTitle);
        EXPECT_EQ(RGB(255, 255, 255), pTitle->GetTextColor());
        LOGFONT lf;
        ASSERT_NE(nullptr, pTitle->GetLabelFont());
        pTitle->GetLabelFont()->GetLogFont(&lf);
        EXPECT_GE(lf.lfWeight, FW_BOLD);
        EXPECT_NE(nullptr,
                  dynamic_cast<CTransparentStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, CDlgMarquee::IDC_LABEL))));
        EXPECT_EQ(g_fontUI.GetSafeHandle(), (HFONT)d.SendDlgItemMessage(CDlgMarquee::IDC_TEXT, WM_GETFONT));
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(bChecked);
}
