// Message-map dispatch, command and notification routing, reflection, handle map and self-deletion.
#include "GuiTestHelpers.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The global application object. Its map sends ID_TEST_APP_COMMAND to OnAppCommand.
CTestApp theTestApp;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_TEST_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

namespace
{
const UINT WM_TEST_USER = WM_APP + 1;
const UINT ID_CMD_SINGLE = 0x8001;
// The range is inclusive at both ends, 40000 to 40010, so 40011 falls outside it.
const UINT ID_RANGE_FIRST = 40000;
const UINT ID_RANGE_LAST = 40010;
const UINT IDC_REFLECT = 1101;
const UINT IDC_PLAIN = 1102;
const UINT IDC_STATIC_COLOR = 1103;
// This id range, 1200 to 1210, takes NM_DBLCLK through ON_NOTIFY_RANGE; the tests use 1203.
const UINT IDC_NOTIFY_FIRST = 1200;
const UINT IDC_NOTIFY_LAST = 1210;

// A control that handles its own click and click notification (reflection) and draws itself.
class CReflectButton : public CButton
{
public:
    // This log records the reflected events in order, for the tests to compare.
    std::vector<std::string> m_log;
    BOOL m_bPassClickOn = FALSE;
    // DrawItem is reached when the parent receives WM_DRAWITEM for this control and reflects it
    // here. It logs the item id, so itemID 9 becomes "draw:9".
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        m_log.push_back("draw:" + std::to_string(lpDIS->itemID));
    }

protected:
    // ON_CONTROL_REFLECT_EX lets the return value decide: TRUE ends the routing, so the parent's
    // ON_BN_CLICKED handler for IDC_REFLECT runs only when m_bPassClickOn is set.
    afx_msg BOOL OnReflectedClick()
    {
        m_log.push_back("click");
        return !m_bPassClickOn; // FALSE lets the parent see it too
    }
    // ON_NOTIFY_REFLECT ends the routing once this handler runs, and the 55 written to *pResult
    // becomes the parent's return value for WM_NOTIFY.
    afx_msg void OnReflectedNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_log.push_back("notify:" + std::to_string((int)pNMHDR->code));
        *pResult = 55;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
ON_NOTIFY_REFLECT(NM_CLICK, OnReflectedNotify)
END_MESSAGE_MAP()

// A label that picks its own colours, or leaves them to the parent when m_hBrush is NULL.
class CColorStatic : public CStatic
{
public:
    // This is the brush handed back from the reflected WM_CTLCOLORSTATIC; NULL means the label
    // declines the colouring.
    HBRUSH m_hBrush = NULL;
    int m_nCalls = 0;

protected:
    // This runs when the parent gets WM_CTLCOLORSTATIC for this label. It counts the calls and
    // checks that the message kind is static and that a real DC came with it.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        m_nCalls++;
        EXPECT_EQ((UINT)CTLCOLOR_STATIC, nCtlColor);
        EXPECT_NE(nullptr, pDC->GetSafeHdc());
        return m_hBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CTargetWnd : public CWnd
{
public:
    std::vector<std::string> m_log;
    // This holds the actual id that OnRange received, so the test can tell which id in the range
    // was sent.
    UINT m_nLastRangeId = 0;
    BOOL m_bDisableSingle = FALSE;

    BOOL CreateTop()
    {
        // A top-level overlapped window whose class takes double clicks. Its title "target" is
        // what OnCreate logs.
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "target", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                        NULL, NULL);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_log.push_back(std::string("create:") + lpcs->lpszName);
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { m_log.push_back("timer:" + std::to_string(nIDEvent)); }
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        m_log.push_back("size:" + std::to_string(cx) + "x" + std::to_string(cy));
    }
    // This returns the sum of the two parameters, so wParam 5 and lParam 7 give 12.
    afx_msg LRESULT OnTestUser(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam + lParam); }
    afx_msg void OnSingle() { m_log.push_back("single"); }
    // When this disables the command, the WM_COMMAND is dropped before OnSingle is called.
    afx_msg void OnUpdateSingle(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bDisableSingle); }
    afx_msg void OnRange(UINT nID)
    {
        m_nLastRangeId = nID;
        m_log.push_back("range");
    }
    afx_msg void OnReflectClicked() { m_log.push_back("parent-click"); }
    afx_msg void OnPlainClicked() { m_log.push_back("plain-click"); }
    // The 7 written here is what the parent's SendMessage returns for a handled NM_DBLCLK from an
    // id in range.
    afx_msg void OnNotifyRange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_log.push_back("notify-range:" + std::to_string(nID) + ":" + std::to_string((int)pNMHDR->code));
        *pResult = 7;
    }
    // The point is decoded from signed words, so MAKELPARAM(-3, 9) arrives as (-3, 9); MK_LBUTTON
    // arrives as nFlags 1.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        m_log.push_back("lbutton:" + std::to_string(nFlags) + ":" + std::to_string(point.x) + "," +
                        std::to_string(point.y));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTargetWnd, CWnd)
