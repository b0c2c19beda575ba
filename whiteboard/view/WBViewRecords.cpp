// CWBView's view records: building and sending them through the settings' callback, and applying the
// records of the other participants.
#include "WBView.h"

#include "DrawObjFactory.h"
#include "IconObj.h"
#include "ScopedGuards.h"
#include "ViewLog.h"
#include "ViewRecords.h"

#include <new>
#include <vector>

// Returns FALSE without calling out when the record is longer than VD_RECORD_MAX or no callback is
// set; otherwise it returns whatever the settings' pfnRecord returns.
BOOL CWBView::DeliverRecord(const BYTE* pRecord, size_t nLength)
{
    // With the record lock held.
    if (nLength > VD_RECORD_MAX)
    {
        ViewLogPrint("CWBView: record type %d of %u bytes is too long to send\n", pRecord[0], (unsigned)nLength);
        return FALSE;
    }
    if (m_pSettings == NULL || m_pSettings->pfnRecord == NULL)
        return FALSE;
    // The int cast keeps the length, because it has already passed the VD_RECORD_MAX check.
    return m_pSettings->pfnRecord(m_pSettings->pContext, this, pRecord, (int)nLength);
}

// Sends one object as an add record with a single entry for the current page. WriteBlob with a
// NULL buffer only measures the image, and the second call writes it. If the two sizes differ,
// nothing is sent.
void CWBView::SendAddObj(CDrawObj* pObj)
{
    if (pObj == NULL || m_pSettings == NULL)
        return;
    UINT nBlob = pObj->WriteBlob(NULL, 0);
    // Layout: the add-object head, one entry head, then the image. For a 100-byte image the record
    // is VD_ADDOBJ_HEAD + VD_ENTRY_HEAD + 100 bytes.
    size_t nLength = (size_t)VD_ADDOBJ_HEAD + VD_ENTRY_HEAD + nBlob;
    if (nBlob == 0 || nLength > VD_RECORD_MAX)
    {
        ViewLogPrint("CWBView: object %u of %u image bytes is not sent\n", (unsigned)pObj->GetObjectId(), nBlob);
        return;
    }
    // The reserved buffer belongs to the settings and every sender uses it, so it is touched only
    // while this lock is held, through delivery.
    CScopedLock lock(m_pSettings->recordBuffer.GetLock());
    BYTE* pBuf = m_pSettings->recordBuffer.Reserve(nLength);
    if (pBuf == NULL)
        return;
    // The head's length counts the entry head plus the image, not the add-object head itself.
    WriteAddObjHead(pBuf, 1, (WORD)(nBlob + VD_ENTRY_HEAD));
    WriteAddEntryHead(pBuf + VD_ADDOBJ_HEAD, (WORD)m_nCurPage, (BYTE)pObj->GetType(), pObj->GetObjectId(),
                      (WORD)nBlob);
    if (pObj->WriteBlob(pBuf + VD_ADDOBJ_HEAD + VD_ENTRY_HEAD, nBlob) != nBlob)
        return;
    DeliverRecord(pBuf, nLength);
}

namespace
{
// Collects the ids in selection order, and the records built from it list them in that order.
std::vector<DWORD> SelectionIds(const CList<CDrawObj*, CDrawObj*>& selection)
{
    std::vector<DWORD> ids;
    for (POSITION pos = selection.GetHeadPosition(); pos != NULL;)
        ids.push_back(selection.GetNext(pos)->GetObjectId());
    return ids;
}
} // namespace

// Sends the selection's ids as a delete record for the current page. Callers send before unlinking
// the objects, since the ids are read from m_selection.
void CWBView::SendDelObj()
{
    if (m_pSettings == NULL)
        return;
    std::vector<DWORD> ids = SelectionIds(m_selection);
    size_t nLength = DelObjLength(ids.size());
    // The count travels as a WORD, so more than 0xFFFF ids cannot be sent even when the bytes
    // would fit.
    if (ids.size() > 0xFFFF || nLength > VD_RECORD_MAX)
    {
        ViewLogPrint("CWBView: deleting %u objects is too long a record to send\n", (unsigned)ids.size());
        return;
    }
    CScopedLock lock(m_pSettings->recordBuffer.GetLock());
    BYTE* pBuf = m_pSettings->recordBuffer.Reserve(nLength);
    if (pBuf == NULL)
        return;
    BuildDelObj(pBuf, (WORD)m_nCurPage, ids.data(), (WORD)ids.size());
    DeliverRecord(pBuf, nLength);
}

