// Dialogs: modal loop (WM_QUIT, PreTranslateMessage order), the modal hook, data exchange, routing,
// the program loop after the main dialog ends, and threads.
#include "GuiTestHelpers.h"
#include "ModuleDll.h"
#include "mfc_gui_tests_res.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace
{
// A private message posted to the edit to trace which PreTranslateMessage overrides see it, and in
// what order.
const UINT WM_TEST_INPUT = WM_APP + 7;
// 0x8123 is at or above 0x8000 and 0x1234 is below it; only the first reaches the parent dialog in
// the routing test.
const UINT ID_MENU_COMMAND = 0x8123;
const UINT ID_LOW_COMMAND = 0x1234;

// Shared by CRecordEdit and CTestDlg; a test clears it before use.
std::vector<std::string> g_preTranslateLog;

// A control that records the PreTranslateMessage calls it gets.
class CRecordEdit : public CEdit
{
public:
    // Logs the test message and then passes it on, so the parent chain still gets its turn.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TEST_INPUT)
            g_preTranslateLog.push_back("edit");
        return CEdit::PreTranslateMessage(pMsg);
    }
};

// The test dialog on template IDD_TEST_EDIT, with data exchange of all its controls.
class CTestDlg : public CDialog
{
public:
    explicit CTestDlg(CWnd* pParent = NULL) : CDialog(IDD_TEST_EDIT, pParent) {}
    CString m_strText;
    int m_nNumber = 0;
    // Starts at 5, the lower bound of DDV_MinMaxUInt, so loading the dialog puts a valid "5" in
    // the count field.
    UINT m_nCount = 5;
    int m_bCheck = 0;
    int m_nInitCalls = 0;
    CRecordEdit m_edit;
    CDialog* m_pEndOnInput = NULL; // the dialog to end when WM_TEST_INPUT passes by
    std::vector<std::string> m_log;

    // The same class plays two roles: a dialog with m_pEndOnInput set logs "main" and ends that
    // dialog, and any other logs "dialog".
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_TEST_INPUT)
        {
            g_preTranslateLog.push_back(m_pEndOnInput != NULL ? "main" : "dialog");
            if (m_pEndOnInput != NULL)
                m_pEndOnInput->EndDialog(IDOK);
        }
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    // DDX_Control subclasses the edit as m_edit, so CRecordEdit sees its messages. Each DDV
    // follows the DDX of its own field, so a failure names that field, and the data cases show
    // focus moving to it.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TEXT, m_edit);
        DDX_Text(pDX, IDC_TEXT, m_strText);
        DDV_MaxChars(pDX, m_strText, 5);
        DDX_Text(pDX, IDC_NUMBER, m_nNumber);
        DDX_Text(pDX, IDC_COUNT, m_nCount);
        DDV_MinMaxUInt(pDX, m_nCount, 5, 500);
        DDX_Check(pDX, IDC_CHECK, m_bCheck);
    }
    // Counted so the hook test can show that no window was created.
    BOOL OnInitDialog() override
    {
        m_nInitCalls++;
        return CDialog::OnInitDialog();
    }
    afx_msg void OnButton() { m_log.push_back("button"); }
    afx_msg void OnTextChange() { m_log.push_back("change"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_BN_CLICKED(IDC_BUTTON, OnButton)
ON_EN_CHANGE(IDC_TEXT, OnTextChange)
END_MESSAGE_MAP()

// Answers every modal request at the "shown" stage with a scripted action.
ScopedModalHook::Fn WhenShown(std::function<void(CDialog*)> action)
{
    // Returns FALSE, so the modal request proceeds normally; the action runs once the dialog's
    // window is shown.
    return [action](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
        if (pRequest->nStage == afxModalShown && pRequest->pWnd != NULL)
            action((CDialog*)pRequest->pWnd);
        return FALSE;
    };
}

TEST(ModalHookTest, AnswersBeforeAnyWindowExists)
{
    std::vector<UINT> seen;
    // Every stage reaches the hook, but only afxModalBefore is answered. That seen holds one
    // template shows DoModal stopped there, before any window was made.
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        seen.push_back(pRequest->nIDTemplate);
        *pnResult = IDCANCEL;
        return pRequest->nStage == afxModalBefore;
    });
    CTestDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(0, dlg.m_nInitCalls);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    std::vector<UINT> expected = {IDD_TEST_EDIT};
    EXPECT_EQ(expected, seen);
}