ON_WM_CREATE()
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_TEST_USER, OnTestUser)
ON_COMMAND(ID_CMD_SINGLE, OnSingle)
ON_UPDATE_COMMAND_UI(ID_CMD_SINGLE, OnUpdateSingle)
ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
ON_BN_CLICKED(IDC_REFLECT, OnReflectClicked)
ON_BN_CLICKED(IDC_PLAIN, OnPlainClicked)
ON_NOTIFY_RANGE(NM_DBLCLK, IDC_NOTIFY_FIRST, IDC_NOTIFY_LAST, OnNotifyRange)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The target window is made first because the three controls are its children; each one's
        // id picks its entry in the target's map.
        ASSERT_TRUE(m_wnd.CreateTop());
        ASSERT_TRUE(m_button.Create("reflect", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 20),
                                    &m_wnd, IDC_REFLECT));
        ASSERT_TRUE(m_plain.Create("plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 80, 50),
                                   &m_wnd, IDC_PLAIN));
        ASSERT_TRUE(
            m_static.Create("label", WS_CHILD | WS_VISIBLE, CRect(0, 60, 80, 80), &m_wnd, IDC_STATIC_COLOR));
    }
    // This builds an NMHDR on the stack and sends it to the target as WM_NOTIFY. The result is
    // whatever the handler or the reflected handler put in *pResult, or 0 when nothing handled it.
    LRESULT Notify(HWND hFrom, UINT nID, int nCode)
    {
        NMHDR hdr = {hFrom, nID, (UINT)nCode};
        return m_wnd.SendMessage(WM_NOTIFY, nID, (LPARAM)&hdr);
    }
    CTargetWnd m_wnd;
    CReflectButton m_button;
    CButton m_plain;
    CColorStatic m_static;
};

TEST_F(MessageMapTest, WindowMessagesReachTheirHandlersWithDecodedArguments)
{
    EXPECT_EQ("create:target", m_wnd.m_log.front());
    m_wnd.m_log.clear();
    m_wnd.SendMessage(WM_TIMER, 42);
    m_wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 70));
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 9));
    EXPECT_EQ((LRESULT)12, m_wnd.SendMessage(WM_TEST_USER, 5, 7));
    std::vector<std::string> expected = {"timer:42", "size:120x70", "lbutton:1:-3,9"};
    EXPECT_EQ(expected, m_wnd.m_log);
}

TEST_F(MessageMapTest, CommandsAndRangesDispatchAndDisabledCommandsAreDropped)
{
    m_wnd.m_log.clear();
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_SINGLE, 0), 0);
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_RANGE_FIRST + 4, 0), 0);
    EXPECT_EQ(ID_RANGE_FIRST + 4, m_wnd.m_nLastRangeId);
    // ID_RANGE_LAST + 1 is 40011, which no entry covers, so nothing is logged.
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_RANGE_LAST + 1, 0), 0); // outside the range
    m_wnd.m_bDisableSingle = TRUE;
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CMD_SINGLE, 0), 0); // its update handler disables it
    std::vector<std::string> expected = {"single", "range"};
    EXPECT_EQ(expected, m_wnd.m_log);
}

