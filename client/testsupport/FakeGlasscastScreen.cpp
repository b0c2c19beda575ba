// FakeGlasscastScreen: a screen object whose calls go into a journal.
#include "FakeGlasscastScreen.h"

#include <algorithm>
#include "JournalText.h"

namespace
{
// Counts the screen objects made since the last ResetFakeScreens. Each new object takes the
// current value as its number, so the first object after a reset is 0.
int g_nMade = 0;
}

// These results are read at each call, not when an object is made. A test that changes one
// therefore changes what objects already alive answer as well.
int FakeGlasscastScreen::s_nLoginResult = 1;
BOOL FakeGlasscastScreen::s_bStartSendResult = TRUE;
BOOL FakeGlasscastScreen::s_bStartReceiveResult = TRUE;
int FakeGlasscastScreen::s_nCheckReceiveResult = 1;

// The function-local static is built on first use, so the journal exists before any object writes
// to it. Every screen object and the recorder push to this one list.
std::vector<std::string>& ScreenCalls()
{
    static std::vector<std::string> s_calls;
    return s_calls;
}

// Counts entries whose text after the first space begins with strPrefix. For example, "2 StartSend
// 0,0,10,10 1" counts for "StartSend". Recorder entries match on their word after "recorder", so
// "Stop" counts both "0 Stop" and "recorder Stop".
int CountScreenCalls(const std::string& strPrefix)
{
    int n = 0;
    for (const std::string& s : ScreenCalls())
    {
        // The prefix is matched after the object's number.
        const size_t nSpace = s.find(' ');
        // compare gives 0 on a match and the bool adds 1 to the count. An entry with no space adds
        // nothing.
        n += nSpace != std::string::npos && s.compare(nSpace + 1, strPrefix.size(), strPrefix) == 0;
    }
    return n;
}

// Holds the objects made by CreateFakeScreen and not yet passed to DestroyFakeScreen. This lets a
// test reach an object, for example its m_pSink, to send it events.
std::vector<FakeGlasscastScreen*>& LiveFakeScreens()
{
    static std::vector<FakeGlasscastScreen*> s_live;
    return s_live;
}

// Only the journal, the numbering and the four results are reset. LiveFakeScreens and the numbers
// of objects still alive stay as they are.
void ResetFakeScreens()
{
    ScreenCalls().clear();
    g_nMade = 0;
    FakeGlasscastScreen::s_nLoginResult = 1;
    FakeGlasscastScreen::s_bStartSendResult = TRUE;
    FakeGlasscastScreen::s_bStartReceiveResult = TRUE;
    FakeGlasscastScreen::s_nCheckReceiveResult = 1;
}

IGlasscastScreen* CreateFakeScreen()
{
    FakeGlasscastScreen* p = new FakeGlasscastScreen();
    // Pushed in order of creation, so index 0 is the oldest live object.
    LiveFakeScreens().push_back(p);
    return p;
}

void DestroyFakeScreen(IGlasscastScreen* pScreen)
{
    // pScreen must have come from CreateFakeScreen; the static_cast does no check.
    FakeGlasscastScreen* p = static_cast<FakeGlasscastScreen*>(pScreen);
    auto& live = LiveFakeScreens();
    // Erase-remove drops every occurrence of the pointer. A pointer not in the list leaves the
    // list unchanged.
    live.erase(std::remove(live.begin(), live.end(), p), live.end());
    // Written in the same "<n> " form that Add uses, and before the delete, because it reads
    // m_nIndex.
    ScreenCalls().push_back(JournalText("%d Destroyed", p->m_nIndex));
    delete p;
}

// The object takes g_nMade before the increment. After a reset, the first three objects are
// numbered 0, 1 and 2.
FakeGlasscastScreen::FakeGlasscastScreen() : m_nIndex(g_nMade++), m_pSink(nullptr) {}

void FakeGlasscastScreen::Add(const std::string& strCall)
{
    // Prefixes the object's number and a space, which CountScreenCalls skips past when matching.
    ScreenCalls().push_back(std::to_string(m_nIndex) + " " + strCall);
}

