// The whiteboard window's boards: new, open, share, convert, activate, close, the board limit and the
// meeting's stored documents.
#include "WBFrame.h"

#include <afxdlgs.h>

#include "LangText.h"
#include "ScopedGuards.h"
#include "WBDoc.h"
#include "ProcessControl.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "WBLog.h"
#include "WBUtil.h"
#include "WBView.h"
#include "WBViewManView.h"

namespace
{
// CString's == compares case-sensitively, so only these exact spellings count as pictures.
bool IsPictureExtension(const CString& strExt)
{
    static const char* const kPictures[] = {"bmp", "jpg", "jpeg", "emf", "cur", "wmf", "gif"};
    for (const char* psz : kPictures)
        if (strExt == psz)
            return true;
    return false;
}

// Sixteen zero bytes passed as the parent id by the two share entry points.
const BYTE kNoId[16] = {};
} // namespace

int CWBFrame::ReadBoardLimit()
{
    // Read from the configuration file on every call, so a change takes effect without a restart.
    // Gives 5 when the key or file is missing.
    return (int)::GetPrivateProfileIntA("AudioConfig", "wMaxOpenDocs", DEFAULT_BOARD_LIMIT, g_strConfigIni);
}

CWBView* CWBFrame::BoardOfHolder(DWORD dwViewId)
{
    return m_pHolder != NULL ? m_pHolder->FindView(dwViewId) : NULL;
}

void CWBFrame::StopTransfer(CWBView* pView)
{
    // Only boards with page images have transfers. A local board's sending is cancelled and a
    // remote board's receiving is cancelled, both keyed by view id.
    if (pView == NULL || !pView->HasPageImages() || m_pFileTrs == NULL)
        return;
    if (pView->IsLocal())
        m_pFileTrs->CancelSendByKey(pView->GetViewId());
    else
        m_pFileTrs->CancelRecvByKey(pView->GetViewId());
}

void CWBFrame::CloseBoard(DWORD dwViewId, BOOL bAnnounce)
{
    // The transfer is stopped while the view still exists, since BoardOfHolder needs it. Then the
    // tab and the view go, and the close is sent last.
    StopTransfer(BoardOfHolder(dwViewId));
    m_tabBar.RemoveTab(dwViewId);
    if (m_pHolder != NULL)
        m_pHolder->CloseView(dwViewId);
    if (bAnnounce)
        SendCloseView(dwViewId);
}

void CWBFrame::EnforceBoardLimit(BOOL bAnnounce)
{
    CScopedLock lock(m_csBoards);
    int nLimit = ReadBoardLimit();
    // Closes at most one board: the tab bar's selected one, and only when one more board would
    // pass the limit. With a limit of 5, five tabs close one and four tabs close none.
    if (m_tabBar.GetTabCount() + 1 <= nLimit || m_pHolder == NULL || m_tabBar.GetTabCount() == 0)
        return;
    CloseBoard(m_tabBar.GetCurrentTab(), bAnnounce);
}

void CWBFrame::NewBoard()
{
    if (!m_bOperate || m_pHolder == NULL)
        return;
    EnforceBoardLimit(TRUE);
    // Checked again after enforcing, because one close may not be enough. With a limit of 3 and 5
    // tabs, one close leaves 4, and the user is told instead.
    if (ReadBoardLimit() < m_tabBar.GetTabCount() + 1)
    {
        Prompt("IDS_CLOSEPRO", "IDS_CLOSELASEWB", PROMPT_OK, this);
        return;
    }
    CWBView* pView = m_pHolder->CreateLocalView(&m_settings, 0, NULL, NULL);
    if (pView == NULL)
        return;
    RegisterBoard(pView, TRUE);
    pView->Refit();
}

BOOL CWBFrame::RegisterBoard(CWBView* pView, BOOL bWithUpload)
{
    if (pView == NULL)
        return FALSE;
    m_tabBar.AddTab(pView->GetTitle(), pView->GetViewId());
    m_pHolder->ActivateView(pView->GetViewId());
    FillPageList();
    // Without upload the board is only shown locally.
    if (!bWithUpload)
        return TRUE;
    int nImages = pView->GetImagePageCount();
    if (nImages > 0)
    {
        if (m_pFileTrs == NULL)
            return TRUE;
        CString* pNames = new CString[nImages];
        pView->GetImagePaths(pNames, nImages);
        DWORD dwConfId = m_bDocMarker ? 0 : m_dwMeetingId;
        m_pFileTrs->StartSend(pView, pView->GetViewId(), m_docParentId, 0, m_bDocMarker, pView->GetTitle(),
                              pView->GetPageSize(), pNames, nImages, dwConfId, TRUE);
        delete[] pNames;
        return TRUE;
    }
    // A board with no page images is announced at once: new, activate, then its objects.
    SendNewView(pView, NULL, 0, m_bDocMarker, 0, NULL, NULL);
    SendActivateView(pView);
    pView->SendAllObjects();
    return TRUE;
}