TEST_F(MessageMapTest, ControlNotificationsAreReflectedToTheControlFirst)
{
    m_wnd.m_log.clear();
    // The reflecting button eats its click...
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REFLECT, BN_CLICKED), (LPARAM)m_button.m_hWnd);
    // m_bPassClickOn is still FALSE, so the reflected handler returns TRUE and the parent's
    // handler is skipped.
    EXPECT_TRUE(m_wnd.m_log.empty());
    // ...or passes it on; a plain button's click goes to the parent's handler.
    m_button.m_bPassClickOn = TRUE;
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_REFLECT, BN_CLICKED), (LPARAM)m_button.m_hWnd);
    m_wnd.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PLAIN, BN_CLICKED), (LPARAM)m_plain.m_hWnd);
    std::vector<std::string> expectedParent = {"parent-click", "plain-click"};
    EXPECT_EQ(expectedParent, m_wnd.m_log);
    // A real click through the button itself takes the same road.
    m_button.m_log.clear();
    // BM_CLICK makes the button send BN_CLICKED to its parent, which reflects it back to the
    // button; only the button's own log is checked here.
    m_button.SendMessage(BM_CLICK);
    ASSERT_EQ(1u, m_button.m_log.size());
    EXPECT_EQ("click", m_button.m_log[0]);
}

TEST_F(MessageMapTest, NotifyReflectionAndRangesSetTheResult)
{
    m_wnd.m_log.clear();
    EXPECT_EQ((LRESULT)55, Notify(m_button.m_hWnd, IDC_REFLECT, NM_CLICK));
    ASSERT_EQ(1u, m_button.m_log.size());
    EXPECT_EQ("notify:" + std::to_string((int)NM_CLICK), m_button.m_log[0]);
    // ON_NOTIFY_REFLECT consumed the notification, so the parent's map never saw it.
    EXPECT_TRUE(m_wnd.m_log.empty());

    // Notifications from controls without a CWnd go to the range handler by control id.
    HWND hRaw = CreateWindowA("STATIC", "", WS_CHILD, 0, 0, 10, 10, m_wnd.m_hWnd,
                              (HMENU)(UINT_PTR)(IDC_NOTIFY_FIRST + 3), NULL, NULL);
    ASSERT_NE(nullptr, hRaw);
    EXPECT_EQ((LRESULT)7, Notify(hRaw, IDC_NOTIFY_FIRST + 3, NM_DBLCLK));
    // The raw control's id is in the notify range, but only NM_DBLCLK is mapped, so NM_CLICK falls
    // through with result 0.
    EXPECT_EQ((LRESULT)0, Notify(hRaw, IDC_NOTIFY_FIRST + 3, NM_CLICK)); // no handler for that code
    std::vector<std::string> expected = {"notify-range:" + std::to_string(IDC_NOTIFY_FIRST + 3) + ":" +
                                         std::to_string((int)NM_DBLCLK)};
    EXPECT_EQ(expected, m_wnd.m_log);
}

TEST_F(MessageMapTest, CtlColorAndDrawItemAreReflected)
{
    HDC hDC = ::GetDC(m_wnd.m_hWnd);
    m_static.m_hBrush = (HBRUSH)GetStockObject(BLACK_BRUSH);
    EXPECT_EQ((LRESULT)m_static.m_hBrush,
              m_wnd.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)m_static.m_hWnd));
    // A NULL brush leaves the colours to the parent's default processing.
    m_static.m_hBrush = NULL;
    LRESULT lDefault = m_wnd.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)m_static.m_hWnd);
    // With a NULL brush from the label, the parent falls back to its default processing, which
    // returns a brush other than the black one.
    EXPECT_NE((LRESULT)GetStockObject(BLACK_BRUSH), lDefault);
    EXPECT_NE((LRESULT)0, lDefault);
    // Both WM_CTLCOLORSTATIC messages went through the label's reflected handler, including the
    // one it declined.
    EXPECT_EQ(2, m_static.m_nCalls);
    ::ReleaseDC(m_wnd.m_hWnd, hDC);

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = IDC_REFLECT;
    dis.itemID = 9;
    dis.hwndItem = m_button.m_hWnd;
    m_button.m_log.clear();
    // A WM_DRAWITEM that is reflected to the control returns TRUE.
    EXPECT_EQ((LRESULT)TRUE, m_wnd.SendMessage(WM_DRAWITEM, IDC_REFLECT, (LPARAM)&dis));
    std::vector<std::string> expected = {"draw:9"};
    EXPECT_EQ(expected, m_button.m_log);
}

