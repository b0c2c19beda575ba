// CDlgFileTransfer, receiving side: offers from peers, the user's accept, refuse and stop, the sender's
// withdrawal, readiness and leave, and the download's progress.
#include "DlgFileTransfer.h"

#include <string.h>
#include "DirectoryExists.h"
#include "Ferrymoor.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "ReceivedFileName.h"
#include "TraceLog.h"
#include "Utility.h"

CDlgFileTransfer::Row* CDlgFileTransfer::FindRow(std::vector<std::unique_ptr<Row>>& rows,
                                                 const CString& strFileID, uint16_t wPeer, int* pnIndex)
{
    char szName[64];
    if (m_pHost == NULL || !m_pHost->GetPeerName(wPeer, szName))
        return NULL;
    for (size_t i = 0; i < rows.size(); i++)
    {
        const FileTransferEntry& e = rows[i]->e;
        if (strFileID == e.szFileId && strcmp(szName, e.szPeerName) == 0 && (e.wPeerId & ~7) == (wPeer & ~7))
        {
            *pnIndex = (int)i;
            return rows[i].get();
        }
    }
    return NULL;
}

CDlgFileTransfer::Row* CDlgFileTransfer::SelectedReceiveRow(int* pnIndex)
{
    *pnIndex = SelectedRow(m_listReceive);
    return *pnIndex >= 0 && *pnIndex < (int)m_receive.size() ? m_receive[*pnIndex].get() : NULL;
}

void CDlgFileTransfer::OnFileOffer(const CString& strFileID, uint32_t dwSize, const CString& strName,
                                   uint16_t wSender)
{
    char szPeer[64];
    if (m_pHost == NULL || !m_pHost->GetPeerName(wSender, szPeer))
        return;
    int nExisting;
    if (FindRow(m_receive, strFileID, wSender, &nExisting) != NULL)
        return;
    CString strFile;
    const OfferedNameResult result = CheckOfferedName(strName, &strFile);
    if (result != OFFERED_NAME_OK)
    {
        TraceLog("FileTransfer: offer %s from %u refused, name \"%s\" (%d)\n", (LPCSTR)strFileID, wSender,
                 (LPCSTR)strName, (int)result);
        return;
    }
    FileTransferEntry e = {};
    lstrcpynA(e.szFileId, strFileID, sizeof(e.szFileId));
    lstrcpynA(e.szPeerName, szPeer, sizeof(e.szPeerName));
    lstrcpynA(e.szFile, strFile, sizeof(e.szFile));
    e.dwSize = dwSize;
    e.bState = RECV_OFFERED;
    e.wPeerId = wSender;
    const int nIndex = AddRow(m_listReceive, m_receive, e, e.szFile, "IDS_MES65");
    EnableReceiveButtons(TRUE, TRUE, FALSE);
    if (m_listReceive.GetSafeHwnd() != NULL)
    {
        m_listReceive.SetItemState(nIndex, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_listReceive.EnsureVisible(nIndex, FALSE);
        m_listReceive.SetFocus();
    }
}

void CDlgFileTransfer::OnAccept()
{
    int nIndex;
    Row* pRow = SelectedReceiveRow(&nIndex);
    if (pRow == NULL)
        return;
    Row& row = *pRow;
    if (row.e.bState != RECV_OFFERED || row.bAccepted || row.e.nTaskId != 0)
        return;
    // The folder first: an acceptance the receiver cannot honour would let the sender report an upload that
    // nobody receives.
    // A name that cannot be stored there is refused at once too.
    const CString strFolder = m_pHost->GetReceiveFolder();
    const char* pszProblem = NULL;
    CString strPath;
    if (!DirectoryExists(strFolder) && !CreateDirectoryA(strFolder, NULL))
        pszProblem = "IDS_MES47";
    else if (!MakeReceivePath(strFolder, row.e.szFile, &strPath))
        pszProblem = "IDS_FILERECV_PATHLONG";
    if (pszProblem != NULL)
    {
        TraceLog("FileTransfer: %s cannot be received in %s (%s)\n", row.e.szFile, (LPCSTR)strFolder,
                 pszProblem);
        m_pHost->SendFileAnswer(row.e.wPeerId, row.e.szFileId, FILE_REFUSED);
        SetState(row, RECV_REFUSED);
        SetRowKey(m_listReceive, nIndex, "IDS_MES72");
        EnableReceiveButtons(FALSE, FALSE, FALSE);
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString(pszProblem), 0, PROMPT_OK, this,
                       CString());
        dlg.DoModal();
        return;
    }
    // An acceptance the sender never hears of leaves the offer open, to be accepted again.
    if (!m_pHost->SendFileAnswer(row.e.wPeerId, row.e.szFileId, FILE_ACCEPTED))
    {
        ShowNotSent();
        return;
    }
    row.bAccepted = true;
    SetRowPercent(m_listReceive, nIndex, "IDS_MES74", 0);
    EnableReceiveButtons(FALSE, FALSE, TRUE);
}