void CWBFrame::OnBoardUploaded(DWORD dwViewId, const BYTE* pFileId, DWORD dwAccess, BYTE bSilent, int,
                               LPCSTR lpszServerPath)
{
    if (!m_bOperate)
        return;
    // The board may have closed during the upload; then nothing is sent. The fifth parameter is
    // ignored.
    CWBView* pView = BoardOfHolder(dwViewId);
    if (pView == NULL)
        return;
    pView->SetFileId(pFileId);
    SendNewView(pView, pFileId, dwAccess, bSilent, 0, NULL, lpszServerPath);
    pView->SendAllObjects();
    SendActivateView(pView);
}

void CWBFrame::OnPageFileArrived(DWORD dwViewId, int nPage)
{
    CWBView* pView = GetActiveBoard();
    if (pView == NULL || pView->GetViewId() != dwViewId)
        return;
    // Repaints only the active board, and only when the arrived page is its current page or its
    // last one.
    if (nPage == pView->GetCurPage() || nPage + 1 == pView->GetPageCount())
        pView->Repaint();
}

void CWBFrame::StoreCurrentDoc(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker)
{
    // A null parent id keeps the previous one.
    if (pParentId != NULL)
        memcpy(m_docParentId, pParentId, sizeof m_docParentId);
    m_bDocMarker = bMarker;
    m_strDocTitle = GetFileTitle(lpszPath);
    m_strDocPath = lpszPath;
}

BOOL CWBFrame::OpenDocument(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker, int nValue)
{
    // FALSE only while disabled or for an empty path. Every other outcome returns TRUE, even when
    // no board was made.
    if (!m_bOperate || lpszPath == NULL || lpszPath[0] == '\0')
        return FALSE;
    if (m_pHolder == NULL)
        return TRUE;
    StoreCurrentDoc(lpszPath, pParentId, bMarker);
    CString strExt = GetFileExt(lpszPath);
    if (IsPictureExtension(strExt) || strExt == "vwb")
    {
        // The limit makes room only for a board that can be made: the file is opened first.
        CString strPath = lpszPath;
        CWBView* pView = m_pHolder->CreateLocalView(&m_settings, 1, m_strDocTitle, &strPath);
        if (pView == NULL)
            return TRUE;
        EnforceBoardLimit(TRUE);
        RegisterBoard(pView, TRUE);
        return TRUE;
    }
    // Other formats go to the converter, and the main window is made top-most. StartSendWBFile
    // undoes this when the conversion finishes.
    StartConverter(nValue);
    PostToMain(WM_WB_MAIN_TOPMOST);
    return TRUE;
}

BOOL CWBFrame::ShareLocalFile(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker, int nValue)
{
    if (lpszPath == NULL || lpszPath[0] == '\0')
        return TRUE;
    CString strExt = GetFileExt(lpszPath);
    CString strCopy;
    // The file is copied into the temporary folder under its own title and extension, overwriting
    // any earlier copy. If the copy fails, the original path is used.
    strCopy.Format("%s\\%s.%s", (LPCSTR)g_strWBTempDir, (LPCSTR)GetFileTitle(lpszPath), (LPCSTR)strExt);
    if (!::CopyFileA(lpszPath, strCopy, FALSE))
        strCopy = lpszPath;
    StoreCurrentDoc(strCopy, pParentId, bMarker);
    if (IsPictureExtension(strExt))
    {
        SIZE size;
        // A picture whose size cannot be read is not sent, though TRUE is still returned. A sent
        // picture also resets m_bOpenAsBoard.
        if (GetPictureSize(strCopy, size))
        {
            m_bOpenAsBoard = TRUE;
            if (m_pFileTrs != NULL)
                m_pFileTrs->StartSend(NULL, 0, m_docParentId, m_bDocMarker, 0, m_strDocTitle, size, &strCopy, 1,
                                      m_dwMeetingId, FALSE);
        }
        return TRUE;
    }
    StartConverter(nValue);
    PostToMain(WM_WB_MAIN_TOPMOST);
    return TRUE;
}