TEST(HandleMapTest, AttachDetachAndTemporaryWrappers)
{
    HWND hWnd = CreateWindowA("STATIC", "raw", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    // A window no CWnd has attached is not in the permanent map. FromHandle makes a temporary
    // wrapper instead, reuses that same wrapper on a second lookup, and returns nullptr for a NULL
    // handle.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd)); // one wrapper per handle
    EXPECT_EQ(nullptr, CWnd::FromHandle(NULL));

    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(hWnd));
    // Once attached, the permanent object is what both lookups return; FromHandle prefers it over
    // the temporary wrapper.
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
    CWnd other;
    EXPECT_TRUE(wnd.m_hWnd == hWnd);
    // Attach fails on an object that already holds a handle.
    EXPECT_FALSE(wnd.Attach(hWnd)); // already attached
    EXPECT_EQ(hWnd, wnd.Detach());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_TRUE(::IsWindow(hWnd)); // detaching leaves the window alone

    // Subclassing routes the window's messages through the object's map.
    CTargetWnd target;
    ASSERT_TRUE(target.SubclassWindow(hWnd));
    target.SendMessage(WM_TIMER, 3);
    ASSERT_EQ(1u, target.m_log.size());
    EXPECT_EQ("timer:3", target.m_log[0]);
    // UnsubclassWindow gives back the handle and restores the old window procedure, so the
    // WM_TIMER sent afterwards no longer reaches the target's map.
    EXPECT_EQ(hWnd, target.UnsubclassWindow());
    target.m_log.clear();
    ::SendMessage(hWnd, WM_TIMER, 4, 0);
    EXPECT_TRUE(target.m_log.empty());
    ::DestroyWindow(hWnd);
}

// A thread that is not a CWinThread and looks up handles leaves no temporary wrappers behind when it ends.
DWORD WINAPI LookUpHandles(LPVOID pParam)
{
    // This runs on a thread created with CreateThread and looks up a window, the desktop and a
    // screen DC there, which makes temporary wrappers that belong to that thread.
    HWND hWnd = (HWND)pParam;
    CWnd::FromHandle(hWnd);
    CWnd::FromHandle(::GetDesktopWindow());
    HDC hDC = ::GetDC(NULL);
    CDC::FromHandle(hDC);
    ::ReleaseDC(NULL, hDC);
    return 0;
}

TEST(HandleMapTest, PlainThreadFreesItsTemporaryWrappersWhenItEnds)
{
    HWND hWnd = CreateWindowA("STATIC", "raw", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    // Three threads are run one after another. Each is waited on for up to 20 seconds before the
    // temporary map count is compared with the count taken here.
    int nBefore = AfxGetTempMapCount();
    for (int i = 0; i < 3; ++i)
    {
        HANDLE hThread = CreateThread(NULL, 0, LookUpHandles, hWnd, 0, NULL);
        ASSERT_NE(nullptr, hThread);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hThread, 20000));
        CloseHandle(hThread);
    }
    EXPECT_EQ(nBefore, AfxGetTempMapCount()) << "threads that ended still hold temporary maps";
    ::DestroyWindow(hWnd);
}