// Sends the selection's move as one record, and the receiver offsets each listed object by delta.
void CWBView::SendMoveObj(POINT delta)
{
    if (m_pSettings == NULL)
        return;
    std::vector<DWORD> ids = SelectionIds(m_selection);
    size_t nLength = MoveObjLength(ids.size());
    if (ids.size() > 0xFFFF || nLength > VD_RECORD_MAX)
    {
        ViewLogPrint("CWBView: moving %u objects is too long a record to send\n", (unsigned)ids.size());
        return;
    }
    CScopedLock lock(m_pSettings->recordBuffer.GetLock());
    BYTE* pBuf = m_pSettings->recordBuffer.Reserve(nLength);
    if (pBuf == NULL)
        return;
    BuildMoveObj(pBuf, (WORD)m_nCurPage, delta, ids.data(), (WORD)ids.size());
    DeliverRecord(pBuf, nLength);
}

// BuildMoveHandle returns the length it wrote, and that length is what gets delivered.
void CWBView::SendMoveHandle(DWORD dwId, int nHandle, POINT delta)
{
    if (m_pSettings == NULL)
        return;
    CScopedLock lock(m_pSettings->recordBuffer.GetLock());
    BYTE* pBuf = m_pSettings->recordBuffer.Reserve(VD_MOVEHANDLE_LEN);
    if (pBuf == NULL)
        return;
    VDMoveHandle rec = {(WORD)m_nCurPage, dwId, (WORD)nHandle, delta};
    DeliverRecord(pBuf, BuildMoveHandle(pBuf, rec));
}

// Each position is encoded against its scroll bar's range as read from the window, which is why a
// window handle is required.
void CWBView::SendMovePage(int nHorzPos, int nVertPos)
{
    if (m_pSettings == NULL || m_hWnd == NULL)
        return;
    int nRangeH, nMaxH, nRangeV, nMaxV;
    ReadScrollState(SB_HORZ, nRangeH, nMaxH);
    ReadScrollState(SB_VERT, nRangeV, nMaxV);
    VDMovePage rec = {(WORD)m_nCurPage, EncodeScrollValue(nRangeH, nHorzPos), EncodeScrollValue(nRangeV, nVertPos)};
    CScopedLock lock(m_pSettings->recordBuffer.GetLock());
    BYTE* pBuf = m_pSettings->recordBuffer.Reserve(VD_MOVEPAGE_LEN);
    if (pBuf == NULL)
        return;
    DeliverRecord(pBuf, BuildMovePage(pBuf, rec));
}

// The record is built on the stack, so the shared buffer is not reserved; the lock is taken only
// because DeliverRecord runs under it.
void CWBView::SendPointer()
{
    if (m_pSettings == NULL)
        return;
    SIZE client = GetClientSize();
    VDPointer rec = {(WORD)m_nCurPage, client.cx, client.cy, m_ptLastMouse};
    BYTE record[VD_POINTER_LEN];
    BuildPointer(record, rec);
    CScopedLock lock(m_pSettings->recordBuffer.GetLock());
    DeliverRecord(record, sizeof record);
}

