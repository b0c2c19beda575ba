// Slatemill.dll as a host uses it: loaded by ordinal, its control object made in a host window, logged in
// to the stand-in whiteboard server in this process; two hosts drawing on one board and a latecomer; a picture
// one host shares opened as a board by the other through the stand-in file server; the conversion dialog's
// texts in the language the host sets.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <afxwin.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "HostWnd.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "RecordingTree.h"
#include "Slatemill.h"
#include "TempDir.h"
#include "TestFileServer.h"
#include "TestFiles.h"
#include "WBServer.h"

namespace
{
const DWORD kMeeting = 37;
const int kFrameWidth = 470;
const int kFrameHeight = 420;

struct Library
{
    HMODULE hModule = NULL;
    PFN_InitTolvDataCtr pfnInit = NULL;
    PFN_DestroyTolvDataCtr pfnDestroy = NULL;
};

const Library& Slatemill()
{
    static Library lib;
    if (lib.hModule == NULL)
    {
        lib.hModule = ::LoadLibraryA("Slatemill.dll");
        if (lib.hModule != NULL)
        {
            lib.pfnInit = reinterpret_cast<PFN_InitTolvDataCtr>(reinterpret_cast<void (*)()>(::GetProcAddress(
                lib.hModule, MAKEINTRESOURCEA(SLATEMILL_ORDINAL_INIT))));
            lib.pfnDestroy = reinterpret_cast<PFN_DestroyTolvDataCtr>(reinterpret_cast<void (*)()>(::GetProcAddress(
                lib.hModule, MAKEINTRESOURCEA(SLATEMILL_ORDINAL_DESTROY))));
        }
    }
    return lib;
}

class RecordingStatus : public IDocDbEvent
{
public:
    void OnDocDbEvent(int nEvent, int) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(nEvent);
    }
    int GetMainShowCmd() override { return SW_SHOWNORMAL; }
    int Count(int nEvent)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int n = 0;
        for (int e : m_events)
            n += e == nEvent;
        return n;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_events;
};

// One host: its dialog window, the control object in it, the status sink.
struct Host
{
    CHostWnd wnd;
    CWBDataCtr* pCtr = NULL;
    RecordingStatus status;

    bool Make(int x)
    {
        if (!wnd.CreateHost(kFrameWidth, kFrameHeight))
            return false;
        wnd.SetWindowPos(NULL, x, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pCtr = Slatemill().pfnInit(&wnd);
        if (pCtr == NULL)
            return false;
        pCtr->SetStatusSink(&status);
        RECT rc = {0, 0, kFrameWidth, kFrameHeight};
        pCtr->GetFrameIf()->MoveWindow(&rc);
        pCtr->GetFrameIf()->EnableOperate(TRUE); // as the host grants a presenter
        return true;
    }
    BOOL Login(WORD wPort, DWORD dwUser, WORD wFilePort = 1)
    {
        WBLoginInfo info = {};
        info.pszCaption1 = "caption";
        info.dwUserId = dwUser;
        info.dwMeetingId = kMeeting;
        info.wServerPort = wPort;
        info.pszServerIP = "127.0.0.1";
        info.pszFileServer = "127.0.0.1";
        info.wFileServerPort = wFilePort;
        return pCtr->Login(&info);
    }
    ~Host()
    {
        if (pCtr != NULL)
            Slatemill().pfnDestroy(pCtr);
        if (wnd.GetSafeHwnd() != NULL)
            wnd.DestroyWindow();
    }
    HWND Frame() { return pCtr->GetFrameIf()->GetHwnd(); }
    // The innermost window under a point of the frame (the board's view once there is a board).
    HWND WindowAt(POINT pt)
    {
        HWND hWnd = Frame();
        for (;;)
        {
            HWND hChild = ::ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE);
            if (hChild == NULL || hChild == hWnd)
                return hWnd;
            ::MapWindowPoints(hWnd, hChild, &pt, 1);
            hWnd = hChild;
        }
    }
};

// Columns of a band of rows around y (the page is scaled to the view) with a pixel other than the blank
// page's colour.
int DrawnColumnsInBand(HWND hWnd, int y, int x0, int x1)
{
    int n = 0;
    for (int x = x0; x <= x1; x++)
        for (int dy = -4; dy <= 4; dy++)
            if (ScreenPixel(hWnd, x, y + dy) != RGB(255, 255, 255))
            {
                n++;
                break;
            }
    return n;
}

