// Tests of the prompt dialog: its styles, countdown, answers and the modeless form, under Xvfb.
#include "PromptDlg.h"

#include "KitWindowFixture.h"
#include "Stopwatch.h"

#include <string>
#include <vector>

namespace
{

// Converts a child's screen rectangle into the dialog's client coordinates, the frame the expected
// layout numbers use. A control with nID must exist.
CRect ChildRect(CWnd& dlg, int nID)
{
    CRect rc;
    dlg.GetDlgItem(nID)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc;
}

TEST_F(KitWindowTest, PromptStylesLayOutTheirButtonsAndTexts)
{
    // One row per style: window size, OK top-left and width, and whether Cancel is visible. It
    // also holds the language keys of both button texts and the text the message control should
    // show.
    struct Case
    {
        int nStyle;
        int cx, cy;
        CPoint ptOK;
        int cxOK;
        BOOL bCancel;
        const char *pszOK, *pszCancel, *pszMessage;
    } cases[] = {
        {PROMPT_OK, 260, 100, CPoint(100, 66), 55, FALSE, "IDS_POPOK", NULL, "message"},
        {PROMPT_OKCANCEL, 260, 100, CPoint(46, 66), 55, TRUE, "IDS_POPOK", "IDS_POPCANCEL", "message"},
        {PROMPT_YESNO, 260, 100, CPoint(46, 66), 55, TRUE, "IDS_POPYES", "IDS_POPNO", "message"},
        {PROMPT_OPENPHOTOS, 260, 100, CPoint(46, 66), 99, TRUE, "IDS_MENU_OPENPIC", "IDS_BTN_CLOSE", "message"},
        {PROMPT_OKCANCEL_TEXT, 260, 100, CPoint(46, 66), 55, TRUE, "IDS_BTN_OK", "IDS_BTN_CANCEL", "extra"},
        {PROMPT_NEWVERSION, 360, 220, CPoint(102, 180), 55, TRUE, "IDD164_1", "IDD1017_2", "message"},
    };
    for (const Case& c : cases)
    {
        // The dialog gets both "message" and "extra", so each row's expected message shows which
        // one its style displays. Only PROMPT_OKCANCEL_TEXT shows the extra text.
        CPromptDlg dlg("Title", "message", 0, c.nStyle, NULL, "extra");
        ASSERT_TRUE(dlg.Create(CPromptDlg::IDD, NULL)) << c.nStyle;
        CRect rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.Width(), c.cx) << c.nStyle;
        EXPECT_EQ(rc.Height(), c.cy) << c.nStyle;
        // An empty region serves as the buffer GetWindowRgn copies into. ERROR would mean the
        // window has no region.
        HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
        EXPECT_NE(dlg.GetWindowRgn(hRgn), ERROR);
        EXPECT_FALSE(PtInRegion(hRgn, 0, 0)) << "rounded corners";
        EXPECT_TRUE(PtInRegion(hRgn, c.cx / 2, c.cy / 2));
        DeleteObject(hRgn);
        CRect rcOK = ChildRect(dlg, IDOK);
        EXPECT_EQ(rcOK.TopLeft(), c.ptOK) << c.nStyle;
        EXPECT_EQ(rcOK.Width(), c.cxOK) << c.nStyle;
        EXPECT_EQ(rcOK.Height(), 22);
        CString str;
        dlg.GetDlgItem(IDOK)->GetWindowText(str);
        EXPECT_STREQ(str, GetLangString(c.pszOK)) << c.nStyle;
        // Equality alone would still pass if both sides read the same fallback; this rules out the
        // Not found text.
        EXPECT_STRNE(str, "Not found") << c.pszOK;
        // WS_VISIBLE is tested on the style, not with IsWindowVisible. The dialog is never shown,
        // and IsWindowVisible also checks the parent.
        EXPECT_EQ((dlg.GetDlgItem(IDCANCEL)->GetStyle() & WS_VISIBLE) != 0, c.bCancel) << c.nStyle;
        if (c.pszCancel != NULL)
        {
            dlg.GetDlgItem(IDCANCEL)->GetWindowText(str);
            EXPECT_STREQ(str, GetLangString(c.pszCancel)) << c.nStyle;
            // Cancel sits on the same row as OK.
            EXPECT_EQ(ChildRect(dlg, IDCANCEL).top, c.ptOK.y);
        }
        dlg.GetDlgItem(IDC_PROMPT_MESSAGE)->GetWindowText(str);
        EXPECT_STREQ(str, c.pszMessage) << c.nStyle;
        dlg.GetDlgItem(IDC_PROMPT_TITLE)->GetWindowText(str);
        EXPECT_STREQ(str, "Title");
        BOOL bLines = (dlg.GetDlgItem(IDC_PROMPT_LINE1)->GetStyle() & WS_VISIBLE) != 0;
        // The separator line is visible only for the new-version style.
        EXPECT_EQ(bLines, c.nStyle == PROMPT_NEWVERSION) << c.nStyle;
        EXPECT_TRUE(dlg.GetExStyle() & WS_EX_TOPMOST);
        dlg.DestroyWindow();
    }
}

