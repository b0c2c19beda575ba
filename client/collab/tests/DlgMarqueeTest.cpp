// The marquee dialog run for real: it opens with the given text, its edit refuses a 257th character, clear
// empties it and keeps the dialog open, send returns the text, cancel and close change nothing.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "DlgMarquee.h"
#include "ScopedModalHook.h"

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
