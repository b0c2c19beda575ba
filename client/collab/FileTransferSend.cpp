// CDlgFileTransfer, sending side: the picker, the receivers' answers, the user's stop, users who leave (the
// receive side's part too), the shared upload of one offer; and the progress threads of both sides.
#include "DlgFileTransfer.h"

#include <string.h>
#include "DlgSelectReceiver.h"
#include "Ferrymoor.h"
#include "TraceLog.h"
#include "Utility.h"

struct CDlgFileTransfer::ThreadStart
{
    CDlgFileTransfer* pDlg;
    HWND hWnd;
    Row* pRow;
    int nIndex;
    bool bSend;
};

void CDlgFileTransfer::OnSend()
{
    CDlgSelectReceiver dlg(this);
    dlg.DoModal();
}

void CDlgFileTransfer::AddSendEntry(FileTransferEntry entry)
{
    entry.szFileId[sizeof(entry.szFileId) - 1] = '\0';
    entry.szPeerName[sizeof(entry.szPeerName) - 1] = '\0';
    entry.szFile[sizeof(entry.szFile) - 1] = '\0';
    entry.nTaskId = 0;
    entry.bState = SEND_OFFERED;
    const char* pszSlash = strrchr(entry.szFile, '\\');
    AddRow(m_listSend, m_send, entry, pszSlash != NULL ? pszSlash + 1 : entry.szFile, "IDS_MES82");
}

bool CDlgFileTransfer::OnlyHolder(int nIndex) const
{
    const int nTask = m_send[nIndex]->e.nTaskId;
    for (size_t i = 0; i < m_send.size(); i++)
        if ((int)i != nIndex && m_send[i]->e.nTaskId == nTask)
            return false;
    return true;
}

void CDlgFileTransfer::StopUploadOf(int nIndex)
{
    Row& row = *m_send[nIndex];
    if (row.e.nTaskId != 0 && OnlyHolder(nIndex))
        m_library.StopSend(row.e.nTaskId);
    EnterCriticalSection(&m_csRows);
    row.e.nTaskId = 0;
    LeaveCriticalSection(&m_csRows);
}

void CDlgFileTransfer::OnOfferAccepted(const CString& strFileID, uint16_t wReceiver)
{
    int nIndex;
    Row* pRow = FindRow(m_send, strFileID, wReceiver, &nIndex);
    if (pRow == NULL || pRow->e.bState != SEND_OFFERED)
        return;
    // One upload serves every receiver of the offer.
    int nTask = 0;
    for (auto& other : m_send)
        if (other.get() != pRow && strcmp(other->e.szFileId, pRow->e.szFileId) == 0 && other->e.nTaskId != 0)
        {
            nTask = other->e.nTaskId;
            break;
        }
    if (nTask == 0)
    {
        char szServer[16] = {0};
        uint16_t wPort = 0;
        GUID id = {};
        if (m_pHost->GetFileServer(szServer, &wPort) && StringToGuid(pRow->e.szFileId, &id))
            nTask = m_library.SendFile(id, FileAccessNumber(id), pRow->e.szFile, szServer, wPort);
        if (nTask == 0)
            TraceLog("FileTransfer: the upload of %s did not start\n", pRow->e.szFile);
    }
    EnterCriticalSection(&m_csRows);
    pRow->e.nTaskId = nTask;
    pRow->e.bState = SEND_UPLOADING;
    LeaveCriticalSection(&m_csRows);
    SetRowKey(m_listSend, nIndex, "IDS_MES69");
    StartProgress(nIndex, true);
}

void CDlgFileTransfer::OnOfferRefused(const CString& strFileID, uint16_t wReceiver)
{
    int nIndex;
    Row* pRow = FindRow(m_send, strFileID, wReceiver, &nIndex);
    if (pRow == NULL || pRow->e.bState != SEND_OFFERED)
        return;
    SetState(*pRow, SEND_REFUSED);
    SetRowKey(m_listSend, nIndex, "IDS_MES67");
    if (nIndex == m_nLastSendRow)
        ApplySendRowRule(nIndex);
}