TEST(ModalHookTest, AnswersMessageBoxesWithTheirText)
{
    CString strText, strCaption;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        strText = pRequest->lpszText;
        strCaption = pRequest->lpszCaption;
        *pnResult = IDNO;
        return TRUE;
    });
    EXPECT_EQ(IDNO, AfxMessageBox("要继续吗？", MB_YESNO));
    EXPECT_STREQ("要继续吗？", strText);
    EXPECT_STREQ("MfcGuiTests", strCaption);
}

TEST(ModalLoopTest, DrivenDialogExchangesItsDataOnOK)
{
    // The posts wait in the queue until the dialog's loop runs, so the click and then IDOK arrive
    // after the fields are filled.
    ScopedModalHook hook(WhenShown([](CDialog* pDlg) {
        pDlg->SetDlgItemText(IDC_TEXT, "abc");
        // Spaces around the number are accepted, and the field reads as -12.
        pDlg->SetDlgItemText(IDC_NUMBER, " -12 ");
        pDlg->SetDlgItemText(IDC_COUNT, "500");
        pDlg->CheckDlgButton(IDC_CHECK, BST_CHECKED);
        pDlg->PostMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON, BN_CLICKED),
                          (LPARAM)pDlg->GetDlgItem(IDC_BUTTON)->m_hWnd);
        pDlg->PostMessage(WM_COMMAND, IDOK);
    }));
    CTestDlg dlg;
    dlg.m_strText = "init";
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(1, dlg.m_nInitCalls);
    EXPECT_STREQ("abc", dlg.m_strText);
    EXPECT_EQ(-12, dlg.m_nNumber);
    EXPECT_EQ(500u, dlg.m_nCount);
    EXPECT_EQ(1, dlg.m_bCheck);
    // The text set by the initial exchange raised no change notification; the one typed later did.
    std::vector<std::string> expected = {"change", "button"};
    EXPECT_EQ(expected, dlg.m_log);
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(ModalLoopTest, QuitMessagePulledByTheLoopIsPostedAgain)
{
    // The loop takes WM_QUIT, ends the dialog with -1, and posts the quit again, so the code 7 is
    // still in the queue afterwards.
    ScopedModalHook hook(WhenShown([](CDialog*) { PostQuitMessage(7); }));
    CTestDlg dlg;
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

TEST(ModalLoopTest, PreTranslateMessageWalksFromTheControlToTheMainWindow)
{
    CTestDlg mainDlg;
    ASSERT_TRUE(mainDlg.Create(IDD_TEST_EDIT));
    // With a main window set, the modal dialog is owned by it. m_pMainWnd is reset so later tests
    // do not see it.
    theTestApp.m_pMainWnd = &mainDlg;
    g_preTranslateLog.clear();
    CTestDlg dlg;
    mainDlg.m_pEndOnInput = &dlg;
    ScopedModalHook hook(
        WhenShown([](CDialog* pDlg) { ((CTestDlg*)pDlg)->m_edit.PostMessage(WM_TEST_INPUT); }));
    EXPECT_EQ(IDOK, dlg.DoModal());
    theTestApp.m_pMainWnd = NULL;
    std::vector<std::string> expected = {"edit", "dialog", "main"};
    EXPECT_EQ(expected, g_preTranslateLog);
    // The modal dialog was owned by the main window, which is enabled again.
    EXPECT_TRUE(mainDlg.IsWindowEnabled());
    mainDlg.DestroyWindow();
}

// One data exchange scenario: the three field texts, the expected message and the control expected
// to get focus on failure.
struct ExchangeCase
{
    const char* text;
    const char* number;
    const char* count;
    const char* message; // expected message box text, or NULL when the exchange succeeds
    int nFocusId;
};

class DataExchangeTest : public ::testing::TestWithParam<ExchangeCase>
{
};

TEST_P(DataExchangeTest, RefusesBadInputWithTheFrameworkMessage)
{
    const ExchangeCase& c = GetParam();
    CString strMessage;
    // Dialog requests carry a window and get FALSE; the window-less requests are the message
    // boxes, which are answered with IDOK and their text recorded.
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->pWnd != NULL)
            return FALSE;
        strMessage = pRequest->lpszText;
        *pnResult = IDOK;
        return TRUE;
    });
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_EDIT));
    dlg.ShowWindow(SW_SHOW);
    // Loading sets the edit's limit from DDV_MaxChars.
    EXPECT_EQ((LRESULT)5, dlg.SendDlgItemMessage(IDC_TEXT, EM_GETLIMITTEXT));
    EXPECT_EQ(CString("5"), [&] {
        CString s;
        dlg.GetDlgItemText(IDC_COUNT, s);
        return s;
    }());
    ::SendMessage(dlg.GetDlgItem(IDC_TEXT)->m_hWnd, EM_LIMITTEXT, 0, 0);
    dlg.SetDlgItemText(IDC_TEXT, c.text);
    dlg.SetDlgItemText(IDC_NUMBER, c.number);
    dlg.SetDlgItemText(IDC_COUNT, c.count);
    // Reads and validates every field in DoDataExchange order; on a failure it shows the message
    // and focuses the failing control.
    BOOL bOK = dlg.UpdateData(TRUE);
    if (c.message == NULL)
    {
        EXPECT_TRUE(bOK);
        EXPECT_TRUE(strMessage.IsEmpty()) << strMessage;
    }
    else
    {
        EXPECT_FALSE(bOK);
        EXPECT_STREQ(c.message, strMessage);
        EXPECT_EQ(dlg.GetDlgItem(c.nFocusId)->m_hWnd, ::GetFocus());
    }
    // Hidden first without activating another window: destroying an active window waits on the display.
    dlg.SetWindowPos(NULL, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    dlg.DestroyWindow();
}

