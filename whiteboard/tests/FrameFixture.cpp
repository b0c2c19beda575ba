// The whiteboard window tests' fixture.
#include "FrameFixture.h"

#include "CmdMgr.h"

#include "SkinConfig.h"
#include "UIFont.h"
#include "WBProtocol.h"
#include "WBUtil.h"
#include "WBView.h"
#include "WBViewManView.h"

// Test doubles and the fixture for the whiteboard window tests. CTestFrame keeps every record it
// sends, and passes it to the real frame only once a command manager exists. FakeFileTransfer and
// FakeDownload log each call as text or as a task for tests to inspect. FrameTest sets up COM,
// paths, skin and font once per suite, and per test a private Config.ini, a temp folder, a host
// window and a first frame. Its helpers post mouse messages and drain the queue, and the record
// builders encode protocol records into byte vectors.
std::vector<RecordBytes> CTestFrame::SentOfType(BYTE bType) const
{
    std::vector<RecordBytes> out;
    for (const RecordBytes& r : m_sent)
        if (!r.empty() && r[0] == bType)
            out.push_back(r);
    return out;
}

BOOL CTestFrame::SendWBRecord(const void* pRecord, DWORD dwLength)
{
    m_sent.push_back(RecordBytes((const BYTE*)pRecord, (const BYTE*)pRecord + dwLength));
    // Without a command manager the record is only captured and reported as sent.
    return m_pCmdMgr != NULL ? CWBFrame::SendWBRecord(pRecord, dwLength) : TRUE;
}

BOOL FakeFileTransfer::StartSend(CWBView*, DWORD dwKey, const BYTE*, BYTE, BYTE, LPCSTR lpszTitle, SIZE, const CString*,
                                 int nCount, DWORD, BOOL)
{
    m_calls.push_back("send " + std::to_string(dwKey) + " " + std::to_string(nCount) + " " + lpszTitle);
    return TRUE;
}

BOOL FakeFileTransfer::StartRecv(CWBView*, DWORD dwKey, const BYTE*, DWORD, BYTE, const CString*, int nCount, LPCSTR,
                                 DWORD, LPCSTR)
{
    m_calls.push_back("recv " + std::to_string(dwKey) + " " + std::to_string(nCount));
    return TRUE;
}

void FakeFileTransfer::CancelSendByKey(DWORD dwKey)
{
    m_calls.push_back("cancel-send " + std::to_string(dwKey));
}

void FakeFileTransfer::CancelRecvByKey(DWORD dwKey)
{
    m_calls.push_back("cancel-recv " + std::to_string(dwKey));
}

BOOL FakeDownload::QueueSaveAsPpt(const BYTE* pRecord, int nPages, const BYTE* pMarks, LPCSTR lpszPath)
{
    PptTask task;
    // The record's first 36 bytes are kept, so pRecord must hold at least that many; marks get one
    // byte per page, none when nPages is zero or negative.
    task.record.assign(pRecord, pRecord + 36);
    task.nPages = nPages;
    task.marks.assign(pMarks, pMarks + (nPages > 0 ? nPages : 0));
    task.path = lpszPath;
    m_tasks.push_back(task);
    return TRUE;
}