// Windows that end themselves inside their own handlers, as popups and tips do.
class CSelfDeletingWnd : public CWnd
{
public:
    // The destructor raises the caller's counter, so the test can see that the object was deleted
    // and how many times.
    explicit CSelfDeletingWnd(int* pnDeleted) : m_pnDeleted(pnDeleted) {}
    ~CSelfDeletingWnd() override { ++*m_pnDeleted; }
    BOOL m_bDeleteDirectly = FALSE;

protected:
    // PostNcDestroy comes after the last message to the window, which is where the DestroyWindow
    // path frees the object.
    void PostNcDestroy() override { delete this; }
    afx_msg void OnTimer(UINT_PTR)
    {
        // The timer is killed first so that no second tick reaches an object that is about to go
        // away.
        KillTimer(1);
        if (m_bDeleteDirectly)
            delete this; // the destructor destroys the window
        else
            DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
    int* m_pnDeleted;
};

BEGIN_MESSAGE_MAP(CSelfDeletingWnd, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(SelfDeletionTest, WindowDeletesItselfInsideItsHandler)
{
    // Both paths, DestroyWindow and a direct delete, must end with exactly one deletion, no
    // window, and no entry in the permanent map.
    for (BOOL bDirect : {FALSE, TRUE})
    {
        int nDeleted = 0;
        CSelfDeletingWnd* pWnd = new CSelfDeletingWnd(&nDeleted);
        pWnd->m_bDeleteDirectly = bDirect;
        ASSERT_TRUE(pWnd->CreateEx(0, AfxRegisterWndClass(0), "self", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
        HWND hWnd = pWnd->m_hWnd;
        // A 1 ms timer makes the window end itself from inside its own handler while PumpUntil
        // waits for the counter.
        pWnd->SetTimer(1, 1);
        EXPECT_TRUE(PumpUntil([&] { return nDeleted > 0; })) << "direct=" << bDirect;
        EXPECT_EQ(1, nDeleted);
        EXPECT_FALSE(::IsWindow(hWnd));
        EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    }
}
} // namespace

namespace
{
// A menu that answers every measure request with its own height.
class CMeasuringMenu : public CMenu
{
public:
    int m_nCalls = 0;
    // Every measure request gets a height of 33, and each call is counted, so the test can tell
    // which menu was asked.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
    {
        m_nCalls++;
        lpMIS->itemHeight = 33;
    }
};

// The timer callback gets no context pointer, so the owner window, the submenu and the result are
// passed through these globals.
HWND g_hMeasureOwner = NULL;
HMENU g_hMeasureSub = NULL;
UINT g_nMeasuredHeight = 0;
// This runs inside TrackPopupMenu's modal loop. It kills its own timer, whose id the system
// assigned, sends the owner a measure request for the submenu entry, stores the height it got and
// closes the menu so TrackPopupMenu returns.
void CALLBACK MeasureSubmenuEntryThenClose(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    MEASUREITEMSTRUCT mis = {};
    mis.CtlType = ODT_MENU;
    // For an MF_POPUP entry the item id is the submenu's handle.
    mis.itemID = (UINT)(UINT_PTR)g_hMeasureSub;
    ::SendMessage(g_hMeasureOwner, WM_MEASUREITEM, 0, (LPARAM)&mis);
    g_nMeasuredHeight = mis.itemHeight;
    ::EndMenu();
}
} // namespace

// The request for the entry that opens `sub` must go to `menu`, the menu that holds the entry. So
// `menu` is asked once and `sub` not at all.
TEST_F(MessageMapTest, AMenuEntryThatOpensASubmenuIsMeasuredByTheMenuHoldingIt)
{
    CMeasuringMenu sub, menu;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 501, "inner");
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 500, "outer");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)sub.m_hMenu, "submenu");
    g_hMeasureOwner = m_wnd.m_hWnd;
    g_hMeasureSub = sub.m_hMenu;
    g_nMeasuredHeight = 0;
    ::SetTimer(NULL, 0, 200, MeasureSubmenuEntryThenClose);
    CRect rc;
    m_wnd.GetWindowRect(&rc);
    // This blocks in the menu loop until the callback's EndMenu, roughly 200 ms later.
    menu.TrackPopupMenu(0, rc.left + 5, rc.top + 5, &m_wnd);
    EXPECT_EQ(33u, g_nMeasuredHeight);
    EXPECT_EQ(1, menu.m_nCalls);
    EXPECT_EQ(0, sub.m_nCalls);
}