// Sends every object of every page as add records. Returns the result of the last record
// delivered, or FALSE if nothing was sent or the buffer could not be allocated.
BOOL CWBView::SendAllObjects()
{
    if (m_pSettings == NULL)
        return FALSE;
    size_t nTotal;
    {
        CScopedLock docLock(m_doc.GetLock());
        // Upper bound for a single record holding everything: one add head plus each object's
        // entry head and image. Split records reuse this buffer from offset 0, so it never needs
        // more.
        nTotal = (size_t)VD_ADDOBJ_HEAD + (size_t)VD_ENTRY_HEAD * m_doc.GetObjectCount() + m_doc.GetTotalBlobSize();
    }
    BYTE* pBuf = new (std::nothrow) BYTE[nTotal];
    if (pBuf == NULL)
        return FALSE;
    BOOL bResult = 0;
    size_t nUsed = 0;   // entry bytes of the record being built
    DWORD nEntries = 0; // its entries
    // Writes the head in front of the gathered entries and delivers them, then starts the next
    // record at the buffer's start.
    auto flush = [&]() {
        if (nEntries == 0)
            return; // an empty record tells nobody anything
        WriteAddObjHead(pBuf, nEntries, (WORD)nUsed);
        bResult = DeliverRecord(pBuf, VD_ADDOBJ_HEAD + nUsed);
        nUsed = 0;
        nEntries = 0;
    };
    {
        // The record lock is taken before the document lock, and both are held across all pages
        // while the images are written.
        CScopedLock recordLock(m_pSettings->recordBuffer.GetLock());
        CScopedLock docLock(m_doc.GetLock());
        for (int i = 0; i < m_doc.GetPageCount(); i++)
        {
            WBPage* pPage = m_doc.GetPage(i);
            for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
            {
                CDrawObj* pObj = pPage->m_objects.GetNext(pos);
                UINT nBlob = pObj->WriteBlob(NULL, 0);
                size_t nEntry = (size_t)VD_ENTRY_HEAD + nBlob;
                // An object whose record alone would exceed VD_RECORD_MAX is skipped rather than
                // split.
                if (nBlob == 0 || VD_ADDOBJ_HEAD + nEntry > VD_RECORD_MAX)
                {
                    ViewLogPrint("CWBView: object %u of %u image bytes is not sent\n", (unsigned)pObj->GetObjectId(),
                                 nBlob);
                    continue;
                }
                // Flushing before this entry is written keeps each record within VD_SPLIT_LIMIT.
                // An entry that would push the gathered total past the limit becomes the first
                // entry of the next record.
                if (VD_ADDOBJ_HEAD + nUsed + nEntry > VD_SPLIT_LIMIT)
                    flush();
                BYTE* pEntry = pBuf + VD_ADDOBJ_HEAD + nUsed;
                // The image is written before its entry head, and nUsed grows only on success, so
                // after a failed write the next entry overwrites these bytes.
                if (pObj->WriteBlob(pEntry + VD_ENTRY_HEAD, nBlob) != nBlob)
                    continue;
                // The entry carries page i, so one record may hold objects of several pages.
                WriteAddEntryHead(pEntry, (WORD)i, (BYTE)pObj->GetType(), pObj->GetObjectId(), (WORD)nBlob);
                nUsed += nEntry;
                nEntries++;
            }
        }
        flush();
    }
    delete[] pBuf;
    return bResult;
}

// ---- receiving ----------------------------------------------------------------------------------------

void CWBView::ProcessViewData(const BYTE* pRecord, int nLength)
{
    // Dispatches on the type byte, and any other type is ignored.
    if (pRecord == NULL || nLength < 1)
        return;
    switch (pRecord[0])
    {
    case VD_ADDOBJ:
        ProcessAddObj(pRecord, nLength);
        break;
    case VD_DELOBJ:
        ProcessDelObj(pRecord, nLength);
        break;
    case VD_MOVEOBJ:
        ProcessMoveObj(pRecord, nLength);
        break;
    case VD_MOVEHANDLE:
        ProcessMoveHandle(pRecord, nLength);
        break;
    case VD_MOVEPAGE:
        ProcessMovePage(pRecord, nLength);
        break;
    default:
        break;
    }
}

// A record that does not parse is dropped whole; otherwise each valid entry is added to its page.
void CWBView::ProcessAddObj(const BYTE* pRecord, int nLength)
{
    std::vector<VDAddEntry> entries;
    if (!ParseAddObj(pRecord, (size_t)nLength, entries))
        return;
    CRect rcUnion(0, 0, 0, 0);
    std::vector<BYTE> check;
    for (const VDAddEntry& e : entries)
    {
        // Entries of an unknown kind, or for a page that does not exist, are skipped while the
        // rest of the record still applies.
        if (e.nType < DRAW_LINE || e.nType > DRAW_ICON || e.wPage >= m_doc.GetPageCount())
            continue;
        CDrawObj* pObj = CreateDrawObj((DrawObjType)e.nType, e.dwId);
        if (pObj == NULL)
            continue;
        pObj->ReadBlob(e.pBlob, e.wBlobLength);
        // An image that does not read as its kind would add an empty object: it is dropped.
        check.resize(e.wBlobLength ? e.wBlobLength : 1);
        if (e.wBlobLength == 0 || pObj->WriteBlob(check.data(), e.wBlobLength) != e.wBlobLength)
        {
            delete pObj;
            continue;
        }
        m_doc.AddObj(e.wPage, pObj);
        // A received icon becomes this view's pointer icon, so the next local hand press replaces
        // it. With several icons in one record, the last one wins.
        if (e.nType == DRAW_ICON)
            m_pPointerIcon = pObj;
        // Only objects on the shown page add to the repaint area, and the empty starting rect adds
        // nothing to UnionRect.
        if (e.wPage == m_nCurPage)
        {
            RECT rc = {0, 0, 0, 0};
            pObj->GetInvalidRect(rc);
            rcUnion.UnionRect(&rcUnion, &rc);
        }
    }
    InvalidateObjectArea(rcUnion);
}