void FrameTest::SetUpTestSuite()
{
    ::CoInitialize(NULL);
    InitAppPaths();
    LoadSkin();
    CreateUIFont();
    ::SetWindowPos(SharedTopWindow(), NULL, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrameTest::TearDownTestSuite()
{
    FreeSkinModule();
    ::CoUninitialize();
}

void FrameTest::SetUp()
{
    g_bKPVersion = 0;
    // Saved so TearDown can put the global configuration path back.
    m_strOldConfig = g_strConfigIni;
    // A configuration of the test's own: five boards at most, ten blank pages.
    g_strConfigIni = m_dir.File("Config.ini");
    ::WritePrivateProfileStringA("AudioConfig", "wMaxOpenDocs", "5", g_strConfigIni);
    g_strWBTempDir = m_dir.File("WBTemp");
    ::CreateDirectoryA(g_strWBTempDir, NULL);
    ASSERT_TRUE(m_host.CreateHost(990, 690));
    m_pFrame = MakeFrame(CRect(0, 0, 480, 560));
    ASSERT_TRUE(m_pFrame != NULL);
}

void FrameTest::TearDown()
{
    // A drag that ends with capture held would otherwise steer the next test's mouse input.
    if (::GetCapture() != NULL)
        ::ReleaseCapture();
    for (HWND hWnd : m_frames)
    {
        // A handle no longer mapped to a permanent CWnd gives NULL and is skipped.
        CWBFrame* pFrame = (CWBFrame*)CWnd::FromHandlePermanent(hWnd);
        if (pFrame != NULL)
        {
            pFrame->Teardown();
            pFrame->DestroyWindow();
        }
    }
    m_frames.clear();
    m_host.DestroyWindow();
    // Messages queued by the destruction are handled before the globals are reset.
    DrainMessages();
    g_bKPVersion = 0;
    g_strWBTempDir.Empty();
    g_strConfigIni = m_strOldConfig;
}

CTestFrame* FrameTest::MakeFrame(const RECT& rc)
{
    CTestFrame* pFrame = new CTestFrame;
    if (!pFrame->CreateFrame(&m_host, rc))
        return NULL; // a frame whose window failed deletes itself
    pFrame->MoveWindow(&rc);
    pFrame->SetFileTransfer(&m_files);
    pFrame->SetDownloadDialog(&m_downloads);
    pFrame->SetMainWnd(m_host.GetSafeHwnd());
    // The handle is stored instead of the pointer, so TearDown looks the frame up again.
    m_frames.push_back(pFrame->GetSafeHwnd());
    DrainMessages();
    return pFrame;
}

void FrameTest::Login(CTestFrame* pFrame)
{
    pFrame->SendMessage(WM_WB_LOGIN_OK, 0, 0);
}

void FrameTest::ClickAt(HWND hWnd, POINT pt)
{
    ::PostMessage(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::PostMessage(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // Posted messages take effect only once the queue is drained.
    DrainMessages();
}

void FrameTest::Click(HWND hWnd)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ClickAt(hWnd, POINT{rc.right / 2, rc.bottom / 2});
}

void FrameTest::DoubleClickAt(HWND hWnd, POINT pt)
{
    // Down, up, double-click, up: the order Windows delivers a double click in.
    ClickAt(hWnd, pt);
    ::PostMessage(hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::PostMessage(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    DrainMessages();
}

void FrameTest::Drag(CWBView* pView, POINT a, POINT b)
{
    HWND hWnd = pView->GetSafeHwnd();
    ::PostMessage(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    for (int i = 1; i <= 4; i++)
    {
        // Four moves at quarter steps, the last at b: from (0, 0) to (100, 40) they are (25, 10),
        // (50, 20), (75, 30), (100, 40).
        POINT p = {a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4};
        ::PostMessage(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    ::PostMessage(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    DrainMessages();
}

std::vector<DWORD> FrameTest::TabIds(CWBFrame* pFrame)
{
    std::vector<DWORD> ids;
    for (CDlgTabItem* pTab : pFrame->GetTabBar().GetTabs())
        ids.push_back(pTab->m_dwViewId);
    return ids;
}

RecordBytes FrameTest::NewViewRecord(DWORD dwViewId, BYTE bFileId, int cx, int cy, int nPages, int nImages,
                                     const char* pszTitle)
{
    WBRNewView head = {};
    head.dwViewId = dwViewId;
    head.fileId[0] = bFileId;
    head.wZoomBase = 100;
    head.nPageWidth = cx;
    head.nPageHeight = cy;
    head.wPageCount = (uint16_t)nPages;
    head.wImagePages = (uint16_t)nImages;
    BYTE buffer[600];
    // The title goes in without its terminator, the two other strings empty; only the n encoded
    // bytes are returned.
    size_t n = WBEncodeNewView(buffer, sizeof buffer, head, pszTitle, strlen(pszTitle), "", 0, "", 0);
    return RecordBytes(buffer, buffer + n);
}

RecordBytes FrameTest::ViewRecord(BYTE bType, DWORD dwViewId)
{
    BYTE buffer[8];
    size_t n = WBEncodeViewRecord(buffer, sizeof buffer, bType, dwViewId);
    return RecordBytes(buffer, buffer + n);
}

RecordBytes FrameTest::ZoomRecord(WORD wZoom, WORD wBase)
{
    BYTE buffer[8];
    size_t n = WBEncodeZoom(buffer, sizeof buffer, wZoom, wBase);
    return RecordBytes(buffer, buffer + n);
}

RecordBytes FrameTest::ViewPageRecord(DWORD dwViewId, WORD wPage)
{
    BYTE buffer[8];
    size_t n = WBEncodeViewPage(buffer, sizeof buffer, dwViewId, wPage);
    return RecordBytes(buffer, buffer + n);
}