int FakeGlasscastScreen::Login(const char* pszServer, WORD wPort, WORD wUserID, DWORD dwAccess, IScreenEvent* pSink)
{
    // The sink is kept so a test can raise screen events on this object through LiveFakeScreens.
    m_pSink = pSink;
    // A null server is journaled as empty text, which leaves two spaces between "Login" and the
    // port.
    Add(JournalText("Login %s %u %u %lu", pszServer ? pszServer : "", wPort, wUserID, (unsigned long)dwAccess));
    return s_nLoginResult;
}

void FakeGlasscastScreen::Logout()
{
    Add("Logout");
}

BOOL FakeGlasscastScreen::StartSend(RECT rc, BOOL bControl)
{
    Add(JournalText("StartSend %ld,%ld,%ld,%ld %d", (long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom,
                    (int)bControl));
    return s_bStartSendResult;
}

void FakeGlasscastScreen::Stop()
{
    Add("Stop");
}

void FakeGlasscastScreen::Suspend(BOOL bSuspend)
{
    Add(JournalText("Suspend %d", (int)bSuspend));
}

void FakeGlasscastScreen::SetSendRect(RECT rc)
{
    Add(JournalText("SetSendRect %ld,%ld,%ld,%ld", (long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom));
}

void FakeGlasscastScreen::SetSendParams(int nBitrate, int nValue)
{
    Add(JournalText("SetSendParams %d %d", nBitrate, nValue));
}

void FakeGlasscastScreen::Reserved7()
{
    Add("Reserved7");
}

void FakeGlasscastScreen::Reserved8()
{
    Add("Reserved8");
}

BOOL FakeGlasscastScreen::StartReceive(WORD wUserID, DWORD dwAccess, HWND hWnd, COLORREF crBack, BOOL bControl)
{
    (void)hWnd;
    // crBack is written as six hex digits: 255 appears as "0000ff". hWnd is not journaled.
    Add(JournalText("StartReceive %u %lu %06lx %d", wUserID, (unsigned long)dwAccess, (unsigned long)crBack,
                    (int)bControl));
    return s_bStartReceiveResult;
}

int FakeGlasscastScreen::CheckReceive()
{
    Add("CheckReceive");
    return s_nCheckReceiveResult;
}

void FakeGlasscastScreen::SetFlag(int nFlag)
{
    Add(JournalText("SetFlag %d", nFlag));
}

void FakeGlasscastScreen::Show(int nCmdShow)
{
    Add(JournalText("Show %d", nCmdShow));
}

void FakeGlasscastScreen::SetViewRect(HWND, RECT rc)
{
    Add(JournalText("SetViewRect %ld,%ld,%ld,%ld", (long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom));
}

void FakeGlasscastScreen::EnableControl(BYTE bControl)
{
    Add(JournalText("EnableControl %u", bControl));
}

void FakeGlasscastScreen::SendKey(UINT uMsg, WPARAM wParam, LPARAM)
{
    // Only the message and wParam are journaled; lParam is dropped.
    Add(JournalText("SendKey %u %u", uMsg, (unsigned)wParam));
}

void FakeGlasscastScreen::SetTrueColor(BOOL bTrueColor)
{
    Add(JournalText("SetTrueColor %d", (int)bTrueColor));
}

bool FakeGlasscastRecorder::s_bWriteAtStart = false;

int FakeGlasscastRecorder::Start(int nLeft, int nTop, int nRight, int nBottom, IScreenRecordSink* pSink)
{
    // Recorder entries carry no object number; they start with "recorder".
    ScreenCalls().push_back(
        JournalText("recorder Start %d,%d,%d,%d %s", nLeft, nTop, nRight, nBottom, pSink != nullptr ? "sink" : "null"));
    // The record is written before Start returns, and only when the flag is set and a sink is
    // given. 6 is the length of "screen".
    if (s_bWriteAtStart && pSink != nullptr)
        pSink->WriteData(1, "screen", 6);
    return 1;
}

void FakeGlasscastRecorder::Stop()
{
    ScreenCalls().push_back("recorder Stop");
}

IGlasscastRecorder* CreateFakeRecorder()
{
    ScreenCalls().push_back("recorder Created");
    // Journaled before the object exists, so "recorder Created" precedes any Start entry.
    return new FakeGlasscastRecorder();
}

void ReleaseFakeRecorder(IGlasscastRecorder* pRecorder)
{
    ScreenCalls().push_back("recorder Released");
    // The cast relies on pRecorder having come from CreateFakeRecorder.
    delete static_cast<FakeGlasscastRecorder*>(pRecorder);
}