// Clears every view reference to an object about to be deleted: its place in the selection, the
// pointer icon, and a handle drag that holds it in m_pCreating.
void CWBView::ForgetObject(CDrawObj* pObj)
{
    POSITION pos = m_selection.Find(pObj);
    if (pos != NULL)
        m_selection.RemoveAt(pos);
    if (pObj == m_pPointerIcon)
        m_pPointerIcon = NULL;
    // The object whose handle is being dragged is gone: the drag ends here.
    if (m_nMouseState == MS_HANDLE_DRAG && pObj == m_pCreating)
    {
        m_pCreating = NULL;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_nMouseState = MS_IDLE_SELECT;
    }
}

void CWBView::ProcessDelObj(const BYTE* pRecord, int nLength)
{
    VDIdRecord rec;
    if (!ParseDelObj(pRecord, (size_t)nLength, rec))
        return;
    CRect rcUnion(0, 0, 0, 0);
    for (DWORD id : rec.ids)
    {
        // RemoveObj unlinks the object by id and hands it back; ids that are not found are
        // skipped.
        CDrawObj* pObj = m_doc.RemoveObj(rec.wPage, id);
        if (pObj == NULL)
            continue;
        // The object is forgotten and measured before the delete, so no view field is left
        // pointing at freed memory.
        ForgetObject(pObj);
        RECT rc = {0, 0, 0, 0};
        pObj->GetInvalidRect(rc);
        rcUnion.UnionRect(&rcUnion, &rc);
        delete pObj;
    }
    // Objects are removed on any page, but the area is repainted only when that page is shown.
    if (rec.wPage == m_nCurPage)
        InvalidateObjectArea(rcUnion);
}

void CWBView::ProcessMoveObj(const BYTE* pRecord, int nLength)
{
    VDIdRecord rec;
    if (!ParseMoveObj(pRecord, (size_t)nLength, rec))
        return;
    CRect rcUnion(0, 0, 0, 0);
    for (DWORD id : rec.ids)
    {
        CDrawObj* pObj = m_doc.FindObj(rec.wPage, id);
        if (pObj == NULL)
            continue;
        // The invalid rect is read after the offset.
        pObj->Offset(rec.delta);
        RECT rc = {0, 0, 0, 0};
        pObj->GetInvalidRect(rc);
        rcUnion.UnionRect(&rcUnion, &rc);
    }
    if (rec.wPage == m_nCurPage)
        InvalidateObjectArea(rcUnion, TRUE);
}

void CWBView::ProcessMoveHandle(const BYTE* pRecord, int nLength)
{
    VDMoveHandle rec;
    if (!ParseMoveHandle(pRecord, (size_t)nLength, rec))
        return;
    // A move for an unknown id is dropped silently.
    CDrawObj* pObj = m_doc.FindObj(rec.wPage, rec.dwId);
    if (pObj == NULL)
        return;
    pObj->MoveHandle(rec.wHandle, rec.delta);
    // Asked on every page: the object's next change must repaint where it is now.
    RECT rc = {0, 0, 0, 0};
    pObj->GetInvalidRect(rc);
    if (rec.wPage == m_nCurPage)
        InvalidateObjectArea(rc);
}

void CWBView::ProcessMovePage(const BYTE* pRecord, int nLength)
{
    VDMovePage rec;
    // A malformed record is only logged; otherwise the view scrolls to the received position.
    if (!ParseMovePage(pRecord, (size_t)nLength, rec))
    {
        ViewLogPrint("CWBView::ProcessMovePage receive error data size=%d\n", nLength);
        return;
    }
    ApplyScrollPosition(rec.dwHorz, rec.dwVert);
}
