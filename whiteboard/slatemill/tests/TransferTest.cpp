// Uploads of the whiteboard's files through the real Ferrymoor.dll to the stand-in file server, granted or
// refused by the stand-in whiteboard server, both in this process: the picture test, request numbers, what
// the tree and the server are told, an unstartable transfer and a tear-down in the middle of an upload.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <afxwin.h>

#include <mutex>
#include <string>
#include <vector>

#include "DlgFileRec.h"
#include "DlgFileSend.h"
#include "FerrymoorLink.h"
#include "HostWnd.h"
#include "LoopbackListener.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "PromptDlg.h"
#include "RecordingTree.h"
#include "ScopedModalHook.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFileServer.h"
#include "TestFiles.h"
#include "UIFont.h"
#include "WBDataCtr.h"
#include "WBFileTrsMgr.h"
#include "WBServer.h"
#include "WBFrame.h"
#include "WBUtil.h"
#include "WBView.h"

namespace
{
const DWORD kMeeting = 52;
const BYTE kRoot[16] = {0};

class LoginStatus : public IDocDbEvent
{
public:
    void OnDocDbEvent(int nEvent, int) override
    {
        if (nEvent == WB_STATUS_LOGIN_OK)
            ++m_nLogins;
    }
    int GetMainShowCmd() override { return SW_SHOWNORMAL; }
    volatile LONG m_nLogins = 0;
};
} // namespace

struct PictureCase
{
    const char* pszFirst;
    BOOL bAsIs;
};

TEST(FerrymoorLinkTest, OnlyJpegAndGifFirstFilesAreSentAsTheyAre)
{
    const CFerrymoorLink& fm = CFerrymoorLink::Get();
    ASSERT_TRUE(fm.IsLoaded());
    const PictureCase kCases[] = {
        {"C:\\p\\a.JPG", TRUE},   {"C:\\p\\a.jpeg", TRUE}, {"a.Gif", TRUE},        {"C:\\p\\a.bmp", FALSE},
        {"C:\\p.jpg\\a", FALSE}, {"a.png", FALSE},         {"a.jpg.bmp", FALSE}, {"", FALSE},
    };
    for (const PictureCase& c : kCases)
        EXPECT_EQ(c.bAsIs, IsSentAsIs(fm, c.pszFirst)) << c.pszFirst;
}

class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitAppPaths();
        LoadSkin();
        CreateUIFont();
        g_strWBTempDir = m_dir.File("WBTemp").c_str();
        ::CreateDirectoryA(g_strWBTempDir, NULL);
        ASSERT_TRUE(m_server.Start(0));
        m_server.SetLog(NULL);
        ASSERT_TRUE(m_files.StartOnFreePort());
        ASSERT_TRUE(m_host.CreateHost(470, 420));
        m_pCtr = new CWBDataCtr;
        ASSERT_TRUE(m_pCtr->Init(m_host.m_hWnd));
        m_pCtr->SetStatusSink(&m_status);
        m_pMgr = static_cast<CWBFileTrsMgr*>(m_pCtr->GetFileTrsMgr());
        m_pMgr->SetListSink(&m_tree);
        for (const char* psz : {"a.jpg", "b.jpg", "p.bmp"})
            ASSERT_TRUE(WriteWholeFile(m_dir.File(psz), std::string(3000, 'x')));
    }

    void TearDown() override
    {
        DestroyCtr();
        m_host.DestroyWindow();
        m_server.Stop();
        g_strWBTempDir.Empty();
    }

    void DestroyCtr()
    {
        if (m_pCtr == NULL)
            return;
        m_pCtr->Uninit();
        delete m_pCtr;
        m_pCtr = NULL;
        m_pMgr = NULL;
    }

    void Login(WORD wFilePort)
    {
        WBLoginInfo info = {};
        info.dwUserId = 1;
        info.dwMeetingId = kMeeting;
        info.wServerPort = m_server.GetPort();
        info.pszServerIP = "127.0.0.1";
        info.pszFileServer = "127.0.0.1";
        info.wFileServerPort = wFilePort;
        ASSERT_TRUE(m_pCtr->Login(&info));
        // The frame clears every board when it takes the server's login marker: a board opened before that
        // would be closed under the test.
        ASSERT_TRUE(PumpUntil(
            [&] {
                return m_status.m_nLogins == 1 && static_cast<CWBFrame*>(m_pCtr->GetFrameIf())->IsLoggedIn();
            },
            10000));
    }

    BOOL Send(const char* pszTitle, std::vector<const char*> names, BYTE bSilent)
    {
        std::vector<CString> paths;
        for (const char* psz : names)
            paths.push_back(m_dir.File(psz).c_str());
        SIZE size = {640, 480};
        return m_pMgr->StartSend(NULL, 0, kRoot, 0, bSilent, pszTitle, size, paths.data(), (int)paths.size(),
                                 kMeeting, FALSE);
    }

    TempDir m_dir{"slatemill transfer"};
    CWBServer m_server;
    CTestFileServer m_files;
    CHostWnd m_host;
    LoginStatus m_status;
    RecordingTree m_tree;
    CWBDataCtr* m_pCtr = NULL;
    CWBFileTrsMgr* m_pMgr = NULL;
};

