// The download dialog: tasks built from the whiteboard window's requests and queued for the downloader.
#include "DlgDownload.h"

#include "LangText.h"
#include "PromptDlg.h"
#include "SaveTaskBuilder.h"
#include "WBLog.h"
#include "WBSettings.h"
#include "WBUtil.h"

BEGIN_MESSAGE_MAP(CDlgDownload, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDownload::CDlgDownload() : m_dwMeetingId(0)
{
}

BOOL CDlgDownload::CreateHidden(CWnd* pParent)
{
    if (!Create(IDD, pParent))
    {
        WB_LOG("CDlgDownload::Create() Failed\n");
        return FALSE;
    }
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgDownload::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The queue is started with the program's directory once the dialog window exists, and
    // OnDestroy stops it before the window goes.
    m_queue.Start(GetModuleDirectory());
    return TRUE;
}

void CDlgDownload::OnDestroy()
{
    m_queue.Stop();
    CDialog::OnDestroy();
}

BOOL CDlgDownload::QueueStoredFile(const WBStoredItem& item, LPCSTR lpszPath, BOOL bWake)
{
    SaveTask task;
    // The task takes the global file server, its port and this dialog's meeting id. When no task
    // can be built, it is logged and nothing is queued.
    if (!BuildStoredFileTask(task, item, lpszPath, g_szFileServer, g_wFileServerPort, m_dwMeetingId))
    {
        WB_LOG("CDlgDownload: no task for \"%s\"\n", (LPCSTR)item.strTitle);
        return FALSE;
    }
    m_queue.Add(task, bWake);
    return TRUE;
}

BOOL CDlgDownload::QueueSaveAs(const WBStoredItem& item, LPCSTR lpszPath)
{
    return QueueStoredFile(item, lpszPath, TRUE);
}

BOOL CDlgDownload::QueueDownload(const WBStoredItem& item)
{
    // Answers TRUE only when the single item was queued.
    return QueueDownloads(&item, 1) == 1;
}

int CDlgDownload::QueueDownloads(const WBStoredItem* pItems, int nCount)
{
    int nQueued = 0;
    // A null pItems queues nothing, but the worker is still woken once below. Each item is queued
    // without waking, and the single Wake after the loop starts the worker on the whole batch.
    for (int i = 0; i < nCount && pItems != NULL; i++)
    {
        // The stored name comes from other users: it names one file directly in the download directory.
        CString strPath;
        if (DownloadTargetPath(g_strDownloadDir, pItems[i].strTitle, strPath) &&
            QueueStoredFile(pItems[i], strPath, FALSE))
            nQueued++;
        else
            WB_LOG("CDlgDownload: \"%s\" gives no file name in the download directory\n",
                   (LPCSTR)pItems[i].strTitle);
    }
    m_queue.Wake();
    return nQueued;
}

BOOL CDlgDownload::QueueSaveAsPpt(const BYTE* pRecord, int nPages, const BYTE* pMarks, LPCSTR lpszPath)
{
    SaveTask task;
    // The page limit is checked before the task is built, so a board that is too long only raises
    // the prompt, owned by the parent window.
    if (nPages > SAVE_TASK_MAX_MARKS)
    {
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_TOO_MANY_PAGES_TO_SAVE"), 0, PROMPT_OK,
                       GetParent(), "");
        dlg.DoModal();
        return FALSE;
    }
    if (!BuildBoardTask(task, pRecord, nPages, pMarks, lpszPath))
        return FALSE;
    m_queue.Add(task, TRUE);
    return TRUE;
}