std::string LogText()
{
    return ReadWholeFile(ProgramDir() + "log\\TolvDataCtr.log");
}
} // namespace

class SlatemillDllTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Slatemill().pfnInit != NULL && Slatemill().pfnDestroy != NULL);
        ASSERT_TRUE(m_server.Start(0));
        m_server.SetLog(NULL);
        // Room for two hosts side by side on the screen.
        ::SetWindowPos(SharedTopWindow(), NULL, 0, 0, 2 * kFrameWidth + 20, kFrameHeight + 10,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void TearDown() override { m_server.Stop(); }

    CWBServer m_server;
};

// The host sets its language file after the library made the conversion dialog (hidden until a conversion
// runs): the dialog reads that language's title and buttons, and those of the next language the host sets.
TEST_F(SlatemillDllTest, TheConversionDialogReadsEachLanguageTheHostSets)
{
    Host host;
    ASSERT_TRUE(host.Make(0));
    HWND hDlg = ::FindWindowA(NULL, "DIALOG_HANDLE_RECEIVE_VIRTUALPRINTTR_PRINT_PAGE_WM_2115");
    ASSERT_TRUE(hDlg != NULL);
    for (const char* pszFile : {"English.ini", "SimplifiedChinese.ini"})
    {
        SCOPED_TRACE(pszFile);
        std::string strPath = ProgramDir() + "Language\\" + pszFile;
        host.pCtr->SetLanguageFile(strPath.c_str());
        host.pCtr->ShowConvertDlg();
        const struct
        {
            int nId;
            const char* pszKey;
        } texts[] = {{1020, "IDS_CONVERT_FILE"}, {1022, "IDS_BTN_HIDE"}, {1023, "IDS_BTN_CANCEL"}};
        for (const auto& t : texts)
        {
            char szExpected[256] = {0}, szShown[256] = {0};
            ::GetPrivateProfileStringA("String", t.pszKey, "", szExpected, sizeof szExpected, strPath.c_str());
            ::GetDlgItemTextA(hDlg, t.nId, szShown, sizeof szShown);
            EXPECT_STRNE("", szExpected) << t.pszKey;
            EXPECT_STREQ(szExpected, szShown) << t.pszKey;
        }
        host.pCtr->HideConvertDlg();
    }
}

TEST_F(SlatemillDllTest, ExportsAreByOrdinalOnly)
{
    EXPECT_EQ(NULL, ::GetProcAddress(Slatemill().hModule, "InitTolvDataCtr"));
    EXPECT_EQ(NULL, ::GetProcAddress(Slatemill().hModule, "DestroyTolvDataCtr"));
    EXPECT_EQ(NULL, ::GetProcAddress(Slatemill().hModule, MAKEINTRESOURCEA(3)));
}

TEST_F(SlatemillDllTest, MadeAndDestroyedWithTheirLogLinesAndNullDestroyLogsNothing)
{
    {
        Host host;
        ASSERT_TRUE(host.Make(0));
        EXPECT_TRUE(::IsChild(host.wnd.m_hWnd, host.Frame()));
        EXPECT_TRUE(::IsWindowVisible(host.Frame()));
        EXPECT_TRUE(host.pCtr->GetFileTrsMgr() != NULL);
    }
    std::string strLog = LogText();
    EXPECT_NE(std::string::npos, strLog.find("TolvDataCtr Start \r\n"));
    EXPECT_NE(std::string::npos, strLog.find("InitTolvDataCtr Init Success \r\n"));
    EXPECT_NE(std::string::npos, strLog.find("DestroyTolvDataCtr  \r\n"));
    EXPECT_EQ(1, Slatemill().pfnDestroy(NULL));
    EXPECT_EQ(strLog, LogText());
    // Without a parent window nothing is made.
    EXPECT_EQ(NULL, Slatemill().pfnInit(NULL));
}