// 99999999999 does not fit in an int, so it gets the integer message. The empty count and -3 get
// the positive-integer message, and 4 and 501 fall outside 5..500.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataExchangeTest,
    ::testing::Values(ExchangeCase{"hello", "3", "5", NULL, 0},
                      ExchangeCase{"hello!", "3", "5", "Please enter no more than 5 characters.", IDC_TEXT},
                      ExchangeCase{"a", "x1", "5", "Please enter an integer.", IDC_NUMBER},
                      ExchangeCase{"a", "99999999999", "5", "Please enter an integer.", IDC_NUMBER},
                      ExchangeCase{"a", "1", "-3", "Please enter a positive integer.", IDC_COUNT},
                      ExchangeCase{"a", "1", "4", "Please enter an integer between 5 and 500.", IDC_COUNT},
                      ExchangeCase{"a", "1", "501", "Please enter an integer between 5 and 500.", IDC_COUNT},
                      ExchangeCase{"a", "1", "", "Please enter a positive integer.", IDC_COUNT}));

// A parent dialog that handles a menu command its child dialog does not.
class CParentDlg : public CTestDlg
{
public:
    int m_nMenuCommands = 0;
    int m_nLowCommands = 0;

protected:
    afx_msg void OnMenuCommand() { m_nMenuCommands++; }
    afx_msg void OnLowCommand() { m_nLowCommands++; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentDlg, CTestDlg)
ON_COMMAND(ID_MENU_COMMAND, OnMenuCommand)
ON_COMMAND(ID_LOW_COMMAND, OnLowCommand)
END_MESSAGE_MAP()

TEST(CommandRoutingTest, UnhandledMenuCommandsGoToTheParentDialog)
{
    CParentDlg parent;
    ASSERT_TRUE(parent.Create(IDD_TEST_EDIT));
    CDialog child;
    ASSERT_TRUE(child.Create(IDD_TEST_CHILD, &parent));
    // Created with &parent, the child is a real child window of the parent dialog.
    EXPECT_EQ(parent.m_hWnd, ::GetParent(child.m_hWnd));
    child.SendMessage(WM_COMMAND, ID_MENU_COMMAND);
    EXPECT_EQ(1, parent.m_nMenuCommands);
    child.SendMessage(WM_COMMAND, ID_LOW_COMMAND); // control ids are not routed
    EXPECT_EQ(0, parent.m_nLowCommands);
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST(CommandRoutingTest, ModelessDialogWithoutParentIsOwnedByTheMainWindow)
{
    CTestDlg mainDlg;
    ASSERT_TRUE(mainDlg.Create(IDD_TEST_EDIT));
    theTestApp.m_pMainWnd = &mainDlg;
    CTestDlg popup;
    // Created with no parent while a main window is set, the popup gets the main dialog as owner.
    ASSERT_TRUE(popup.Create(IDD_TEST_EDIT));
    EXPECT_EQ(mainDlg.m_hWnd, ::GetWindow(popup.m_hWnd, GW_OWNER));
    // EndDialog on a modeless dialog hides it.
    popup.ShowWindow(SW_SHOW);
    popup.EndDialog(IDOK);
    EXPECT_FALSE(popup.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(popup.m_hWnd));
    popup.DestroyWindow();
    theTestApp.m_pMainWnd = NULL;
    mainDlg.DestroyWindow();
}

// The main dialog's modal loop is the program's loop: destroying it ends the program's Run.
class CClosingDlg : public CTestDlg
{
protected:
    // Destroys the window instead of calling EndDialog, so the main window goes away inside its
    // own modal loop.
    afx_msg void OnClose() { DestroyWindow(); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CClosingDlg, CTestDlg)
ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(ProgramLoopTest, DestroyedMainDialogEndsRunWithExitInstance)
{
    CClosingDlg dlg;
    theTestApp.m_pMainWnd = &dlg;
    theTestApp.m_nExitCalls = 0;
    // This test's assertions show that destroying the main window cleared m_pMainWnd and left a
    // quit message for Run, while ExitInstance has not run yet.
    ScopedModalHook hook(WhenShown([](CDialog* pDlg) { pDlg->PostMessage(WM_CLOSE); }));
    dlg.DoModal();
    EXPECT_EQ(nullptr, dlg.m_hWnd);
    EXPECT_EQ(nullptr, theTestApp.m_pMainWnd);
    EXPECT_EQ(0, theTestApp.m_nExitCalls);
    theTestApp.Run(); // takes the quit message the destroyed main window posted
    EXPECT_EQ(1, theTestApp.m_nExitCalls);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A DLL's application object does not own the program's loop: its main window's end posts no quit.
TEST(ProgramLoopTest, DestroyedMainWindowOfADllLeavesTheProgramRunning)
{
    MSG msg;
    // Drains any quit messages left over, so the check afterwards concerns only the DLL call.
    while (PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
    EXPECT_TRUE(ModuleDestroyMainWindow());
    EXPECT_FALSE(PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// A modal dialog that deletes itself in its own handler. Its memory is overwritten when it is deleted
// (as a later allocation would) and kept until the test ends, so that a read of the freed object shows.
const UINT WM_TEST_DELETE_SELF = WM_APP + 9;
// Holds the blocks of deleted dialogs; they are freed only at the end of the test.
std::vector<void*> g_deletedDialogs;

enum SelfDeleteWay
{
    endThenDelete,     // EndDialog, then delete this
    destroyWithoutEnd, // DestroyWindow; PostNcDestroy deletes
    endThenDestroy,    // EndDialog, then DestroyWindow; PostNcDestroy deletes
};

class CSelfDeletingDlg : public CTestDlg
{
public:
    explicit CSelfDeletingDlg(SelfDeleteWay way) : m_way(way) {}
    // Allocating with malloc lets operator delete overwrite the block with 0xDD and keep it,
    // instead of releasing it at once.
    static void* operator new(size_t n) { return malloc(n); }
    static void operator delete(void* p)
    {
        memset(p, 0xDD, sizeof(CSelfDeletingDlg));
        g_deletedDialogs.push_back(p);
    }

protected:
    // In the two DestroyWindow ways the object deletes itself here, after its window is gone.
    void PostNcDestroy() override
    {
        if (m_way != endThenDelete)
            delete this;
    }
    // Runs inside the dialog's own modal loop, so DoModal must still return the result set before
    // the object was deleted.
    afx_msg LRESULT OnDeleteSelf(WPARAM, LPARAM)
    {
        if (m_way == endThenDelete)
        {
            EndDialog(IDOK);
            delete this;
        }
        else
        {
            if (m_way == endThenDestroy)
                EndDialog(IDRETRY);
            DestroyWindow();
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
    SelfDeleteWay m_way;
};

BEGIN_MESSAGE_MAP(CSelfDeletingDlg, CTestDlg)
ON_MESSAGE(WM_TEST_DELETE_SELF, OnDeleteSelf)
END_MESSAGE_MAP()

TEST(ModalLoopTest, DialogThatDeletesItselfEndsItsLoopWithTheResultItSet)
{
    struct Case
    {
        const char* pszName;
        SelfDeleteWay way;
        // With no EndDialog before DestroyWindow, the result is -1.
        INT_PTR nExpected;
    } cases[] = {
        {"EndDialog, then delete this", endThenDelete, IDOK},
        {"DestroyWindow without EndDialog", destroyWithoutEnd, -1},
        {"EndDialog, then DestroyWindow", endThenDestroy, IDRETRY},
    };
    ScopedModalHook hook(WhenShown([](CDialog* pDlg) { pDlg->PostMessage(WM_TEST_DELETE_SELF); }));
    for (const Case& c : cases)
    {
        CSelfDeletingDlg* pDlg = new CSelfDeletingDlg(c.way);
        size_t nDeletedBefore = g_deletedDialogs.size();
        EXPECT_EQ(c.nExpected, pDlg->DoModal()) << c.pszName;
        // Each case must delete its dialog exactly once.
        EXPECT_EQ(nDeletedBefore + 1, g_deletedDialogs.size()) << c.pszName;
    }
    // Releases the blocks operator delete kept.
    for (void* p : g_deletedDialogs)
        free(p);
    g_deletedDialogs.clear();
}

/////////////////////////////////////////////////////////////////////////////
// Threads

struct WorkerData
{
    // Filled in by the test and the worker; the test reads them only after waiting for the thread
    // to end.
    CWinThread* pThread = NULL;
    CWinThread* pSeen = NULL;
    INT_PTR nDialogResult = 0;
    DWORD dwDialogThread = 0;
};

UINT WorkerProc(LPVOID pParam)
{
    WorkerData* pData = (WorkerData*)pParam;
    // Inside the worker, AfxGetThread returns its CWinThread, which must equal the object
    // AfxBeginThread returned.
    pData->pSeen = AfxGetThread();
    // A dialog shown by a worker thread runs its own modal loop there.
    CTestDlg dlg;
    pData->nDialogResult = dlg.DoModal();
    return 42;
}

TEST(ThreadTest, WorkerThreadRunsAndShowsADialog)
{
    DWORD dwTestThread = GetCurrentThreadId();
    WorkerData data;
    ScopedModalHook hook(WhenShown([&](CDialog* pDlg) {
        data.dwDialogThread = GetWindowThreadProcessId(pDlg->m_hWnd, NULL);
        pDlg->PostMessage(WM_COMMAND, IDCANCEL);
    }));
    // Started suspended, so m_bAutoDelete can be cleared before the thread runs. The object then
    // outlives the thread for the checks and is deleted by the test.
    CWinThread* pThread = AfxBeginThread(WorkerProc, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    data.pThread = pThread;
    pThread->ResumeThread();
    // Waits up to 20 seconds for the worker to end; a timeout stops the test.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pThread->m_hThread, 20000));
    DWORD dwExit = 0;
    GetExitCodeThread(pThread->m_hThread, &dwExit);
    EXPECT_EQ(42u, dwExit);
    EXPECT_EQ(pThread, data.pSeen);
    EXPECT_EQ(IDCANCEL, data.nDialogResult);
    EXPECT_NE(0u, data.dwDialogThread);
    EXPECT_NE(dwTestThread, data.dwDialogThread);
    delete pThread;
}

// Signalled by CTestUiThread's destructor, so the test can tell when the thread object is gone.
HANDLE g_hThreadObjectGone = NULL;

class CTestUiThread : public CWinThread
{
    DECLARE_DYNCREATE(CTestUiThread)
public:
    ~CTestUiThread() override { SetEvent(g_hThreadObjectGone); }
    // Returning TRUE lets the thread's message loop start, and it takes the quit posted here.
    BOOL InitInstance() override
    {
        PostQuitMessage(3); // the thread's loop ends at once
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CTestUiThread, CWinThread)

TEST(ThreadTest, ThreadObjectDeletesItselfWhenItsLoopEnds)
{
    g_hThreadObjectGone = CreateEvent(NULL, TRUE, FALSE, NULL);
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CTestUiThread));
    ASSERT_NE(nullptr, pThread);
    // m_bAutoDelete is left as it is, so the thread object is deleted once its loop ends, and the
    // event shows that deletion happened.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(g_hThreadObjectGone, 20000));
    CloseHandle(g_hThreadObjectGone);
}
} // namespace
