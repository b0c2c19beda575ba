// Tips of a window's children: the real cursor over a child, the loop's tip control asks for the text with
// the child's id (TTN_NEEDTEXT to ON_NOTIFY_EX), and the tip holds that text.
#include "GuiTestHelpers.h"
#include "HostWnd.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <stdio.h>

#include <vector>

namespace
{
const UINT IDC_LEFT = 2001;
const UINT IDC_RIGHT = 2002;
const UINT_PTR c_nGuardTimer = 77;

class CTipWnd : public CWnd
{
public:
    std::vector<UINT> m_ids; // control ids asked for, in order
    HWND m_hWndTip = NULL;
    CButton m_left;
    CButton m_right;

    int RunUntilAsked()
    {
        SetTimer(c_nGuardTimer, 5000, NULL);
        m_nFlags |= WF_CONTINUEMODAL;
        int nResult = RunModalLoop(MLF_NOIDLEMSG);
        KillTimer(c_nGuardTimer);
        return nResult;
    }

protected:
    afx_msg BOOL OnNeedText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
    {
        (void)nID;
        TOOLTIPTEXTA* pTTT = (TOOLTIPTEXTA*)pNMHDR;
        UINT_PTR nFrom = pNMHDR->idFrom;
        if (pTTT->uFlags & TTF_IDISHWND)
            nFrom = (UINT_PTR)::GetDlgCtrlID((HWND)nFrom);
        m_ids.push_back((UINT)nFrom);
        m_hWndTip = pNMHDR->hwndFrom;
        snprintf(pTTT->szText, sizeof pTTT->szText, "tip of %u", (UINT)nFrom);
        *pResult = 0;
        EndModalLoop(IDOK);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent)
    {
        if (nIDEvent == c_nGuardTimer)
            EndModalLoop(IDCANCEL);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_NOTIFY_EX(TTN_NEEDTEXT, 0, OnNeedText)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(ToolTipTest, CursorOverAChildAsksForItsTipWithItsId)
{
    CHostWnd host;
    ASSERT_TRUE(host.CreateHost(400, 200));
    CTipWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1)), NULL,
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 400, 200), &host, 0));
    ASSERT_TRUE(wnd.m_left.Create("left", WS_CHILD | WS_VISIBLE, CRect(20, 20, 140, 60), &wnd, IDC_LEFT));
    ASSERT_TRUE(wnd.m_right.Create("right", WS_CHILD | WS_VISIBLE, CRect(200, 20, 320, 60), &wnd, IDC_RIGHT));
    wnd.EnableToolTips(TRUE);
    wnd.UpdateWindow();

    CRect rect;
    wnd.m_right.GetWindowRect(&rect);
    ASSERT_TRUE(::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y));
    EXPECT_EQ(wnd.RunUntilAsked(), IDOK) << "no TTN_NEEDTEXT within the guard time";
    ASSERT_FALSE(wnd.m_ids.empty());
    EXPECT_EQ(wnd.m_ids.back(), IDC_RIGHT);

    // The tip control holds the text for the child's tool.
    ASSERT_NE(wnd.m_hWndTip, (HWND)NULL);
    TOOLINFO ti = {};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.hwnd = wnd.m_hWnd;
    ti.uId = (UINT_PTR)wnd.m_right.m_hWnd;
    char szText[80] = "";
    ti.lpszText = szText;
    ::SendMessage(wnd.m_hWndTip, TTM_GETTEXTA, sizeof szText, (LPARAM)&ti);
    EXPECT_STREQ(szText, "tip of 2002");

    // Over the other child the tip is asked for again, with that child's id.
    wnd.m_left.GetWindowRect(&rect);
    ASSERT_TRUE(::SetCursorPos(rect.CenterPoint().x, rect.CenterPoint().y));
    EXPECT_EQ(wnd.RunUntilAsked(), IDOK);
    EXPECT_EQ(wnd.m_ids.back(), IDC_LEFT);

    wnd.EnableToolTips(FALSE);
    ::SetCursorPos(0, 0);
    wnd.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