TEST_F(TransferTest, UploadsTakeRequestNumbersInTurnAndEndWithTheirFileCounts)
{
    Login(m_files.GetPort());
    ASSERT_TRUE(Send("One", {"a.jpg"}, 0));
    ASSERT_TRUE(Send("Two", {"a.jpg", "b.jpg"}, 0));
    ASSERT_EQ(2u, m_pMgr->GetSends().size());
    EXPECT_EQ(1, m_pMgr->GetSends()[0]->m_wRequest);
    EXPECT_EQ(2, m_pMgr->GetSends()[1]->m_wRequest);
    EXPECT_FALSE(m_pMgr->GetSends()[1]->m_bPicture); // sent as they are
    // The upload window: 330 x 120 with skinned Hide and Cancel buttons.
    CDlgFileSend* pSend = m_pMgr->GetSends()[0];
    CRect rc;
    pSend->GetWindowRect(&rc);
    EXPECT_EQ(330, rc.Width());
    EXPECT_EQ(120, rc.Height());
    for (UINT nId : {3u, (UINT)IDCANCEL})
        EXPECT_EQ((DWORD)BS_OWNERDRAW, pSend->GetDlgItem(nId)->GetStyle() & 0x0F) << nId;

    ASSERT_TRUE(PumpUntil([&] { return m_server.GetStats().nUploadResults == 2 && m_pMgr->GetSends().empty(); },
                          30000));
    // The tree heard of each stored file once its transfer had started: id, access value, kind 2, the parent,
    // the file count, the page size as the two values, the title and the server path.
    ASSERT_EQ(2u, m_tree.added.size());
    for (const RecordingTree::Added& a : m_tree.added)
    {
        EXPECT_TRUE(a.bId);
        EXPECT_NE(0u, a.dwAccess);
        EXPECT_EQ(2, a.nKind);
        EXPECT_EQ(std::string(16, '\0'), a.strParent);
        EXPECT_EQ(a.strTitle == "One" ? 1 : 2, a.wCount);
        EXPECT_EQ(640u, a.dwValue1);
        EXPECT_EQ(480u, a.dwValue2);
        EXPECT_EQ(0u, a.strPath.find("wb\\"));
    }
    EXPECT_FALSE(m_pCtr->IsSending());
}

TEST_F(TransferTest, RefusedUploadsCloseAndOnlyTheNotSilentOneTellsTheTree)
{
    Login(m_files.GetPort());
    WBServerFaults faults;
    faults.nRefuseUploads = 2;
    m_server.SetFaults(faults);
    ASSERT_TRUE(Send("Plain", {"p.bmp", "a.jpg"}, 0));
    ASSERT_TRUE(Send("Quiet", {"a.jpg", "p.bmp"}, 1));
    ASSERT_EQ(2u, m_pMgr->GetSends().size());
    EXPECT_TRUE(m_pMgr->GetSends()[0]->m_bPicture); // a bitmap first: every file converted
    EXPECT_FALSE(m_pMgr->GetSends()[1]->m_bPicture);

    ASSERT_TRUE(PumpUntil([&] { return m_pMgr->GetSends().empty(); }, 10000));
    EXPECT_TRUE(PumpUntil([&] { return !m_tree.added.empty(); }));
    PumpFor(200);
    ASSERT_EQ(1u, m_tree.added.size());
    EXPECT_FALSE(m_tree.added[0].bId);
    EXPECT_FALSE(m_tree.added[0].bParent);
    EXPECT_EQ(2, m_tree.added[0].nKind);
    EXPECT_EQ("Plain", m_tree.added[0].strTitle);
    EXPECT_FALSE(m_tree.added[0].bPath);
    EXPECT_EQ(0, m_server.GetStats().nUploadResults);
}

