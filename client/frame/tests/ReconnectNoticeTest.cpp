// The reconnect notice with a host that records what it is asked: its look, the order of teardown, attempts
// and rebuild and the threads they run on, and its button during a pause and during an attempt.
#include <gtest/gtest.h>

#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>
#include "DlgReconnect.h"
#include "EnglishTexts.h"
#include "MessagePump.h"

namespace
{
// Refuses the first nRefusals attempts; records each call with whether it ran on the window's thread.
class RecordingHost : public IReloginHost
{
public:
    // m_dwWindowThread is taken when the host is built, so a test must build the host on the
    // thread that will own the notice window; otherwise Note would label every call "other".
    explicit RecordingHost(int nRefusals) : m_nRefusals(nRefusals) {}
    // Returning 1 lets the teardown go on; the first test expects it as the first call and on the
    // window's thread.
    int TearDownConf() override
    {
        Note("teardown");
        return 1;
    }
    int ReloginAttempt() override
    {
        Note("attempt");
        // Set by the third test: the attempt stays inside until the notice stops retrying, so the
        // button press is sure to land while an attempt is running. m_bAttemptEntered tells the
        // pumping test that this point was reached.
        if (m_pBlockUntilStopped != nullptr)
        {
            m_bAttemptEntered = true;
            while (m_pBlockUntilStopped->IsRetrying())
                Sleep(1);
            return 0; // the server took it, but too late
        }
        // Zero is the taken login and any other value a refusal. The post-increment compares the
        // count before this call: with nRefusals 2, counts 0 and 1 return 0x1002 and count 2
        // returns 0, which gives the three attempts the first test expects.
        return m_nAttempts++ < m_nRefusals ? 0x1002 : 0;
    }
    void ReconnectConf() override { Note("rebuild"); }
    void LeaveConference() override { Note("leave"); }

    // A copy is returned under the lock because the relogin thread may append while the test
    // reads.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // "window" or "other" for each call, in the order of Calls().
    std::vector<std::string> Threads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }
    CDlgReconnect* m_pBlockUntilStopped = nullptr;
    std::atomic<bool> m_bAttemptEntered{false};

private:
    // Both vectors are pushed under one lock so that entry k of Threads() always belongs to entry
    // k of Calls().
    void Note(const char* pszCall)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(pszCall);
        m_threads.push_back(GetCurrentThreadId() == m_dwWindowThread ? "window" : "other");
    }
    int m_nRefusals;
    int m_nAttempts = 0;
    DWORD m_dwWindowThread = GetCurrentThreadId();
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_threads;
};

std::string Text(CWnd& wnd, int nId)
{
    CString str;
    wnd.GetDlgItem(nId)->GetWindowText(str);
    return (LPCSTR)str;
}

// NoThread matches the signature of CreateThread so it can stand in s_pfnStartThread; it fails the
// way CreateThread does, returning NULL with the last error set.
HANDLE WINAPI NoThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD)
{
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
}

class ReconnectNoticeTest : public ::testing::Test
{
protected:
    // The expected texts come from Lang, so each test starts from the English table.
    void SetUp() override { UseEnglishTexts(); }
};
} // namespace

TEST_F(ReconnectNoticeTest, TearsDownThenTriesUntilTheServerTakesItThenRebuildsOnTheWindowsThread)
{
    RecordingHost host(2);
    CDlgReconnect* pNotice = new CDlgReconnect(&host);
    // A 20 ms pause between refusals keeps the three attempts well inside PumpUntil's wait.
    pNotice->m_dwRetryMs = 20;
    ASSERT_TRUE(pNotice->Open());
    EXPECT_TRUE(pNotice->IsWindowVisible());
    EXPECT_EQ(Lang("IDS_RELOGINING"), Text(*pNotice, CDlgReconnect::IDC_TEXT));
    EXPECT_EQ(Lang("IDS_BTN_CANCEL"), Text(*pNotice, IDOK));
    // The topmost style may come after Open returns, so the style is polled while messages are
    // pumped.
    EXPECT_TRUE(PumpUntil([&] { return (pNotice->GetExStyle() & WS_EX_TOPMOST) != 0; }, SLOW_WORK_GUARD_MS));

    ASSERT_TRUE(PumpUntil([&] { return host.Calls().size() == 5; }));
    EXPECT_EQ((std::vector<std::string>{"teardown", "attempt", "attempt", "attempt", "rebuild"}),
              host.Calls());
    // Teardown and rebuild run on the window's thread and every attempt runs on another thread.
    EXPECT_EQ((std::vector<std::string>{"window", "other", "other", "other", "window"}), host.Threads());
    EXPECT_EQ(3, pNotice->GetAttempts());
    EXPECT_TRUE(PumpUntil([&] { return !pNotice->IsThreadRunning(); }, SLOW_WORK_GUARD_MS))
        << "the thread ends after the rebuild";
    // Pumping for a while longer gives any late posted message a chance to add a sixth call.
    PumpFor(100);
    EXPECT_EQ(5u, host.Calls().size()) << "nothing after the rebuild";
    pNotice->DestroyWindow();
    delete pNotice;
}

