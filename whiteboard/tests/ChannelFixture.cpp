// Test doubles of the command channel's links and the test channel.
#include "ChannelFixture.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include "Wirelatch.h"
#include "WBProtocol.h"

namespace
{

// The transport is started once for the test program, as the whiteboard's control object does.
class TransportEnvironment : public ::testing::Environment
{
public:
    // The environment's SetUp runs once before the first test and TearDown after the last.
    void SetUp() override { WirelatchInit(); }
    void TearDown() override { WirelatchCleanup(); }
};
::testing::Environment* const g_transport = ::testing::AddGlobalTestEnvironment(new TransportEnvironment);

class Lock
{
public:
    // Entering in the constructor and leaving in the destructor releases the section on every
    // return path of the methods below.
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~Lock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

} // namespace

// The condition is tested again after each sleep before the deadline is checked, so one that turns
// true during the last sleep still counts; the unsigned tick difference stays right across the
// counter's wrap.
bool WaitUntil(const std::function<bool()>& cond, DWORD dwMs)
{
    DWORD dwStart = GetTickCount();
    for (;;)
    {
        if (cond())
            return true;
        if (GetTickCount() - dwStart >= dwMs)
            return false;
        Sleep(5);
    }
}

FakeSink::FakeSink()
{
    InitializeCriticalSection(&m_cs);
}

FakeSink::~FakeSink()
{
    DeleteCriticalSection(&m_cs);
}

// Reports arrive from the channel's own thread while tests read from theirs, hence the lock.
void FakeSink::OnDocDbEvent(int nEvent, int nParam)
{
    Lock lock(m_cs);
    m_events.push_back(std::make_pair(nEvent, nParam));
}

std::vector<std::pair<int, int>> FakeSink::Events()
{
    Lock lock(m_cs);
    return m_events;
}

int FakeSink::Count(int nEvent, int nParam)
{
    Lock lock(m_cs);
    int n = 0;
    for (auto& e : m_events)
        if (e.first == nEvent && e.second == nParam)
            ++n;
    return n;
}

// The count includes matches from before the call, so a caller waiting for a new report passes the
// earlier count plus one.
bool FakeSink::WaitFor(int nEvent, int nParam, int nTimes, DWORD dwMs)
{
    return WaitUntil([&] { return Count(nEvent, nParam) >= nTimes; }, dwMs);
}

FakeFrame::FakeFrame() : m_bUploading(0), m_nLogins(0)
{
    // A message-only window is never shown; what is posted to it waits in the queue of the thread
    // that created it.
    m_hWnd = CreateWindowExA(0, "STATIC", "frame", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
}

FakeFrame::~FakeFrame()
{
    if (m_hWnd)
        DestroyWindow(m_hWnd);
}

// The filter removes only WM_WB_LOGIN_OK; removed messages are gone, so the running total lives in
// m_nLogins. Only the creating thread's queue is seen.
int FakeFrame::LoginsPosted()
{
    MSG msg;
    while (PeekMessageA(&msg, m_hWnd, WM_WB_LOGIN_OK, WM_WB_LOGIN_OK, PM_REMOVE))
        ++m_nLogins;
    return m_nLogins;
}

FakeFileTrs::FakeFileTrs()
{
    InitializeCriticalSection(&m_cs);
}

FakeFileTrs::~FakeFileTrs()
{
    DeleteCriticalSection(&m_cs);
}

// pId is read as 16 raw bytes, zeros included, so LastId compares directly with list entries.
void FakeFileTrs::Add(const std::string& strCall, const BYTE* pId)
{
    Lock lock(m_cs);
    m_calls.push_back(strCall);
    if (pId)
        m_strLastId.assign((const char*)pId, 16);
}

void FakeFileTrs::OnUploadRefused(WORD wRequest)
{
    Add("refused " + std::to_string(wRequest), NULL);
}

void FakeFileTrs::OnUploadAccepted(WORD wRequest, const BYTE* pFileId, const char* pszServerPath,
                                   DWORD dwAccess)
{
    Add("accepted " + std::to_string(wRequest) + " " + pszServerPath + " " +
            (dwAccess ? "access" : "no-access"),
        pFileId);
}

void FakeFileTrs::RelayItemAdded(const BYTE* pId, DWORD, int nKind, const BYTE*, int, WORD, DWORD, DWORD,
                                 const char* pszTitle, const char*)
{
    if (!pId)
        Add("added NULL", NULL);
    else
        Add("added " + std::to_string(nKind) + " " + (pszTitle ? pszTitle : "(none)"), pId);
}

void FakeFileTrs::RelayItemDeleted(const BYTE* pId)
{
    Add(pId ? "deleted" : "deleted NULL", pId);
}

void FakeFileTrs::RelayItemRenamed(const BYTE* pId, const char* pszName)
{
    Add(pId ? std::string("renamed ") + pszName : std::string("renamed NULL"), pId);
}

void FakeFileTrs::RelayItemMoved(const BYTE* pId, const BYTE*, const BYTE*)
{
    Add(pId ? "moved" : "moved NULL", pId);
}

// Appends under its own lock rather than through Add because it keeps the list bytes, not an id.
void FakeFileTrs::RelayListData(const void* pData, int nLength)
{
    Lock lock(m_cs);
    if (!pData)
    {
        m_calls.push_back("list NULL");
        return;
    }
    m_calls.push_back("list " + std::to_string(nLength));
    m_strLastList.assign((const char*)pData, nLength);
}

std::vector<std::string> FakeFileTrs::Calls()
{
    Lock lock(m_cs);
    return m_calls;
}

bool FakeFileTrs::WaitForCalls(size_t n, DWORD dwMs)
{
    return WaitUntil([&] { return Calls().size() >= n; }, dwMs);
}

std::string FakeFileTrs::LastId()
{
    Lock lock(m_cs);
    return m_strLastId;
}

std::string FakeFileTrs::LastList()
{
    Lock lock(m_cs);
    return m_strLastList;
}

// Intervals of 50 to 200 milliseconds let retries and connection reports happen within the tests'
// five-second waits.
TestChannel::TestChannel()
{
    cmd.m_dwConnectRetry = 50;
    cmd.m_dwStatusStep = 100;
    cmd.m_dwStatusMax = 200;
    cmd.SetStatusSink(&sink);
    cmd.SetFrame(&frame);
    cmd.SetFileTrsMgr(&files);
}

// The fakes are declared after cmd and so destroyed before it; logging out and unhooking them here
// keeps cmd from calling into destroyed objects.
TestChannel::~TestChannel()
{
    cmd.Logout();
    cmd.SetStatusSink(NULL);
    cmd.SetFrame(NULL);
    cmd.SetFileTrsMgr(NULL);
}

bool TestChannel::Login(WORD wPort, DWORD dwMeetingId, DWORD dwUserId)
{
    // Counting first makes the wait require a new login report, so a second Login on the same
    // channel does not return on the first one's.
    int nBefore = sink.Count(WB_STATUS_LOGIN_OK, 0);
    if (!cmd.Connect("127.0.0.1", wPort))
        return false;
    cmd.SetLoginInfo(dwMeetingId, dwUserId, 0);
    return sink.WaitFor(WB_STATUS_LOGIN_OK, 0, nBefore + 1);
}

std::string TestChannel::TakeRun(DWORD dwMs)
{
    CBuffer* pBuffer = cmd.GetRecordQueue()->GetFilled(dwMs);
    if (!pBuffer)
        return std::string();
    std::string run((const char*)pBuffer->GetData(), pBuffer->GetLength());
    // The buffer goes back at once; while the frame holds every queue buffer the command thread
    // waits.
    cmd.GetRecordQueue()->PutFree(pBuffer);
    return run;
}

std::string CloseViewRecord(DWORD dwViewId)
{
    uint8_t rec[8];
    size_t n = WBEncodeViewRecord(rec, sizeof(rec), WBR_CLOSEVIEW, dwViewId);
    return std::string((const char*)rec, n);
}

// A view-data record is 7 bytes of heads plus the payload, so m = 3 gives 10 bytes; the result is
// trimmed to the length the encoder reports.
std::string ViewDataRecord(DWORD dwViewId, size_t m, char fill)
{
    std::string payload(m, fill);
    std::string rec(7 + m, 0);
    size_t n = WBEncodeViewData(&rec[0], rec.size(), dwViewId, payload.data(), m);
    rec.resize(n);
    return rec;
}