BOOL CWBFrame::BrowseAndShare()
{
    const char* pszFilter =
        "Support Files(*.*)|*.doc; *.docx; *.wps; *.ppt; *.pptx; *.bmp; *.jpg; *.xls; *.xlsx; *.pdf; *.rtf; "
        "*.txt; *.jpeg; *.emf; *.cur; *.wmf; *.gif; *.vwb|"
        "Picture Filles(*.bmp; *.jpg; *.gif)|*.bmp; *.jpg; *.gif|"
        "Picture Others(*.wmf; *.emf; *.cur)|*.emf; *.cur; *.wmf|"
        "Office Files(*.doc; *.ppt; *.xls; *.docx; *.pptx; *.wps; *.xlsx )|*.doc; *.ppt; *.xls; *.docx; *.wps; "
        "*.pptx; *.xlsx|"
        "Text Files(*.txt; *.rtf; *.pdf)|*.txt; *.rtf; *.pdf|"
        "VWB Files(*.vwb)|*.vwb|"
        "All Share Files(*.*)|*.*||";
    CString strPath;
    // A cancelled dialog returns FALSE.
    if (!AskFileName(TRUE, pszFilter, NULL, strPath))
        return FALSE;
    return ShareLocalFile(strPath, kNoId, 0, 0);
}

BOOL CWBFrame::ShareFile(LPCSTR lpszPath)
{
    // With the flag FALSE, a converted document is only sent as page files, with no board (see
    // StartSendWBFile). The flag returns to TRUE once the file is sent.
    m_bOpenAsBoard = FALSE;
    return ShareLocalFile(lpszPath, kNoId, 0, 0);
}

void CWBFrame::StartConverter(int nValue)
{
    if (m_pConvert == NULL)
        return;
    // The task record holds a path of 259 characters and its terminator.
    if (m_strDocPath.GetLength() >= MAX_PATH)
    {
        Prompt("IDS_TOLVANE", "IDS_CONVERT_PATH_TOO_LONG", PROMPT_OK, this);
        return;
    }
    if (!m_pConvert->PostTask(m_strDocPath, (BYTE)nValue))
    {
        MessageBox("文档正在转换中，请在文档上传完毕后再开始新的文件转换。", "", MB_OK);
        return;
    }
    // Any running converter is killed before a new one starts. The new process's handle is kept in
    // m_hConverter.
    TerminateConverter();
    CString strProgram = GetModuleDirectory() + "Pagesmith.exe";
    StartProgram(strProgram, NULL, &m_hConverter, FALSE);
}

LRESULT CWBFrame::StartSendWBFile(int nTask, int nPageCount)
{
    // Posted first in every case, undoing the top-most request made when conversion began.
    PostToMain(WM_WB_MAIN_NOTOPMOST);
    if (m_pConvert == NULL || nPageCount <= 0)
        return 0;
    CString strTitle;
    if (!m_pConvert->GetTaskTitle(nTask, strTitle))
        return 0;
    CString* pNames = new CString[nPageCount];
    // Page files are numbered from 1 by the converter and stored from index 0.
    for (int i = 1; i <= nPageCount; i++)
        pNames[i - 1] = m_pConvert->GetPageFileName(nTask, i);
    if (m_bOpenAsBoard)
    {
        CWBView* pView =
            m_pHolder != NULL ? m_pHolder->CreateLocalView(&m_settings, nPageCount, m_strDocTitle, pNames) : NULL;
        if (pView != NULL)
        {
            // As when opening a file, the limit is enforced only after the view exists.
            EnforceBoardLimit(TRUE);
            RegisterBoard(pView, TRUE);
        }
    }
    else
    {
        SIZE size;
        // The first page's size is used for the whole send.
        if (GetPictureSize(pNames[0], size))
        {
            m_bOpenAsBoard = TRUE;
            WB_LOG("Ontimer()  StartSendWBFile FileName=%s\n", (LPCSTR)m_strDocTitle);
            if (m_pFileTrs != NULL)
                m_pFileTrs->StartSend(NULL, 0, m_docParentId, m_bDocMarker, 0, strTitle, size, pNames, nPageCount,
                                      m_dwMeetingId, FALSE);
        }
    }
    delete[] pNames;
    return 0;
}

BOOL CWBFrame::CloseActiveDoc()
{
    if (!m_bOperate)
        return FALSE;
    // The KP edition always keeps at least one board: it needs two tabs before closing one.
    int nMinimum = g_bKPVersion ? 1 : 0;
    if (m_tabBar.GetTabCount() <= nMinimum || !ConfirmCloseBoard())
        return FALSE;
    // After the close, whichever tab the tab bar now selects becomes the active board.
    ActivateTabBoard();
    return TRUE;
}