void CDlgFileTransfer::OnReceiverStopped(const CString& strFileID, uint16_t wReceiver)
{
    int nIndex;
    Row* pRow = FindRow(m_send, strFileID, wReceiver, &nIndex);
    if (pRow == NULL || pRow->e.bState != SEND_UPLOADING)
        return;
    SetState(*pRow, SEND_STOPPED);
    StopUploadOf(nIndex);
    SetRowKey(m_listSend, nIndex, "IDS_MES68");
    if (nIndex == m_nLastSendRow)
        ApplySendRowRule(nIndex);
}

void CDlgFileTransfer::OnStopSend()
{
    int nIndex = SelectedRow(m_listSend);
    if (nIndex < 0)
        nIndex = m_nLastSendRow;
    if (nIndex < 0 || nIndex >= (int)m_send.size())
        return;
    Row& row = *m_send[nIndex];
    if (row.e.bState != SEND_OFFERED && row.e.bState != SEND_UPLOADING)
        return;
    // A withdrawal the receiver never hears of leaves the row and its upload running.
    if (!m_pHost->SendFileOffer(row.e.wPeerId, row.e.szFileId, NULL, 0, FILE_WITHDRAWN))
    {
        ShowNotSent();
        return;
    }
    SetState(row, SEND_CANCELLED);
    SetRowKey(m_listSend, nIndex, "IDS_MES70");
    StopUploadOf(nIndex);
    EnableStopSend(FALSE);
}

void CDlgFileTransfer::OnUserLeft(uint16_t wUserID)
{
    // What still needs the user ends on this side too: the offers and uploads to them, and their offers that
    // wait for an answer or a ready notice. A connection loss comes here for every other user.
    for (size_t i = 0; i < m_send.size(); i++)
    {
        const Row& row = *m_send[i];
        if (row.e.wPeerId == wUserID && (row.e.bState == SEND_OFFERED || row.e.bState == SEND_UPLOADING))
            EndAsReceiverLeft((int)i);
    }
    ApplySendRowRule(m_nLastSendRow);
    EndOffersFrom(wUserID);
}

void CDlgFileTransfer::EndAsReceiverLeft(int nIndex)
{
    SetState(*m_send[nIndex], SEND_ENDED);
    StopUploadOf(nIndex);
    SetRowKey(m_listSend, nIndex, "IDS_MES79");
}

void CDlgFileTransfer::EndUploadRows(int nIndex, const char* pszKey)
{
    // Every row of the row's task ends alike: an upload that finished has reached all its receivers; one that
    // failed withdraws the offer, so no receiver waits for a file that will not come.
    const int nTaskId = m_send[nIndex]->e.nTaskId;
    const bool bDone = strcmp(pszKey, "IDS_MES77") == 0;
    for (size_t i = 0; i < m_send.size(); i++)
    {
        Row& row = *m_send[i];
        if (row.e.bState != SEND_UPLOADING ||
            ((int)i != nIndex && (nTaskId == 0 || row.e.nTaskId != nTaskId)))
            continue;
        // A notice that does not go out (the connection is lost) ends the row as the receiver's leave does:
        // to the receiver this user has left.
        bool bSent = true;
        if (!bDone)
            bSent = m_pHost->SendFileOffer(row.e.wPeerId, row.e.szFileId, NULL, 0, FILE_WITHDRAWN) != FALSE;
        else if (!row.bReadySent)
            bSent = row.bReadySent =
                m_pHost->SendFileOffer(row.e.wPeerId, row.e.szFileId, NULL, 0, FILE_READY) != FALSE;
        EnterCriticalSection(&m_csRows);
        row.e.bState = SEND_ENDED;
        row.e.nTaskId = 0;
        LeaveCriticalSection(&m_csRows);
        SetRowKey(m_listSend, (int)i, bSent ? pszKey : "IDS_MES79");
    }
    if (nTaskId != 0)
        m_library.StopSend(nTaskId);
    ApplySendRowRule(m_nLastSendRow);
}