TEST_F(ReconnectNoticeTest, TheButtonDuringAPauseEndsTheTryingAndLeavesTheConference)
{
    RecordingHost host(1000);
    CDlgReconnect notice(&host);
    // With 1000 refusals the server never takes the login, so the test ends during the first pause
    // after attempt one.
    notice.m_dwRetryMs = 60000; // the first pause outlasts the test
    ASSERT_TRUE(notice.Open());
    ASSERT_TRUE(PumpUntil([&] { return notice.GetAttempts() == 1; }));

    // SendMessage returns only after the click handler has finished, so the thread state can be
    // checked at once, without pumping.
    notice.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)notice.GetDlgItem(IDOK)->m_hWnd);
    EXPECT_FALSE(notice.IsThreadRunning()) << "the pause was woken and the thread waited for";
    EXPECT_FALSE(notice.IsWindowVisible());
    PumpFor(200);
    EXPECT_EQ((std::vector<std::string>{"teardown", "attempt", "leave"}), host.Calls());
    EXPECT_EQ(1, notice.GetAttempts()) << "no further attempt";
    notice.DestroyWindow();
}

TEST_F(ReconnectNoticeTest, TheButtonDuringAnAttemptWaitsForItAndNothingIsRebuilt)
{
    RecordingHost host(0);
    CDlgReconnect notice(&host);
    // This must be set before Open so that the very first attempt blocks.
    host.m_pBlockUntilStopped = &notice;
    ASSERT_TRUE(notice.Open());
    ASSERT_TRUE(PumpUntil([&] { return host.m_bAttemptEntered.load(); }));

    notice.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)notice.GetDlgItem(IDOK)->m_hWnd);
    EXPECT_FALSE(notice.IsThreadRunning());
    PumpFor(200);
    EXPECT_EQ((std::vector<std::string>{"teardown", "attempt", "leave"}), host.Calls())
        << "a login that succeeds after the button is not rebuilt";
    notice.DestroyWindow();
}

TEST_F(ReconnectNoticeTest, DestroyingTheNoticeEndsItsThreadFirst)
{
    RecordingHost host(1000);
    CDlgReconnect* pNotice = new CDlgReconnect(&host);
    pNotice->m_dwRetryMs = 60000;
    ASSERT_TRUE(pNotice->Open());
    ASSERT_TRUE(PumpUntil([&] { return pNotice->GetAttempts() == 1; }));
    // DestroyWindow alone has to end the thread; the delete comes afterwards.
    pNotice->DestroyWindow();
    EXPECT_FALSE(pNotice->IsThreadRunning());
    delete pNotice;
    PumpFor(100);
    EXPECT_EQ((std::vector<std::string>{"teardown", "attempt"}), host.Calls()) << "no leave, no rebuild";
}

TEST_F(ReconnectNoticeTest, ANoticeWhoseThreadCannotStartFailsToOpenAndLeavesNoWindow)
{
    RecordingHost host(0);
    CDlgReconnect notice(&host);
    // The thread starter is restored right after Open, before the checks, so later tests start
    // real threads.
    CDlgReconnect::s_pfnStartThread = NoThread;
    const BOOL bOpened = notice.Open();
    CDlgReconnect::s_pfnStartThread = CreateThread;
    EXPECT_FALSE(bOpened);
    EXPECT_EQ(nullptr, notice.GetSafeHwnd());
    EXPECT_FALSE(notice.IsThreadRunning());
    PumpFor(100);
    // Open must fail before it asks the host for anything, which leaves the call list empty.
    EXPECT_TRUE(host.Calls().empty()) << "nothing torn down or tried";
}