TEST_F(TransferTest, AnUploadThatCannotStartIsReportedFailedToTheTreeAndTheServer)
{
    Login(0); // no file server port: the transfer library refuses the task
    ASSERT_TRUE(Send("Lost", {"a.jpg"}, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_server.GetStats().nUploadResults == 1; }, 10000));
    EXPECT_EQ(0, m_server.GetStats().wLastUploadResult);
    ASSERT_EQ(1u, m_tree.added.size());
    EXPECT_FALSE(m_tree.added[0].bId);
    EXPECT_EQ("Lost", m_tree.added[0].strTitle);
    EXPECT_TRUE(m_pMgr->GetSends().empty());
}

TEST_F(TransferTest, TearDownInTheMiddleOfAnUploadSendsNoResult)
{
    CLoopbackListener silentFileServer; // takes the connection and never answers
    Login(silentFileServer.Port());
    ASSERT_TRUE(Send("Stuck", {"a.jpg"}, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_tree.added.size() == 1; }, 10000));
    ASSERT_EQ(1u, m_pMgr->GetSends().size());
    EXPECT_NE(0, m_pMgr->GetSends()[0]->m_nTaskId);
    EXPECT_TRUE(m_pCtr->IsSending());
    DestroyCtr();
    PumpFor(500);
    EXPECT_EQ(0, m_server.GetStats().nUploadResults);
}

// Cancel asks with a modal prompt owned by the host's main window. While it is open the upload window can be
// closed from elsewhere (its board closed), which deletes it: the answer then touches nothing and no result
// goes out, the window having been closed without one.
TEST_F(TransferTest, TheCancelPromptIsOwnedByTheMainWindowAndOutlivesItsUploadWindow)
{
    CLoopbackListener silentFileServer;
    Login(silentFileServer.Port());
    ASSERT_TRUE(Send("Stuck", {"a.jpg"}, 0));
    ASSERT_TRUE(PumpUntil([&] { return m_tree.added.size() == 1; }, 10000));
    ASSERT_EQ(1u, m_pMgr->GetSends().size());
    HWND hSend = m_pMgr->GetSends()[0]->GetSafeHwnd();
    HWND hOwner = NULL;
    int nPrompts = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
        if (pRequest->nStage != afxModalBefore || pPrompt == NULL)
            return FALSE;
        nPrompts++;
        hOwner = pPrompt->m_pOwner != NULL ? pPrompt->m_pOwner->GetSafeHwnd() : NULL;
        m_pMgr->CancelSendByKey(0);
        PumpUntil([&] { return !::IsWindow(hSend); }, 5000);
        *pnResult = IDOK;
        return TRUE;
    });
    ::SendMessage(hSend, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(1, nPrompts);
    EXPECT_EQ(::GetParent(m_host.GetSafeHwnd()), hOwner) << "the main window holding the host dialog";
    EXPECT_FALSE(::IsWindow(hSend));
    PumpFor(300);
    EXPECT_EQ(0, m_server.GetStats().nUploadResults);
}

// The host shares nothing while an upload runs (the uploading flag). An upload that ends without a result
// ends that too: closed with its board after the server accepted it, or closed before its acceptance came.
TEST_F(TransferTest, AnUploadClosedWithoutAResultNoLongerCountsAsSending)
{
    const struct
    {
        const char* pszName;
        bool bCloseBeforeAcceptance;
    } kCases[] = {
        {"closed while it transfers", false},
        {"closed before its acceptance came", true},
    };
    CLoopbackListener silentFileServer; // takes the connection and never answers
    Login(silentFileServer.Port());
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        size_t nAdded = m_tree.added.size();
        ASSERT_TRUE(Send("Stuck", {"a.jpg"}, 0));
        if (c.bCloseBeforeAcceptance)
        {
            m_pMgr->CancelSendByKey(0);
            // The acceptance comes on the command thread, which sets the flag; the window it was for is
            // gone when the user-interface thread takes the acceptance.
            DWORD dwStart = ::GetTickCount();
            while (!m_pCtr->IsSending() && ::GetTickCount() - dwStart < 10000)
                ::Sleep(10);
            ASSERT_TRUE(m_pCtr->IsSending());
        }
        else
        {
            ASSERT_TRUE(PumpUntil([&] { return m_tree.added.size() == nAdded + 1; }, 10000));
            EXPECT_TRUE(m_pCtr->IsSending());
            m_pMgr->CancelSendByKey(0);
        }
        PumpFor(300);
        EXPECT_TRUE(m_pMgr->GetSends().empty());
        EXPECT_FALSE(m_pCtr->IsSending());
    }
    EXPECT_EQ(0, m_server.GetStats().nUploadResults);
}

