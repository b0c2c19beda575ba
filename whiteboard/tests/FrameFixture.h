// Whiteboard windows in a test host: a frame that keeps every board record it sends, recording fakes of the
// file transfer manager and the download dialog, clicks posted at controls, and the board of a frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "HostWnd.h"
#include "MessagePump.h"
#include "ViewPairFixture.h"
#include "WBFrame.h"
#include "WBFrameLinks.h"
#include "WBTestFiles.h"

// Keeps each record it sends; with a channel it also sends it.
class CTestFrame : public CWBFrame
{
public:
    std::vector<RecordBytes> m_sent;
    std::vector<RecordBytes> SentOfType(BYTE bType) const;

protected:
    BOOL SendWBRecord(const void* pRecord, DWORD dwLength) override;
};

// Records every call as a line: "send <key> <count> <title>", "recv <key> <count>", "cancel-send <key>",
// "cancel-recv <key>".
class FakeFileTransfer : public IWBFileTransfer
{
public:
    BOOL StartSend(CWBView* pView, DWORD dwKey, const BYTE* pParentId, BYTE bKind, BYTE bSilent, LPCSTR lpszTitle,
                   SIZE sizePage, const CString* pNames, int nCount, DWORD dwConfId, BOOL bRegisterAfter) override;
    BOOL StartRecv(CWBView* pView, DWORD dwKey, const BYTE* pFileId, DWORD dwAccess, BYTE bCompress,
                   const CString* pNames, int nCount, LPCSTR lpszServerPath, DWORD dwConfId,
                   LPCSTR lpszTitle) override;
    void CancelSendByKey(DWORD dwKey) override;
    void CancelRecvByKey(DWORD dwKey) override;
    std::vector<std::string> m_calls;
};

// Keeps each presentation task: the export record, the page count, the marks and the path.
class FakeDownload : public IWBDownloadDialog
{
public:
    struct PptTask
    {
        std::vector<BYTE> record;
        int nPages;
        std::vector<BYTE> marks;
        std::string path;
    };
    BOOL QueueSaveAsPpt(const BYTE* pRecord, int nPages, const BYTE* pMarks, LPCSTR lpszPath) override;
    BOOL QueueSaveAs(const WBStoredItem&, LPCSTR) override { return TRUE; }
    BOOL QueueDownload(const WBStoredItem&) override { return TRUE; }
    std::vector<PptTask> m_tasks;
};

class FrameTest : public testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A frame in the host at the rectangle; the frames made are destroyed after the test.
    CTestFrame* MakeFrame(const RECT& rc);
    // The login as the channel reports it: boards cleared, new boards allowed.
    void Login(CTestFrame* pFrame);
    // A left click posted at the middle of a control (or at a client point of it).
    static void Click(HWND hWnd);
    static void ClickAt(HWND hWnd, POINT pt);
    static void DoubleClickAt(HWND hWnd, POINT pt);
    // A left-button drag posted to a board view, in steps.
    static void Drag(CWBView* pView, POINT a, POINT b);
    // Objects of a board's page as (type, id).
    static std::vector<std::pair<int, DWORD>> Objects(CWBView* pView, int nPage = 0)
    {
        return PageObjects(pView, nPage);
    }
    // The view ids of a frame's tabs in order.
    static std::vector<DWORD> TabIds(CWBFrame* pFrame);
    // Board records.
    static RecordBytes NewViewRecord(DWORD dwViewId, BYTE bFileId, int cx = 800, int cy = 600, int nPages = 3,
                                     int nImages = 0, const char* pszTitle = "Board");
    static RecordBytes ViewRecord(BYTE bType, DWORD dwViewId);
    static RecordBytes ZoomRecord(WORD wZoom, WORD wBase);
    static RecordBytes ViewPageRecord(DWORD dwViewId, WORD wPage);
    static int Parse(CWBFrame* pFrame, const RecordBytes& run)
    {
        return pFrame->ParseRecords(run.data(), (int)run.size());
    }

    CHostWnd m_host;
    CTestFrame* m_pFrame = NULL;
    std::vector<HWND> m_frames;
    FakeFileTransfer m_files;
    FakeDownload m_downloads;
    CScratchDir m_dir;
    CString m_strOldConfig;
};