void CDlgFileTransfer::UploadProgress(int nIndex, DWORD dwStatus, int nPercent)
{
    Row& row = *m_send[nIndex];
    if (row.e.bState != SEND_UPLOADING)
        return;
    if (dwStatus == 0 || dwStatus == FILE_TASK_CONNECT_FAILED)
    {
        EndUploadRows(nIndex, dwStatus == 0 ? "IDS_MES81" : "IDS_MES80");
        return;
    }
    const bool bDone = dwStatus < 0xF0000000u;
    // The end says ready itself, to every row of the task.
    if (!row.bReadySent && nPercent > 1 && !bDone)
    {
        if (!m_pHost->SendFileOffer(row.e.wPeerId, row.e.szFileId, NULL, 0, FILE_READY))
        {
            EndAsReceiverLeft(nIndex);
            ApplySendRowRule(m_nLastSendRow);
            return;
        }
        row.bReadySent = true;
    }
    if (bDone)
        EndUploadRows(nIndex, "IDS_MES77");
    else
        SetRowPercent(m_listSend, nIndex, "IDS_MES76", nPercent == 1 ? 0 : nPercent);
}

void CDlgFileTransfer::StartProgress(int nIndex, bool bSend)
{
    // Threads that ended are let go first.
    for (size_t i = 0; i < m_threads.size();)
        if (WaitForSingleObject(m_threads[i], 0) == WAIT_OBJECT_0)
        {
            CloseHandle(m_threads[i]);
            m_threads.erase(m_threads.begin() + (long)i);
        }
        else
            i++;
    ThreadStart* pStart =
        new ThreadStart{this, GetSafeHwnd(), (bSend ? m_send : m_receive)[nIndex].get(), nIndex, bSend};
    HANDLE h = CreateThread(NULL, 0, ProgressThread, pStart, 0, NULL);
    if (h == NULL)
    {
        TraceLog("FileTransfer: no progress thread (%lu)\n", GetLastError());
        delete pStart;
        return;
    }
    m_threads.push_back(h);
}

DWORD WINAPI CDlgFileTransfer::ProgressThread(LPVOID pParam)
{
    std::unique_ptr<ThreadStart> start((ThreadStart*)pParam);
    CDlgFileTransfer& dlg = *start->pDlg;
    const uint8_t bRunning = start->bSend ? (uint8_t)SEND_UPLOADING : (uint8_t)RECV_DOWNLOADING;
    for (;;)
    {
        EnterCriticalSection(&dlg.m_csRows);
        const bool bOn = start->pRow->e.bState == bRunning;
        const int nTask = start->pRow->e.nTaskId;
        LeaveCriticalSection(&dlg.m_csRows);
        if (!bOn)
            break;
        int nPercent = 0;
        const DWORD dwStatus = start->bSend ? dlg.m_library.GetSendProgress(nTask, &nPercent)
                                            : dlg.m_library.GetRecProgress(nTask, &nPercent);
        // The window decides what the result means; the thread only reports it.
        const WPARAM wParam = ((WPARAM)start->nIndex << 1) | (start->bSend ? 1 : 0);
        const LPARAM lParam = (LPARAM)(((uint64_t)dwStatus << 32) | (uint32_t)nPercent);
        ::PostMessage(start->hWnd, WM_FILE_PROGRESS, wParam, lParam);
        if (dwStatus < 0xF0000000u || dwStatus == FILE_TASK_CONNECT_FAILED)
            break;
        if (WaitForSingleObject(dlg.m_hStop, dlg.m_dwPollMs) == WAIT_OBJECT_0)
            break;
    }
    return 0;
}

LRESULT CDlgFileTransfer::OnFileProgress(WPARAM wParam, LPARAM lParam)
{
    const int nIndex = (int)(wParam >> 1);
    const DWORD dwStatus = (DWORD)((uint64_t)lParam >> 32);
    const int nPercent = (int)(uint32_t)(lParam & 0xFFFFFFFF);
    if ((wParam & 1) != 0 && nIndex < (int)m_send.size())
        UploadProgress(nIndex, dwStatus, nPercent);
    else if ((wParam & 1) == 0 && nIndex < (int)m_receive.size())
        DownloadProgress(nIndex, dwStatus, nPercent);
    return 0;
}