void CDlgFileTransfer::ShowNotSent()
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_RELOGIN_NOT_SENT"), 0, PROMPT_OK, this,
                   CString());
    dlg.DoModal();
}

void CDlgFileTransfer::OnRefuse()
{
    int nIndex;
    Row* pRow = SelectedReceiveRow(&nIndex);
    if (pRow == NULL)
        return;
    Row& row = *pRow;
    if (row.e.bState != RECV_OFFERED || row.bAccepted)
        return;
    if (!m_pHost->SendFileAnswer(row.e.wPeerId, row.e.szFileId, FILE_REFUSED))
    {
        ShowNotSent();
        return;
    }
    SetState(row, RECV_REFUSED);
    SetRowKey(m_listReceive, nIndex, "IDS_MES72");
    EnableReceiveButtons(FALSE, FALSE, FALSE);
}

void CDlgFileTransfer::OnStopReceive()
{
    int nIndex;
    Row* pRow = SelectedReceiveRow(&nIndex);
    if (pRow == NULL)
        return;
    Row& row = *pRow;
    const bool bRunning = row.e.bState == RECV_DOWNLOADING || (row.e.bState == RECV_OFFERED && row.bAccepted);
    if (!bRunning)
        return;
    // The sender hears of it whenever it was told of an acceptance, so its upload does not run for nobody:
    // a stop that cannot be sent leaves the download running.
    if (!m_pHost->SendFileAnswer(row.e.wPeerId, row.e.szFileId, FILE_STOPPED))
    {
        ShowNotSent();
        return;
    }
    const int nTask = row.e.nTaskId;
    EnterCriticalSection(&m_csRows);
    row.e.bState = RECV_STOPPED;
    row.e.nTaskId = 0;
    LeaveCriticalSection(&m_csRows);
    StopDownload(row, nTask);
    SetRowKey(m_listReceive, nIndex, "IDS_MES73");
    EnableReceiveButtons(FALSE, FALSE, FALSE);
}

void CDlgFileTransfer::OnOfferCancelled(const CString& strFileID, uint16_t wSender)
{
    int nIndex;
    if (FindRow(m_receive, strFileID, wSender, &nIndex) == NULL)
        return;
    Withdraw(nIndex);
    if (SelectedRow(m_listReceive) == nIndex)
        EnableReceiveButtons(FALSE, FALSE, FALSE);
}

void CDlgFileTransfer::Withdraw(int nIndex)
{
    Row& row = *m_receive[nIndex];
    const int nTask = row.e.nTaskId;
    EnterCriticalSection(&m_csRows);
    row.e.bState = RECV_WITHDRAWN;
    row.e.nTaskId = 0;
    LeaveCriticalSection(&m_csRows);
    StopDownload(row, nTask);
    SetRowKey(m_listReceive, nIndex, "IDS_MES66");
}

void CDlgFileTransfer::EndOffersFrom(uint16_t wSender)
{
    // An offer of a sender who left gets no ready notice, and the sender takes no answer: it ends as
    // withdrawn, accepted or not. A download goes on: the file server holds the file.
    for (size_t i = 0; i < m_receive.size(); i++)
    {
        const Row& row = *m_receive[i];
        if ((row.e.wPeerId & ~7) == (wSender & ~7) && row.e.bState == RECV_OFFERED)
            Withdraw((int)i);
    }
    ApplyReceiveRowRule(SelectedRow(m_listReceive));
}