TEST_F(SlatemillDllTest, LoginLogoutAndASecondLoginRestarts)
{
    Host host;
    ASSERT_TRUE(host.Make(0));
    EXPECT_FALSE(host.pCtr->Login(NULL));
    EXPECT_EQ(1, host.pCtr->Logout()); // nothing to stop yet
    WBLoginInfo noServer = {};
    EXPECT_FALSE(host.pCtr->Login(&noServer));

    ASSERT_TRUE(host.Login(m_server.GetPort(), 1));
    EXPECT_TRUE(PumpUntil([&] { return host.status.Count(WB_STATUS_LOGIN_OK) == 1; }, 10000));
    ASSERT_TRUE(host.Login(m_server.GetPort(), 1));
    EXPECT_TRUE(PumpUntil([&] { return host.status.Count(WB_STATUS_LOGIN_OK) == 2; }, 10000));
    EXPECT_EQ(1, host.pCtr->Logout());
    ASSERT_TRUE(host.Login(m_server.GetPort(), 1));
    EXPECT_TRUE(PumpUntil([&] { return host.status.Count(WB_STATUS_LOGIN_OK) == 3; }, 10000));
    EXPECT_FALSE(host.pCtr->IsSending());
    EXPECT_FALSE(host.pCtr->IsConverterRunning());
}

TEST_F(SlatemillDllTest, IsConverterRunningOnlyWhileTheConvertersSemaphoreExistsAndKeepsNone)
{
    Host host;
    ASSERT_TRUE(host.Make(0));
    const char kName[] = "Pagesmith_fb283a4e-2715-45f9-ae3c-327eafdefe11_0";
    EXPECT_FALSE(host.pCtr->IsConverterRunning());
    // The test made no semaphore of that name.
    EXPECT_EQ(NULL, ::OpenSemaphoreA(SYNCHRONIZE, FALSE, kName));
    HANDLE hSem = ::CreateSemaphoreA(NULL, 0, 1, kName);
    ASSERT_TRUE(hSem != NULL);
    EXPECT_TRUE(host.pCtr->IsConverterRunning());
    ::CloseHandle(hSem);
    EXPECT_FALSE(host.pCtr->IsConverterRunning());
}

TEST_F(SlatemillDllTest, TwoHostsSeeEachOthersStrokesAndALatecomerTheBoardAsItStands)
{
    Host a;
    std::unique_ptr<Host> pB(new Host);
    Host& b = *pB;
    ASSERT_TRUE(a.Make(0));
    ASSERT_TRUE(b.Make(kFrameWidth + 10));
    ASSERT_TRUE(a.Login(m_server.GetPort(), 1));
    ASSERT_TRUE(b.Login(m_server.GetPort(), 2));
    ASSERT_TRUE(PumpUntil([&] {
        return a.status.Count(WB_STATUS_LOGIN_OK) == 1 && b.status.Count(WB_STATUS_LOGIN_OK) == 1;
    }, 10000));

    // The middle of the frame lies in the board's view once a board is open.
    const POINT ptMid = {kFrameWidth / 2, kFrameHeight / 2};
    HWND hHolderA = a.WindowAt(ptMid), hHolderB = b.WindowAt(ptMid);
    a.pCtr->RequestNewBoard();
    ASSERT_TRUE(PumpUntil([&] { return a.WindowAt(ptMid) != hHolderA && b.WindowAt(ptMid) != hHolderB; }, 10000));

    // A stroke on the first host's board, drawn with the pen as the mouse draws it.
    HWND hViewA = a.WindowAt(ptMid);
    for (Host* p : {&a, &b})
    {
        HWND hView = p->WindowAt(ptMid);
        POINT q = ptMid;
        ::MapWindowPoints(p->Frame(), hView, &q, 1);
        ASSERT_TRUE(PumpUntil([&] { return DrawnColumnsInBand(hView, q.y, q.x - 50, q.x + 50) == 0; }, 5000))
            << "the new board is blank";
    }
    POINT pt = ptMid;
    ::MapWindowPoints(a.Frame(), hViewA, &pt, 1);
    const UINT kPenCommand = 32806; // the palette's freehand pen
    ::SendMessageA(a.Frame(), WM_COMMAND, MAKEWPARAM(kPenCommand, 0), 0);
    ::PostMessageA(hViewA, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x - 60, pt.y));
    for (int dx = -50; dx <= 60; dx += 10)
        ::PostMessageA(hViewA, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x + dx, pt.y));
    ::PostMessageA(hViewA, WM_LBUTTONUP, 0, MAKELPARAM(pt.x + 60, pt.y));

    auto strokeSeen = [&](Host& h) {
        HWND hView = h.WindowAt(ptMid);
        POINT p = ptMid;
        ::MapWindowPoints(h.Frame(), hView, &p, 1);
        return DrawnColumnsInBand(hView, p.y, p.x - 50, p.x + 50) > 80;
    };
    EXPECT_TRUE(PumpUntil([&] { return strokeSeen(a); }, 10000));
    EXPECT_TRUE(PumpUntil([&] { return strokeSeen(b); }, 10000));

    // The latecomer takes the second host's place on the screen.
    pB.reset();
    Host late;
    ASSERT_TRUE(late.Make(kFrameWidth + 10));
    HWND hHolderLate = late.WindowAt(ptMid);
    ASSERT_TRUE(late.Login(m_server.GetPort(), 3));
    EXPECT_TRUE(PumpUntil([&] { return late.WindowAt(ptMid) != hHolderLate && strokeSeen(late); }, 15000));
}