// Records what the prompt asked to open, prefixed "url " or "run ". It is installed as the
// s_pfnOpen hook, so no program is started.
std::vector<CString> g_opened;
void RecordOpen(const CString& strTarget, BOOL bUrl) { g_opened.push_back(CString(bUrl ? "url " : "run ") + strTarget); }

TEST_F(KitWindowTest, PromptCountdownPressesOK)
{
    g_opened.clear();
    // The static hook is saved here and put back at the end.
    CPromptDlg::OpenFunc pfnSaved = CPromptDlg::s_pfnOpen;
    CPromptDlg::s_pfnOpen = RecordOpen;
    CPromptDlg::s_strPhotoPath = "C:\\My Photos";
    {
        // A countdown of 1 makes the prompt press OK by itself. The 900 ms floor allows for timer
        // slack just under a full second.
        CPromptDlg dlg("Title", "Closes by itself", 1, PROMPT_OK, NULL, "");
        CStopwatch watch;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_GE(watch.ElapsedMs(), 900u);
    }
    // PROMPT_OK opens nothing when its countdown ends.
    EXPECT_TRUE(g_opened.empty());
    {
        CPromptDlg dlg("Title", "Photos", 1, PROMPT_OPENPHOTOS, NULL, "");
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    ASSERT_EQ(g_opened.size(), 1u);
    // When OK is pressed, PROMPT_OPENPHOTOS asks to run explorer with the photo path in quotes.
    EXPECT_STREQ(g_opened[0], "run explorer \"C:\\My Photos\"");
    CPromptDlg::s_pfnOpen = pfnSaved;
}

// Returns FALSE so the dialog runs normally, and posts Esc once it is shown.
BOOL CALLBACK PressEscape(const AFX_MODAL_REQUEST* pRequest, INT_PTR*, void*)
{
    if (pRequest->nStage == afxModalShown)
        pRequest->pWnd->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    return FALSE;
}

// Answers IDOK before the dialog runs and records the template it would have used. Other stages
// are left to run.
BOOL CALLBACK AnswerOK(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    *(UINT*)pParam = pRequest->nIDTemplate;
    *pnResult = IDOK;
    return TRUE;
}

TEST_F(KitWindowTest, PromptAnswersThroughEscapeAndTheTestHook)
{
    AfxSetModalHook(PressEscape, NULL);
    {
        CPromptDlg dlg("Title", "One button", 0, PROMPT_OK, NULL, "");
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "Esc cancels even without a Cancel button";
    }
    UINT nTemplate = 0;
    AfxSetModalHook(AnswerOK, &nTemplate);
    {
        CPromptDlg dlg("Title", "Answered by the test", 0, PROMPT_YESNO, NULL, "");
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // PROMPT_YESNO still uses the IDD_PROMPT template.
        EXPECT_EQ(nTemplate, (UINT)IDD_PROMPT);
    }
    // Clears the hook so later modal dialogs run normally.
    AfxSetModalHook(NULL, NULL);
}

// Takes the prompt results posted to a hidden window.
class CResultOwner : public CWnd
{
public:
    // A popup that is never shown, serving only as the target window for posted results.
    CResultOwner()
    {
        CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
    }
    // Removes one WM_PROMPT_RESULT from this window's queue and returns FALSE when none was
    // posted.
    BOOL TakeResult(WPARAM* pwParam, LPARAM* plParam)
    {
        MSG msg;
        if (!PeekMessageA(&msg, m_hWnd, WM_PROMPT_RESULT, WM_PROMPT_RESULT, PM_REMOVE))
            return FALSE;
        *pwParam = msg.wParam;
        *plParam = msg.lParam;
        return TRUE;
    }
};

TEST_F(KitWindowTest, ModelessPromptPostsItsAnswer)
{
    CResultOwner owner;
    {
        // Allocated with new because the modeless prompt deletes itself when it closes, as the
        // check below notes.
        CPromptDlg* pDlg = new CPromptDlg("Title", "Allow?", 0, PROMPT_YESNO, &owner, "");
        ASSERT_TRUE(pDlg->Create(CPromptDlg::IDD, NULL));
        // The cookie comes back as the lParam of the result.
        pDlg->SetCookie(17);
        pDlg->SetModal(FALSE);
        pDlg->CenterWindow();
        HWND hPrompt = pDlg->m_hWnd;
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(hPrompt) != FALSE; }, SLOW_WORK_GUARD_MS))
            << "timer 101 shows the modeless prompt";
        HWND hClose = GetDlgItem(hPrompt, IDC_PROMPT_CLOSE);
        SendMessageA(hPrompt, WM_COMMAND, MAKEWPARAM(IDC_PROMPT_CLOSE, BN_CLICKED), (LPARAM)hClose);
        EXPECT_FALSE(IsWindow(hPrompt)) << "closed (and the object deleted itself)";
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        ASSERT_TRUE(owner.TakeResult(&wParam, &lParam));
        // The close box answers 2, the same value as IDCANCEL.
        EXPECT_EQ(wParam, 2u);
        EXPECT_EQ(lParam, 17);
    }
    {
        CPromptDlg* pDlg = new CPromptDlg("Title", "Allow?", 0, PROMPT_YESNO, &owner, "");
        ASSERT_TRUE(pDlg->Create(CPromptDlg::IDD, NULL));
        pDlg->SetCookie(5);
        pDlg->SetModal(FALSE);
        HWND hPrompt = pDlg->m_hWnd;
        // IDOK sent without a control handle answers 1.
        SendMessageA(hPrompt, WM_COMMAND, IDOK, 0);
        EXPECT_FALSE(IsWindow(hPrompt));
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        ASSERT_TRUE(owner.TakeResult(&wParam, &lParam));
        EXPECT_EQ(wParam, 1u);
        EXPECT_EQ(lParam, 5);
    }
    {
        // An owner that is gone hears nothing; the prompt still closes.
        CResultOwner* pGone = new CResultOwner;
        HWND hGone = pGone->m_hWnd;
        CPromptDlg* pDlg = new CPromptDlg("Title", "Allow?", 0, PROMPT_YESNO, pGone, "");
        ASSERT_TRUE(pDlg->Create(CPromptDlg::IDD, NULL));
        pDlg->SetModal(FALSE);
        HWND hPrompt = pDlg->m_hWnd;
        pGone->DestroyWindow();
        delete pGone;
        SendMessageA(hPrompt, WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(IsWindow(hPrompt));
        MSG msg;
        EXPECT_FALSE(PeekMessageA(&msg, hGone, WM_PROMPT_RESULT, WM_PROMPT_RESULT, PM_REMOVE));
    }
    owner.DestroyWindow();
}

} // namespace