void CDlgFileTransfer::OnFileReady(const CString& strFileID, uint16_t wSender)
{
    int nIndex;
    Row* pRow = FindRow(m_receive, strFileID, wSender, &nIndex);
    // Only a row the user accepted, and did not refuse, stop or see withdrawn, downloads.
    if (pRow == NULL || pRow->e.bState != RECV_OFFERED || !pRow->bAccepted)
    {
        TraceLog("FileTransfer: ready notice %s from %u ignored\n", (LPCSTR)strFileID, wSender);
        return;
    }
    CString strPath;
    char szServer[16] = {0};
    uint16_t wPort = 0;
    GUID id = {};
    int nTask = 0;
    if (!m_pHost->GetFileServer(szServer, &wPort) || !StringToGuid(pRow->e.szFileId, &id))
        TraceLog("FileTransfer: no file server or no file id for %s\n", pRow->e.szFileId);
    else if (!ReserveReceivePath(m_pHost->GetReceiveFolder(), pRow->e.szFile, &strPath))
        TraceLog("FileTransfer: no path in the receive folder for %s\n", pRow->e.szFile);
    else
    {
        nTask = m_library.RecFile(id, FileAccessNumber(id), strPath, szServer, wPort, pRow->e.wPeerId);
        pRow->strReserved = strPath;
        // The empty file that held the name goes when no download will fill it.
        if (nTask == 0)
            ReleaseReserved(*pRow);
    }
    // A task id of 0 ends the row at the first poll.
    EnterCriticalSection(&m_csRows);
    pRow->e.nTaskId = nTask;
    pRow->e.bState = RECV_DOWNLOADING;
    LeaveCriticalSection(&m_csRows);
    SetRowPercent(m_listReceive, nIndex, "IDS_MES74", 0);
    StartProgress(nIndex, false);
}

void CDlgFileTransfer::DownloadProgress(int nIndex, DWORD dwStatus, int nPercent)
{
    Row& row = *m_receive[nIndex];
    if (row.e.bState != RECV_DOWNLOADING)
        return;
    const bool bFailed = dwStatus == 0 || dwStatus == FILE_TASK_CONNECT_FAILED;
    const bool bDone = Arrived(dwStatus);
    if (!bFailed && !bDone)
    {
        SetRowPercent(m_listReceive, nIndex, "IDS_MES74", nPercent == 1 ? 0 : nPercent);
        return;
    }
    const int nTask = row.e.nTaskId;
    EnterCriticalSection(&m_csRows);
    row.e.bState = RECV_ENDED;
    row.e.nTaskId = 0;
    LeaveCriticalSection(&m_csRows);
    if (nTask != 0)
        m_library.StopRec(nTask);
    if (bDone)
        row.strReserved.Empty();
    else
        ReleaseReserved(row);
    SetRowKey(m_listReceive, nIndex,
              bDone ? "IDS_MES75" : (dwStatus == FILE_TASK_CONNECT_FAILED ? "IDS_MES80" : "IDS_MES81"));
    ApplyReceiveRowRule(SelectedRow(m_listReceive));
}

void CDlgFileTransfer::ReleaseReserved(Row& row)
{
    // Called once the row's task is stopped: the library no longer holds the file.
    ReleaseReceivePath(row.strReserved);
    row.strReserved.Empty();
}

bool CDlgFileTransfer::Arrived(DWORD dwStatus)
{
    // The files done; a status (FILE_TASK_*) or 0 (no such task) is no file.
    return dwStatus != 0 && dwStatus < 0xF0000000u;
}

void CDlgFileTransfer::StopDownload(Row& row, int nTask)
{
    // The library's word at this moment, not the last poll's: the file may have arrived since, even an empty
    // one, which would otherwise go as the empty file that only held its name.
    int nPercent = 0;
    const bool bArrived = nTask != 0 && Arrived(m_library.GetRecProgress(nTask, &nPercent));
    if (nTask != 0)
        m_library.StopRec(nTask);
    if (bArrived)
        row.strReserved.Empty();
    else
        ReleaseReserved(row);
}