namespace
{
bool IsReddish(COLORREF cr)
{
    return GetRValue(cr) > 180 && GetGValue(cr) < 80 && GetBValue(cr) < 80;
}
} // namespace

TEST_F(SlatemillDllTest, APictureOneHostSharesOpensAsAPageForTheOther)
{
    CTestFileServer files;
    ASSERT_TRUE(files.StartOnFreePort());
    TempDir dir("shared picture");
    std::string strPicture = dir.File("red square.bmp");
    ASSERT_TRUE(WriteSolidBmp(strPicture, 320, 240, RGB(220, 20, 20)));

    Host a, b;
    RecordingTree treeA;
    ASSERT_TRUE(a.Make(0));
    ASSERT_TRUE(b.Make(kFrameWidth + 10));
    a.pCtr->GetFileTrsMgr()->SetListSink(&treeA);
    ASSERT_TRUE(a.Login(m_server.GetPort(), 1, files.GetPort()));
    ASSERT_TRUE(b.Login(m_server.GetPort(), 2, files.GetPort()));
    ASSERT_TRUE(PumpUntil([&] {
        return a.status.Count(WB_STATUS_LOGIN_OK) == 1 && b.status.Count(WB_STATUS_LOGIN_OK) == 1;
    }, 10000));

    // The first host shares the picture: it is stored once its transfer started.
    ASSERT_TRUE(a.pCtr->GetFileTrsMgr()->ShareFile(strPicture.c_str()));
    ASSERT_TRUE(PumpUntil([&] { return treeA.added.size() == 1 && !a.pCtr->IsSending(); }, 30000));
    const RecordingTree::Added& stored = treeA.added[0];
    ASSERT_TRUE(stored.bId);
    EXPECT_EQ("red square", stored.strTitle);
    EXPECT_EQ(1, stored.wCount);

    // The other opens it from its own tree, as the shared-document list shows it.
    const POINT ptMid = {kFrameWidth / 2, kFrameHeight / 2};
    HWND hHolderB = b.WindowAt(ptMid);
    WBStoredFileItem item = {};
    memcpy(item.id, stored.strId.data(), 16);
    item.dwAccess = stored.dwAccess;
    item.wAttribute1 = (WORD)stored.dwValue1;
    item.wAttribute2 = (WORD)stored.dwValue2;
    item.wPageCount = stored.wCount;
    item.pszName = stored.strTitle.c_str();
    item.pszServerPath = stored.strPath.c_str();
    ASSERT_TRUE(b.pCtr->GetFileTrsMgr()->OpenStoredDoc(&item));
    auto pageShown = [&] {
        HWND hView = b.WindowAt(ptMid);
        if (hView == hHolderB)
            return false;
        POINT p = ptMid;
        ::MapWindowPoints(b.Frame(), hView, &p, 1);
        return IsReddish(ScreenPixel(hView, p.x, p.y));
    };
    EXPECT_TRUE(PumpUntil(pageShown, 30000)) << "the picture as the board's page on the other host";
    files.Stop();
}