BOOL CWBFrame::ConfirmCloseBoard()
{
    // The board asked about: records applied while the prompt is open may change the current board or
    // close this one, and the answer is about this one only.
    DWORD dwViewId = m_tabBar.GetCurrentTab();
    // The lock is taken only after the modal prompt, so it is not held while the dialog waits. If
    // the board is gone by then, FALSE is returned.
    CWnd* pOwner = CWnd::FromHandle(MainWnd());
    if (PromptResult("IDS_CLOSEPRO", "IDS_CLOSEWB", PROMPT_OKCANCEL, pOwner) != IDOK)
        return FALSE;
    CScopedLock lock(m_csBoards);
    if (BoardOfHolder(dwViewId) == NULL)
        return FALSE;
    CloseBoard(dwViewId, TRUE);
    return TRUE;
}

void CWBFrame::ActivateTabBoard()
{
    if (m_pHolder == NULL)
        return;
    m_pHolder->ActivateView(m_tabBar.GetCurrentTab());
    CWBView* pView = GetActiveBoard();
    // Announced only when the holder really made the selected tab active.
    if (pView != NULL && pView->GetViewId() == m_tabBar.GetCurrentTab())
    {
        FillPageList();
        SendActivateView(pView);
    }
}

void CWBFrame::ActivateBoard(CWBView* pView)
{
    if (!m_bOperate || pView == NULL || m_pHolder == NULL)
        return;
    m_pHolder->ActivateView(pView->GetViewId());
    m_tabBar.SetCurrentTab(pView->GetViewId());
    FillPageList();
    SendActivateView(pView);
}

void CWBFrame::ClearAllBoards()
{
    if (m_pHolder == NULL)
        return;
    CScopedLock lock(m_csBoards);
    std::vector<DWORD> ids;
    // The ids are collected first, and transfers are stopped while their views still exist. Then
    // every tab and view is removed, and no close is sent.
    for (CDlgTabItem* pTab : m_tabBar.GetTabs())
        ids.push_back(pTab->m_dwViewId);
    for (DWORD dwViewId : ids)
        StopTransfer(BoardOfHolder(dwViewId));
    m_tabBar.RemoveAllTabs();
    m_pHolder->CloseAll();
    FillPageList();
}

BOOL CWBFrame::OpenStoredDoc(const WBStoredItem& item)
{
    if (m_pHolder == NULL)
        return FALSE;
    // A file already open (matched by its file id) is activated rather than opened twice.
    CWBView* pOpen = m_pHolder->FindViewByFileId(item.fileId);
    if (pOpen != NULL)
    {
        ActivateBoard(pOpen);
        return TRUE;
    }
    // A stored document with no pages is refused. The limit is enforced before the view is made,
    // and TRUE is returned even if making the view fails.
    if (item.nPageCount == 0)
        return FALSE;
    EnforceBoardLimit(TRUE);
    DWORD dwViewId = m_pHolder->NewViewId();
    CWBView* pView = m_pHolder->CreateRemoteView(&m_settings, dwViewId, item.strTitle, item.sizePage,
                                                 item.nPageCount, (WORD)item.nPageCount, item.fileId);
    if (pView == NULL)
        return TRUE;
    pView->SetFileId(item.fileId);
    m_tabBar.AddTab(pView->GetTitle(), dwViewId);
    m_pHolder->ActivateView(dwViewId);
    FillPageList();
    SendNewView(pView, item.fileId, item.dwAccess, 0, item.bCompress, item.strSecond, item.strServerPath);
    SendActivateView(pView);
    if (m_pFileTrs != NULL)
    {
        int n = pView->GetPageCount();
        CString* pNames = new CString[n];
        pView->GetImagePaths(pNames, n);
        // The pages are received into the view's own image paths.
        m_pFileTrs->StartRecv(pView, dwViewId, item.fileId, item.dwAccess, item.bCompress, pNames, n,
                              item.strServerPath, m_dwMeetingId, item.strTitle);
        delete[] pNames;
    }
    return TRUE;
}

BOOL CWBFrame::SaveStoredFileAs(const WBStoredItem& item)
{
    CString strPath;
    // Queued only on OK with a download dialog linked; TRUE in every case.
    if (AskFileName(FALSE, "PPT Filles(*.ppt)|*.ppt|VWB Filles(*.vwb)|*.vwb||", item.strTitle, strPath) &&
        m_pDownload != NULL)
        m_pDownload->QueueSaveAs(item, strPath);
    return TRUE;
}

BOOL CWBFrame::DownloadStoredFiles(const WBStoredItem* pItems, int nCount)
{
    if (m_pDownload == NULL)
        return FALSE;
    // FALSE only without a download dialog. A count of zero or less queues nothing.
    for (int i = 0; i < nCount; i++)
        m_pDownload->QueueDownload(pItems[i]);
    return TRUE;
}