// The optional check box sits under the message with the buttons below it; its state is kept on OK only.
TEST_F(KitWindowTest, PromptCheckBoxIsReadOnOK)
{
    // The check state is kept only when the box was clicked and OK closes the dialog. Cancel
    // leaves m_bChecked FALSE.
    struct Case
    {
        bool bClick;
        UINT nButton;
        BOOL bChecked;
    } cases[] = {{true, IDOK, TRUE}, {false, IDOK, FALSE}, {true, IDCANCEL, FALSE}};
    for (const Case& c : cases)
    {
        CPromptDlg dlg("Title", "Dismiss?", 0, PROMPT_OKCANCEL, NULL, "");
        // The dialog lives on the stack and is set modal, unlike the self-deleting modeless
        // prompts above.
        dlg.SetModal(TRUE);
        // Set before Create. Without it no check box is made, as the last check shows.
        dlg.SetCheckText("Also close the room");
        ASSERT_TRUE(dlg.Create(CPromptDlg::IDD, NULL));
        CWnd* pCheck = dlg.GetDlgItem(IDC_PROMPT_CHECK);
        ASSERT_NE(pCheck, nullptr);
        CString strText;
        pCheck->GetWindowText(strText);
        EXPECT_STREQ(strText, "Also close the room");
        CRect rc;
        dlg.GetWindowRect(&rc);
        // The box adds 24 pixels: the window grows from 100 to 124 and OK moves from 66 down to
        // 90.
        EXPECT_EQ(rc.Height(), 124);
        const CRect rcCheck = ChildRect(dlg, IDC_PROMPT_CHECK);
        const CRect rcOK = ChildRect(dlg, IDOK);
        EXPECT_EQ(rcOK.top, 90);
        EXPECT_LE(rcCheck.bottom, rcOK.top) << "the box stays clear of the buttons";
        EXPECT_GE(rcCheck.top, ChildRect(dlg, IDC_PROMPT_MESSAGE).top);
        if (c.bClick)
            pCheck->SendMessage(BM_CLICK);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.nButton, BN_CLICKED), 0);
        EXPECT_EQ(dlg.m_bChecked, c.bChecked) << c.bClick << " " << c.nButton;
        // The button press may already have destroyed the window.
        if (dlg.GetSafeHwnd() != NULL)
            dlg.DestroyWindow();
    }
    CPromptDlg plain("Title", "No box", 0, PROMPT_OKCANCEL, NULL, "");
    ASSERT_TRUE(plain.Create(CPromptDlg::IDD, NULL));
    EXPECT_EQ(plain.GetDlgItem(IDC_PROMPT_CHECK), nullptr);
    plain.DestroyWindow();
}