namespace
{
bool NearColour(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) < 24 && abs(GetGValue(a) - GetGValue(b)) < 24 &&
           abs(GetBValue(a) - GetBValue(b)) < 24;
}
} // namespace

// A stored document of five pages opened with the board turned to its middle page before any page came:
// that page is fetched first and, while it is, the strip over the board shows "Current:3"; the page is
// painted as it arrives, while the other pages are still held on the line (the download's end repaints the
// board anyway), then the strip goes and the other pages follow.
TEST_F(TransferTest, ADocumentOfSeveralPagesShowsTheMiddlePageAsItArrives)
{
    const COLORREF kPages[5] = {RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200), RGB(200, 200, 30),
                                RGB(30, 200, 200)};
    const BYTE kDocId[16] = {0xD0, 0xC5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    for (int i = 0; i < 5; i++)
    {
        std::string strPath = m_files.GetStoredPath(kMeeting, kDocId, (WORD)(i + 1));
        ::CreateDirectoryA(strPath.substr(0, strPath.find_last_of('\\')).c_str(), NULL);
        ASSERT_TRUE(WriteSolidBmp(strPath, 320, 240, kPages[i]));
    }
    // The line is held: no page's bytes come until the test lets them.
    HANDLE hLine = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    FileServerFaults faults;
    faults.hReadGate = hLine;
    m_files.SetFaults(faults);
    Login(m_files.GetPort());
    // The host gives the whiteboard its place.
    RECT rcFrame = {0, 0, 470, 420};
    m_pCtr->GetFrameIf()->MoveWindow(&rcFrame);

    WBStoredFileItem item = {};
    memcpy(item.id, kDocId, 16);
    item.dwAccess = 7;
    item.wAttribute1 = 320;
    item.wAttribute2 = 240;
    item.wPageCount = 5;
    item.pszName = "Deck";
    item.pszServerPath = "wb\\deck";
    ASSERT_TRUE(m_pMgr->OpenStoredDoc(&item));
    CWBView* pView = static_cast<CWBFrame*>(m_pCtr->GetFrameIf())->GetActiveBoard();
    ASSERT_TRUE(pView != NULL);
    ASSERT_EQ(5, pView->GetPageCount());
    ASSERT_TRUE(pView->SetCurPage(2));
    ASSERT_EQ(1u, m_pMgr->GetRecvs().size());
    HWND hStrip = m_pMgr->GetRecvs()[0]->GetSafeHwnd();
    auto stripText = [&] {
        char sz[64] = {};
        ::GetDlgItemTextA(hStrip, 1008, sz, sizeof sz);
        return std::string(sz);
    };
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hStrip) && stripText() == "Current:3"; }, 10000))
        << "the strip while the middle page is on its way: " << stripText();

    // Only the middle page's bytes come; the other pages stay held.
    faults.wReadGatePasses = 3;
    m_files.SetFaults(faults);
    const POINT pt = {150, 150};
    EXPECT_TRUE(PumpUntil([&] { return NearColour(ScreenPixel(pView->GetSafeHwnd(), pt.x, pt.y), kPages[2]); },
                          15000))
        << "the middle page painted as it arrived";
    EXPECT_EQ(1u, m_pMgr->GetRecvs().size()) << "the other pages are still on their way";

    ::SetEvent(hLine);
    EXPECT_TRUE(PumpUntil([&] { return m_pMgr->GetRecvs().empty(); }, 15000)) << "the download ended";
    EXPECT_FALSE(::IsWindow(hStrip));
    for (int nPage : {4, 0})
    {
        ASSERT_TRUE(pView->SetCurPage(nPage));
        EXPECT_TRUE(PumpUntil(
            [&] { return NearColour(ScreenPixel(pView->GetSafeHwnd(), pt.x, pt.y), kPages[nPage]); }, 5000))
            << "page " << nPage + 1;
    }
    m_files.SetFaults(FileServerFaults());
    ::CloseHandle(hLine);
}
