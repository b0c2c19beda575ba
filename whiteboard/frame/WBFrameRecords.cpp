// The whiteboard window's board records: the senders and the handlers of a received record run.
#include "WBFrame.h"

#include <string.h>

#include <new>

#include "CmdMgr.h"
#include "ScopedGuards.h"
#include "ViewGeometry.h"
#include "ViewRecords.h"
#include "WBLog.h"
#include "WBProtocol.h"
#include "WBView.h"
#include "WBViewManView.h"

namespace
{
// Copies the bytes with memcpy, so the read works at any offset inside a record run. The bytes are
// taken in host order. ReadU16 below does the same for two bytes.
DWORD ReadU32(const BYTE* p)
{
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

WORD ReadU16(const BYTE* p)
{
    WORD v;
    memcpy(&v, p, 2);
    return v;
}

// A text behind a length byte holds at most 255 bytes.
BYTE TextLength(LPCSTR lpsz)
{
    // A NULL text counts as empty. A longer text is cut, not refused: a 300-byte title gives
    // WB_MAX_TEXT, and SendNewView copies only that many bytes of it.
    size_t n = lpsz != NULL ? strlen(lpsz) : 0;
    return (BYTE)(n > WB_MAX_TEXT ? WB_MAX_TEXT : n);
}
} // namespace

// ParseRecords looks up each record's first byte in this table. Every handler returns the bytes it
// consumed, or 0 when the record is short, which ends the run. The lookup does not stop at the
// first match, so a type listed twice goes to its last entry.
const CWBFrame::HandlerEntry CWBFrame::s_handlers[] = {
    {WBR_VIEWDATA, &CWBFrame::ProcessViewDataInfo},   {WBR_NEWVIEW, &CWBFrame::ProcessNewView},
    {WBR_CLOSEVIEW, &CWBFrame::ProcessCloseView},     {WBR_ACTIVATEVIEW, &CWBFrame::ProcessActivateView},
    {WBR_ZOOM, &CWBFrame::ProcessZoom},               {WBR_VIEWPAGE, &CWBFrame::ProcessViewPageInfo},
    {WBR_POINTER, &CWBFrame::ProcessPointer},
};

// ---- Sending

BOOL CWBFrame::SendWBRecord(const void* pRecord, DWORD dwLength)
{
    // Gives FALSE when there is no command manager, so every sender fails quietly before the
    // manager exists.
    return m_pCmdMgr != NULL && m_pCmdMgr->SendWBData(pRecord, dwLength);
}

// The buffer only grows, and its old contents are dropped, because each caller writes its whole
// record after reserving. If the allocation fails, the old buffer and capacity stay as they were.
// Callers hold m_csRecord, because the buffer is shared by OnViewRecord and SendNewView.
BOOL CWBFrame::ReserveSendBuffer(DWORD dwSize)
{
    if (dwSize <= m_dwSendCapacity)
        return TRUE;
    BYTE* pNew = new (std::nothrow) BYTE[dwSize];
    if (pNew == NULL)
        return FALSE;
    delete[] m_pSendBuffer;
    m_pSendBuffer = pNew;
    m_dwSendCapacity = dwSize;
    return TRUE;
}

// pContext must be the CWBFrame that registered this callback; it is cast back without a check.
int __cdecl CWBFrame::OnViewRecordThunk(void* pContext, CWBView* pView, const BYTE* pRecord, int nLength)
{
    return ((CWBFrame*)pContext)->OnViewRecord(pView, pRecord, nLength);
}

int CWBFrame::OnViewRecord(CWBView* pView, const BYTE* pRecord, int nLength)
{
    if (!m_bOperate || pView == NULL || pRecord == NULL || nLength <= 0)
        return 0;
    // The record kind is its first byte. VD_POINTER records skip the shared buffer and go in a
    // fixed-size WBRPointer.
    if (pRecord[0] == VD_POINTER)
    {
        // Pointer positions travel in their own record, and only while pointer sync is on.
        if (!m_settings.bPointerSync)
            return 0;
        WBRPointer rec;
        memset(&rec, 0, sizeof rec);
        rec.bType = WBR_POINTER;
        rec.dwViewId = pView->GetViewId();
        // A longer record is cut to the pointer field. A shorter one leaves the rest of the field
        // zero from the memset.
        memcpy(rec.pointer, pRecord, nLength < (int)sizeof rec.pointer ? nLength : sizeof rec.pointer);
        return SendWBRecord(&rec, sizeof rec) ? 1 : 0;
    }
    // The header plus payload must fit in one run of WB_MAX_RUN bytes. This also keeps the length
    // within the 16-bit wLen written below.
    if (nLength > (int)(WB_MAX_RUN - sizeof(WBRViewData)))
    {
        WB_LOG("CWBFrame::OnViewRecord() a view record of %d bytes is too long to send\n", nLength);
        return 0;
    }
    CScopedLock lock(m_csRecord);
    DWORD dwTotal = (DWORD)(sizeof(WBRViewData) + nLength);
    if (!ReserveSendBuffer(dwTotal))
        return 0;
    // The header is copied in as a struct, with the payload right after it. ProcessViewDataInfo
    // reads this same layout back, taking the view id at offset 1 and the length at offset 5.
    WBRViewData head;
    head.bType = WBR_VIEWDATA;
    head.dwViewId = pView->GetViewId();
    head.wLen = (uint16_t)nLength;
    memcpy(m_pSendBuffer, &head, sizeof head);
    memcpy(m_pSendBuffer + sizeof head, pRecord, nLength);
    return SendWBRecord(m_pSendBuffer, dwTotal) ? 1 : 0;
}

void CWBFrame::SendNewView(CWBView* pView, const BYTE* pFileId, DWORD dwAccess, BYTE bMarker, BYTE bCompress,
                           LPCSTR lpszSecond, LPCSTR lpszThird)
{
    if (!m_bOperate || pView == NULL)
        return;
    CString strTitle = pView->GetTitle();
    // The lengths are taken before locking. The CString converts to LPCSTR for TextLength.
    BYTE a = TextLength(strTitle), b = TextLength(lpszSecond), c = TextLength(lpszThird);
    CScopedLock lock(m_csRecord);
    // The fixed part is followed by the three texts, with no terminators. The receiver splits them
    // only by bTitleLen, bSecondLen and bThirdLen.
    DWORD dwTotal = (DWORD)sizeof(WBRNewView) + a + b + c;
    if (!ReserveSendBuffer(dwTotal))
        return;
    WBRNewView rec;
    // Fields not set below, such as the current page and the scroll position that ProcessNewView
    // applies, go out as zero.
    memset(&rec, 0, sizeof rec);
    rec.bType = WBR_NEWVIEW;
    rec.dwViewId = pView->GetViewId();
    // A NULL id leaves fileId zeroed. ProcessNewView skips its open-file lookup when the first
    // byte is 0.
    if (pFileId != NULL)
        memcpy(rec.fileId, pFileId, sizeof rec.fileId);
    rec.dwAccess = dwAccess;
    rec.wZoom = (uint16_t)m_settings.nZoom;
    rec.wZoomBase = (uint16_t)m_settings.nZoomBase;
    SIZE size = pView->GetPageSize();
    rec.nPageWidth = size.cx;
    rec.nPageHeight = size.cy;
    rec.wPageCount = (uint16_t)pView->GetPageCount();
    rec.wImagePages = (uint16_t)pView->GetImagePageCount();
    rec.bDocMarker = bMarker;
    rec.bCompress = bCompress;
    rec.bTitleLen = a;
    rec.bSecondLen = b;
    rec.bThirdLen = c;
    BYTE* p = m_pSendBuffer;
    memcpy(p, &rec, sizeof rec);
    p += sizeof rec;
    // The texts are laid out as title, second, third. A zero length copies nothing.
    memcpy(p, (LPCSTR)strTitle, a);
    if (b)
        memcpy(p + a, lpszSecond, b);
    if (c)
        memcpy(p + a + b, lpszThird, c);
    // A failed send is not reported to the caller.
    SendWBRecord(m_pSendBuffer, dwTotal);
}

void CWBFrame::SendCloseView(DWORD dwViewId)
{
    if (!m_bOperate)
        return;
    WBRView rec = {WBR_CLOSEVIEW, dwViewId};
    SendWBRecord(&rec, sizeof rec);
}

void CWBFrame::SendActivateView(CWBView* pView)
{
    if (!m_bOperate || pView == NULL)
        return;
    WBRView rec = {WBR_ACTIVATEVIEW, pView->GetViewId()};
    SendWBRecord(&rec, sizeof rec);
}

void CWBFrame::SendZoom(int nZoom, int nZoomBase)
{
    if (!m_bOperate)
        return;
    // The zoom values are cut to 16 bits, the same width ProcessZoom reads back.
    WBRZoom rec = {WBR_ZOOM, (uint16_t)nZoom, (uint16_t)nZoomBase};
    SendWBRecord(&rec, sizeof rec);
}

void CWBFrame::SendViewPage(CWBView* pView)
{
    if (!m_bOperate || pView == NULL)
        return;
    WBRViewPage rec = {WBR_VIEWPAGE, pView->GetViewId(), (uint16_t)pView->GetCurPage()};
    SendWBRecord(&rec, sizeof rec);
}

// ---- Receiving

int CWBFrame::ParseRecords(const BYTE* pRecords, int nLength)
{
    // Returns the bytes consumed. It stops at the first unknown type, at a handler returning 0, or
    // when the window is gone, leaving the rest unread. For example, a close record followed by an
    // unknown byte returns sizeof(WBRView).
    if (pRecords == NULL || nLength <= 0)
        return 0;
    int nPos = 0;
    while (nPos < nLength)
    {
        RecordHandler pfn = NULL;
        for (const HandlerEntry& entry : s_handlers)
            if (entry.bType == pRecords[nPos])
                pfn = entry.pfn;
        if (pfn == NULL)
            break;
        int nUsed = (this->*pfn)(pRecords + nPos, nLength - nPos);
        if (nUsed <= 0)
            break;
        nPos += nUsed;
        // A handler may have ended the whiteboard (its window is gone).
        if (m_hWnd == NULL || !::IsWindow(m_hWnd))
            break;
    }
    return nPos;
}

int CWBFrame::ProcessViewDataInfo(const BYTE* p, int n)
{
    // The || short-circuits, so the length at offset 5 is read only once the fixed header is known
    // to be present. For example, a declared length of 12 with only 10 payload bytes returns 0 and
    // ends the run.
    if (n < (int)sizeof(WBRViewData) || n < (int)sizeof(WBRViewData) + ReadU16(p + 5))
    {
        WB_LOG("ProcessViewDataInfo() receive Error packet size=%d\n", n);
        return 0;
    }
    int m = ReadU16(p + 5);
    CWBView* pView = BoardOfHolder(ReadU32(p + 1));
    // An unknown view or an empty payload still consumes the record, so the run goes on.
    if (pView != NULL && m > 0)
        pView->ProcessViewData(p + sizeof(WBRViewData), m);
    return (int)sizeof(WBRViewData) + m;
}

int CWBFrame::ProcessNewView(const BYTE* p, int n)
{
    if (n < (int)sizeof(WBRNewView))
        return 0;
    WBRNewView rec;
    memcpy(&rec, p, sizeof rec);
    // The three length bytes can add at most 3 × 255 bytes after the fixed part.
    int nTotal = (int)sizeof rec + rec.bTitleLen + rec.bSecondLen + rec.bThirdLen;
    if (n < nTotal)
        return 0;
    SIZE sizePage = {rec.nPageWidth, rec.nPageHeight};
    // A board with a bad size or page counts is skipped but its bytes are consumed, so later
    // records still get parsed.
    if (!IsValidPageSize(sizePage) || rec.wPageCount == 0 || rec.wImagePages > rec.wPageCount)
    {
        WB_LOG("ProcessNewView() a board of %dx%d with %d pages and %d page files skipped\n", (int)rec.nPageWidth,
               (int)rec.nPageHeight, (int)rec.wPageCount, (int)rec.wImagePages);
        return nTotal;
    }
    if (m_pHolder == NULL)
        return nTotal;
    // A board whose file is open already is activated, and nothing is closed for it.
    if (rec.fileId[0] != 0)
    {
        CWBView* pOpen = m_pHolder->FindViewByFileId(rec.fileId);
        if (pOpen != NULL)
        {
            ActivateBoard(pOpen);
            return nTotal;
        }
    }
    // Room for another's board is made here only: the others close nothing for it.
    EnforceBoardLimit(FALSE);
    CString strTitle((const char*)p + sizeof rec, rec.bTitleLen);
    // The second text is not used here; it is only stepped over by its length.
    CString strThird((const char*)p + sizeof rec + rec.bTitleLen + rec.bSecondLen, rec.bThirdLen);
    CWBView* pView = m_pHolder->CreateRemoteView(&m_settings, rec.dwViewId, strTitle, sizePage, rec.wPageCount,
                                                 rec.wImagePages, rec.fileId);
    if (pView == NULL)
        return nTotal;
    pView->SetFileId(rec.fileId);
    RegisterBoard(pView, FALSE);
    // Page files are fetched only when the board has image pages and a transfer manager exists.
    // The view fills the names, and the array is freed once StartRecv returns.
    if (rec.wImagePages > 0 && m_pFileTrs != NULL)
    {
        CString* pNames = new CString[rec.wImagePages];
        pView->GetImagePaths(pNames, rec.wImagePages);
        m_pFileTrs->StartRecv(pView, rec.dwViewId, rec.fileId, rec.dwAccess, rec.bCompress, pNames,
                              rec.wImagePages, strThird, rec.bDocMarker ? 0 : m_dwMeetingId, strTitle);
        delete[] pNames;
    }
    // The received zoom replaces the frame's own settings, so boards refitted later use it too.
    m_settings.nZoomBase = rec.wZoomBase;
    m_settings.nZoom = rec.wZoom;
    pView->SetCurPage(rec.wCurPage);
    pView->SetZoom(rec.wZoomBase, rec.wZoom);
    pView->ApplyScrollPosition(rec.dwScrollX, rec.dwScrollY);
    FillPageList();
    return nTotal;
}

int CWBFrame::ProcessCloseView(const BYTE* p, int n)
{
    if (n < (int)sizeof(WBRView))
        return 0;
    DWORD dwViewId = ReadU32(p + 1);
    if (BoardOfHolder(dwViewId) != NULL)
    {
        // The board is closed while holding m_csBoards. Passing FALSE matches the other receive
        // paths.
        CScopedLock lock(m_csBoards);
        CloseBoard(dwViewId, FALSE);
    }
    return (int)sizeof(WBRView);
}

int CWBFrame::ProcessActivateView(const BYTE* p, int n)
{
    if (n < (int)sizeof(WBRView))
        return 0;
    DWORD dwViewId = ReadU32(p + 1);
    if (BoardOfHolder(dwViewId) != NULL)
    {
        m_tabBar.SetCurrentTab(dwViewId);
        m_pHolder->ActivateView(dwViewId);
        FillPageList();
    }
    return (int)sizeof(WBRView);
}

int CWBFrame::ProcessZoom(const BYTE* p, int n)
{
    if (n < (int)sizeof(WBRZoom))
        return 0;
    int nZoom = ReadU16(p + 1);
    int nBase = ReadU16(p + 3);
    // An unchanged zoom refits nothing.
    if (nZoom == m_settings.nZoom && nBase == m_settings.nZoomBase)
        return (int)sizeof(WBRZoom);
    m_settings.nZoom = nZoom;
    m_settings.nZoomBase = nBase;
    if (m_pHolder != NULL)
        m_pHolder->RefitAll();
    if (m_toolBar.m_bReady)
        m_toolBar.m_cbZoom.SetCurSel(nZoom / 25);
    return (int)sizeof(WBRZoom);
}

int CWBFrame::ProcessViewPageInfo(const BYTE* p, int n)
{
    if (n < (int)sizeof(WBRViewPage))
    {
        WB_LOG("ProcessViewPageInfo() Receive Error packet size=%d\n", n);
        return 0;
    }
    DWORD dwViewId = ReadU32(p + 1);
    int nPage = ReadU16(p + 5);
    CWBView* pView = BoardOfHolder(dwViewId);
    if (pView == NULL)
    {
        WB_LOG("ProcessViewPageInfo() Get View Failed ViewID=%d\n", (int)dwViewId);
        return (int)sizeof(WBRViewPage);
    }
    WB_LOG("Set current page index=%d\n", nPage);
    // The page combo changes only when the page was set and this board is the active one. The
    // other outcomes are just logged.
    if (!pView->SetCurPage(nPage))
        WB_LOG("SetCurPage Failed (pView->SetCurPage(%d) =False)\n", nPage);
    else if (pView != GetActiveBoard())
        WB_LOG("SetCurPage Failed (pActiveView != pView) pageindex=%d\n", nPage);
    else if (m_toolBar.m_bReady)
        m_toolBar.m_cbPage.SetCurSel(nPage);
    return (int)sizeof(WBRViewPage);
}

int CWBFrame::ProcessPointer(const BYTE* p, int n)
{
    if (n < (int)sizeof(WBRPointer))
        return 0;
    CWBView* pView = BoardOfHolder(ReadU32(p + 1));
    // The pointer payload starts after the type byte and the four-byte view id.
    if (pView != NULL)
        pView->ShowRemotePointer(p + 5, (int)WB_POINTER_RECORD);
    return (int)sizeof(WBRPointer);
}
