// The whiteboard window: its children and their layout, commands, the record timer and the host's
// interface.
#include "WBFrame.h"

#include <afxdlgs.h>

#include "CmdMgr.h"
#include "FrameLayout.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "WBFrameRes.h"
#include "WBLog.h"
#include "WBDoc.h"
#include "WBUtil.h"
#include "WBView.h"
#include "WBViewManView.h"

namespace
{
// Skips a window with no HWND, so layout can run while some children are not created yet. The
// z-order and activation stay unchanged.
void MoveTo(CWnd& wnd, const RECT& rc)
{
    if (wnd.GetSafeHwnd() != NULL)
        wnd.SetWindowPos(NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
}

// A child dialog of the frame (which gets its commands), shown.
BOOL CreateChild(CDialog& dlg, UINT nId, CWnd* pFrame)
{
    // A failed Create returns FALSE here, which makes OnCreate return -1. The parent is set again
    // after creation, and the dialog is shown at once.
    if (!dlg.Create(nId, pFrame))
        return FALSE;
    dlg.SetParent(pFrame);
    dlg.ShowWindow(SW_SHOW);
    return TRUE;
}
} // namespace

// The numbered command ids below only get their enabled and checked state from OnUpdateTool. The
// tool commands themselves are taken in WindowProc by ApplyToolCommand before this map is reached.
BEGIN_MESSAGE_MAP(CWBFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
ON_COMMAND(ID_WB_NEW, OnNewBoard)
ON_COMMAND(ID_WB_OPEN, OnOpen)
ON_COMMAND(ID_WB_SAVE, OnSave)
ON_COMMAND(ID_WB_FONT, OnFont)
ON_COMMAND(ID_WB_PAGE_PREV, OnPagePrev)
ON_COMMAND(ID_WB_PAGE_NEXT, OnPageNext)
ON_COMMAND(ID_WB_PAGE_LIST, OnPageList)
ON_COMMAND(ID_WB_ZOOM_LIST, OnZoomList)
ON_COMMAND(ID_WB_MAXIMIZE, OnMaximize)
ON_COMMAND(ID_WB_CLOSE, OnCloseBoard)
ON_UPDATE_COMMAND_UI(ID_WB_NEW, OnUpdateOperate)
ON_UPDATE_COMMAND_UI(ID_WB_PAGE_PREV, OnUpdateOperate)
ON_UPDATE_COMMAND_UI(ID_WB_PAGE_NEXT, OnUpdateOperate)
ON_UPDATE_COMMAND_UI(32775, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32779, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32780, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32793, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32794, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32795, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32797, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32798, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32799, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32800, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32801, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32802, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32804, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32806, OnUpdateTool)
ON_UPDATE_COMMAND_UI(32807, OnUpdateTool)
END_MESSAGE_MAP()

CWBFrame::CWBFrame()
    : m_bOperate(TRUE), m_bLoggedIn(FALSE), m_bCreated(FALSE), m_bNewBoardRequest(FALSE), m_bOpenAsBoard(TRUE),
      m_bDocMarker(0), m_dwMeetingId(0), m_bUploading(FALSE), m_hConverter(NULL), m_pCmdMgr(NULL),
      m_pFileTrs(NULL), m_pConvert(NULL), m_pDownload(NULL), m_pStatusBar(NULL), m_hWndMain(NULL), m_pHolder(NULL),
      m_pSendBuffer(NULL), m_dwSendCapacity(0)
{
    // Views report their records through a plain function pointer plus a context.
    // OnViewRecordThunk receives this frame back as pContext.
    m_settings.pfnRecord = &CWBFrame::OnViewRecordThunk;
    m_settings.pContext = this;
    memset(m_docParentId, 0, sizeof m_docParentId);
    memset(&m_rcLast, 0, sizeof m_rcLast);
    // Both critical sections live as long as the object, and the destructor deletes them.
    InitializeCriticalSection(&m_csRecord);
    InitializeCriticalSection(&m_csBoards);
}

CWBFrame::~CWBFrame()
{
    // The converter process is killed and its handle closed before the send buffer is freed.
    // TerminateConverter is a no-op if Teardown already did this.
    TerminateConverter();
    delete[] m_pSendBuffer;
    DeleteCriticalSection(&m_csRecord);
    DeleteCriticalSection(&m_csBoards);
}

BOOL CWBFrame::CreateFrame(CWnd* pParent, const RECT& rect)
{
    // With no class name MFC uses its default frame class. The clipping styles keep the frame from
    // painting over its children and siblings.
    return Create(NULL, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rect, pParent, NULL, 0,
                  NULL);
}

// The children are made in a fixed order: toolbar, palette, tab bar, then the holder view. A
// failure at any step returns -1, which fails the frame's creation. m_bCreated is set only at the
// end, so RecalcLayout calls made during creation (from OnSize, for example) do nothing until
// every child exists.
int CWBFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!CreateChild(m_toolBar, IDD_WB_TOOLBAR, this))
        return -1;
    m_toolBar.SetButtonColor(m_settings.crColor);
    if (!CreateChild(m_palette, IDD_WB_TOOLS, this))
        return -1;
    if (!CreateChild(m_tabBar, IDD_WB_TABBAR, this))
        return -1;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CWBViewManView);
    m_pHolder = (CWBViewManView*)CreateView(&context, AFX_IDW_PANE_FIRST);
    if (m_pHolder == NULL)
        return -1;
    // Removes the client edge the view would otherwise get. SWP_FRAMECHANGED makes Windows
    // recompute its non-client area.
    m_pHolder->ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    m_pHolder->EnableWindow(m_bOperate);
    m_pHolder->ShowWindow(SW_SHOW);
    // The transfer status bar, the download and the convert dialogs are the host's links.
    ClearDirectory(g_strWBTempDir);
    m_toolBar.SetEnabled(m_bOperate);
    // Received runs are taken from the start, so the channel never waits for a login reply to be handled.
    SetTimer(TIMER_RECORDS, RECORDS_MS, NULL);
    // The posted message is handled after creation returns, and TakeQueuedRun then takes one
    // waiting run.
    PostMessage(WM_WB_RECORDS_QUEUED); // runs queued before the window existed
    m_bCreated = TRUE;
    RecalcLayout();
    return 0;
}

// bNotify is ignored. All child rectangles come from LayoutFrame, given the client size and the
// edition flag. The status bar is shown without activation only when its rectangle has height, and
// is hidden otherwise.
void CWBFrame::RecalcLayout(BOOL)
{
    if (!m_bCreated || m_hWnd == NULL)
        return;
    CRect rc;
    CWnd::GetClientRect(&rc);
    FrameRects r = LayoutFrame(rc.Width(), rc.Height(), g_bKPVersion);
    MoveTo(m_tabBar, r.rcTabBar);
    MoveTo(m_toolBar, r.rcToolBar);
    MoveTo(m_palette, r.rcPalette);
    if (m_pHolder != NULL)
        MoveTo(*m_pHolder, r.rcHolder);
    if (m_pStatusBar != NULL && m_pStatusBar->GetSafeHwnd() != NULL)
    {
        MoveTo(*m_pStatusBar, r.rcStatus);
        m_pStatusBar->ShowWindow(r.rcStatus.bottom > r.rcStatus.top ? SW_SHOWNA : SW_HIDE);
    }
}

// The layout is redone at once so the bar gets its place. Before creation that call does nothing.
void CWBFrame::SetStatusBar(CWnd* pBar)
{
    m_pStatusBar = pBar;
    RecalcLayout();
}

void CWBFrame::OnSize(UINT nType, int cx, int cy)
{
    // Calls CWnd::OnSize rather than the frame's own handler, then places the children itself.
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CWBFrame::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    CWnd::GetClientRect(&rc);
    // Only the bottom pixel row of the client area is painted, as a separator line. The rest is
    // covered by the children. Returning TRUE stops the default background fill.
    pDC->FillSolidRect(0, rc.bottom - 1, rc.Width(), 1, g_crLineCol);
    return TRUE;
}

LRESULT CWBFrame::OnIdleUpdate(WPARAM wParam, LPARAM lParam)
{
    CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
    // The dialog bars' controls are updated with the frame as the command target. FALSE leaves
    // controls that have no update handler enabled.
    if (m_toolBar.GetSafeHwnd() != NULL)
        m_toolBar.UpdateDialogControls(this, FALSE);
    if (m_palette.GetSafeHwnd() != NULL)
        m_palette.UpdateDialogControls(this, FALSE);
    return 0;
}

BOOL CWBFrame::ApplyToolCommand(UINT nCommand)
{
    // Tool 0 is skipped, and the tool whose command matches is searched for. Reselecting the
    // current tool sends no notification but still returns TRUE, so the command counts as handled.
    for (int nTool = 1; nTool < WBTOOL_COUNT; nTool++)
    {
        const WBToolInfo* pInfo = GetToolInfo(nTool);
        if (pInfo == NULL || pInfo->nCommand != nCommand)
            continue;
        if (m_settings.nTool != nTool)
        {
            m_settings.nTool = nTool;
            if (m_pHolder != NULL)
                m_pHolder->NotifyToolChanged();
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT CWBFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_COMMAND:
        // A zero notification code covers menu, accelerator and button-click commands. A tool
        // command is consumed here and never reaches the message map.
        if (HIWORD(wParam) == 0 && ApplyToolCommand(LOWORD(wParam)))
            return 0;
        break;
    case WM_WB_LOGIN_OK:
        // With a channel the boards are cleared where the login stands in the record stream (its marker);
        // a frame without one clears them now.
        if (m_pCmdMgr == NULL)
        {
            OnLoginMarker();
            TakeQueuedRun();
        }
        return 0;
    case WM_WB_RECORDS_QUEUED:
        TakeQueuedRun();
        return 0;
    // wParam 1 activates the tab bar's selected board and 2 closes it. 3 makes a new board, but
    // only once logged in. All three are ignored while operating is disabled.
    case WM_WB_TAB_COMMAND:
        if (!m_bOperate)
            return 0;
        if (wParam == 1)
            ActivateTabBoard();
        else if (wParam == 2)
            CloseActiveDoc();
        else if (wParam == 3 && m_bLoggedIn)
            NewBoard();
        return 0;
    case WM_WB_SET_COLOR:
        m_settings.crColor = (COLORREF)wParam;
        return 0;
    case WM_CONVERT_FINISHED:
        // wParam carries the task and lParam its page count.
        return StartSendWBFile((int)wParam, (int)lParam);
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

// Every board is closed locally, with no close records sent. m_bLoggedIn is then set, which lets a
// pending new-board request go ahead.
void CWBFrame::OnLoginMarker()
{
    WB_LOG("CWBFrame::WindowProc() clear all wb Data\n");
    ClearAllBoards();
    m_bLoggedIn = TRUE;
}

void CWBFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Any timer other than the records timer goes to the base class.
    if (nIDEvent != TIMER_RECORDS)
    {
        CFrameWnd::OnTimer(nIDEvent);
        return;
    }
    TakeQueuedRun();
}

void CWBFrame::RequestNewBoard()
{
    // Only a flag is set here. The posted message makes TakeQueuedRun run soon. Until a login
    // marker sets m_bLoggedIn, the request simply waits.
    m_bNewBoardRequest = TRUE;
    if (m_hWnd != NULL)
        PostMessage(WM_WB_RECORDS_QUEUED);
}

// One queued run (or login marker) per call, as the runs arrive: other messages are handled between them.
void CWBFrame::TakeQueuedRun()
{
    if (m_pCmdMgr != NULL)
    {
        CBufferPool* pQueue = m_pCmdMgr->GetRecordQueue();
        CBuffer* pBuffer = pQueue->GetFilled(0);
        if (pBuffer != NULL)
        {
            // A zero-length buffer is the login marker; any other buffer is a run of records.
            // Either way the buffer goes back to the pool afterwards.
            if (pBuffer->GetLength() == 0)
                OnLoginMarker();
            else
                ParseRecords(pBuffer->GetData(), (int)pBuffer->GetLength());
            pQueue->PutFree(pBuffer);
        }
    }
    // Checked after the run, so a login marker taken in this same call clears the boards first,
    // and the new board survives.
    if (m_bNewBoardRequest && m_bLoggedIn)
    {
        m_bNewBoardRequest = FALSE;
        NewBoard();
    }
}

// ---- The host's interface

void CWBFrame::GetWindowRect(RECT* pRect)
{
    // Does nothing for a null pointer or before the window exists.
    if (pRect != NULL && m_hWnd != NULL)
        CWnd::GetWindowRect(pRect);
}

void CWBFrame::MoveWindow(const RECT* pRect)
{
    if (pRect == NULL || m_hWnd == NULL)
        return;
    CWnd::MoveWindow(pRect, TRUE);
    // The views are resized only when the rectangle really changed. The size change is measured
    // from m_rcLast, which starts all zero, so the first call passes the full size. For example,
    // going from 800x600 to 1000x600 passes 200 and 0.
    if (memcmp(pRect, &m_rcLast, sizeof(RECT)) == 0)
        return;
    int cxDelta = (pRect->right - pRect->left) - (m_rcLast.right - m_rcLast.left);
    int cyDelta = (pRect->bottom - pRect->top) - (m_rcLast.bottom - m_rcLast.top);
    if (m_pHolder != NULL)
        m_pHolder->ResizeViews(cxDelta, cyDelta);
    m_rcLast = *pRect;
}

void CWBFrame::Show(BOOL bShow)
{
    if (m_hWnd != NULL)
        ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CWBFrame::EnableOperate(BOOL bAllowed)
{
    // The values are compared as true or false, so TRUE and any other nonzero value count as equal
    // and change nothing.
    if ((bAllowed != FALSE) == (m_bOperate != FALSE))
        return;
    m_bOperate = bAllowed;
    if (m_pHolder != NULL)
        m_pHolder->SetOperate(bAllowed);
    if (m_tabBar.GetSafeHwnd() != NULL)
        m_tabBar.EnableOperate(bAllowed);
    m_toolBar.SetEnabled(bAllowed);
    m_palette.SetEnabled(bAllowed);
}

void CWBFrame::OnHookKey(UINT nVirtualKey)
{
    if (!m_bOperate || m_hWnd == NULL)
        return;
    // PageUp and PageDown are sent as commands synchronously. They reach TurnPage through the
    // message map.
    if (nVirtualKey == VK_PRIOR)
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_WB_PAGE_PREV, 0), 0);
    else if (nVirtualKey == VK_NEXT)
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_WB_PAGE_NEXT, 0), 0);
}

void CWBFrame::EnablePointerSync(BOOL bOn)
{
    // The setting is stored so views made later get it, and the existing views are told through
    // the holder.
    m_settings.bPointerSync = bOn;
    if (m_pHolder != NULL)
        m_pHolder->EnablePointerSync(bOn);
}

// ---- Commands

void CWBFrame::OnUpdateTool(CCmdUI* pCmdUI)
{
    // A button is checked when its command is the current tool's command. A palette button that
    // exists gets the check set directly; otherwise the CCmdUI sets it.
    pCmdUI->Enable(m_bOperate);
    const WBToolInfo* pInfo = GetToolInfo(m_settings.nTool);
    BOOL bCurrent = pInfo != NULL && pInfo->nCommand == pCmdUI->m_nID;
    // The palette's buttons latch by their own flag.
    CSkinButton* pButton = m_palette.ButtonOf(pCmdUI->m_nID);
    if (pButton != NULL && pButton->GetSafeHwnd() != NULL)
        pButton->SetCheck(bCurrent);
    else
        pCmdUI->SetCheck(bCurrent);
}

void CWBFrame::OnUpdateOperate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bOperate);
}

CWBView* CWBFrame::GetActiveBoard()
{
    // NULL when there is no holder or no active view.
    return m_pHolder != NULL ? m_pHolder->GetActiveWBView() : NULL;
}

void CWBFrame::OnOpen()
{
    CString strPath;
    // Opened with no parent id, marker 1 and value 0.
    if (AskFileName(TRUE, "WB Files (*.vwb)|*.vwb;||", NULL, strPath))
        OpenDocument(strPath, NULL, 1, 0);
}

void CWBFrame::OnSave()
{
    CWBView* pView = GetActiveBoard();
    if (pView == NULL)
    {
        Prompt("IDS_TOLVANE", "IDS_NO_FILE_SAVE", PROMPT_OK, this);
        return;
    }
    // The KP edition also offers the ppt format.
    const char* pszFilter = g_bKPVersion ? "PPT Filles(*.ppt)|*.ppt|VWB Filles(*.vwb)|*.vwb||"
                                         : "WB Files (*.vwb)|*.vwb;||";
    // The board saved: records applied while the dialog is open may close it (a peer's close, a
    // reconnection's login) and delete its view, so it is found again by its id afterwards.
    DWORD dwViewId = pView->GetViewId();
    CString strTitle = pView->GetTitle();
    CString strPath;
    if (!AskFileName(FALSE, pszFilter, strTitle, strPath))
        return;
    pView = BoardOfHolder(dwViewId);
    if (pView == NULL)
    {
        Prompt("IDS_TOLVANE", "IDS_NO_FILE_SAVE", PROMPT_OK, this);
        return;
    }
    // The chosen extension decides the format. ppt is exported and queued on the download dialog,
    // vwb is saved directly, and anything else only shows the prompt.
    CString strExt = GetFileExt(strPath);
    if (strExt == "ppt")
    {
        int n = pView->GetUsedPageCount();
        WBExportRecord record;
        memset(&record, 0, sizeof record);
        // The marks array is given at least one byte even for zero used pages, and it starts all
        // zero. The export is queued only when ExportPages succeeds and a download dialog is
        // linked.
        BYTE* pMarks = new BYTE[n > 0 ? n : 1];
        memset(pMarks, 0, n > 0 ? n : 1);
        if (pView->ExportPages((BYTE*)&record, pMarks) && m_pDownload != NULL)
            m_pDownload->QueueSaveAsPpt((const BYTE*)&record, n, pMarks, strPath);
        delete[] pMarks;
    }
    else if (strExt == "vwb")
        pView->SaveDocument(strPath, CWBView::SAVE_FORMAT_DOCUMENT);
    else
        Prompt("IDS_TOLVANE", "IDS_NO_FILE_SAVE", PROMPT_OK, this);
}

BOOL CWBFrame::AskFileName(BOOL bOpen, LPCSTR lpszFilter, LPCSTR lpszInitial, CString& strPath)
{
    DWORD dwFlags = OFN_HIDEREADONLY | (bOpen ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    CFileDialog dlg(bOpen, NULL, NULL, dwFlags, lpszFilter, this);
    // The initial name is copied in, truncated to NAME_BUFFER - 1 characters plus the terminator.
    // The open dialog requires an existing file, and the save dialog asks before overwriting.
    char szName[NAME_BUFFER] = "";
    if (lpszInitial != NULL)
        lstrcpynA(szName, lpszInitial, NAME_BUFFER);
    dlg.m_ofn.lpstrFile = szName;
    dlg.m_ofn.nMaxFile = NAME_BUFFER;
    dlg.m_ofn.lpstrTitle = bOpen ? "Open File..." : "Save File...";
    if (dlg.DoModal() != IDOK)
        return FALSE;
    strPath = szName;
    return TRUE;
}

void CWBFrame::OnFont()
{
    // The dialog starts from the current font, and the settings change only on OK.
    LOGFONTA lf = m_settings.lf;
    CFontDialog dlg(&lf, CF_EFFECTS | CF_SCREENFONTS, NULL, this);
    if (dlg.DoModal() != IDOK)
        return;
    dlg.GetCurrentFont(&lf);
    m_settings.lf = lf;
}

void CWBFrame::TurnPage(int nStep)
{
    CWBView* pView = GetActiveBoard();
    if (pView == NULL || !m_bOperate)
        return;
    // SetCurPage decides whether the target page exists. When it refuses, nothing is sent and the
    // list is left alone. The combo's index is the same number as the page.
    int nPage = pView->GetCurPage() + nStep;
    if (!pView->SetCurPage(nPage))
        return;
    SendViewPage(pView);
    if (m_toolBar.m_bReady)
        m_toolBar.m_cbPage.SetCurSel(nPage);
    pView->ScrollHome();
}

void CWBFrame::OnPageList()
{
    CWBView* pView = GetActiveBoard();
    if (pView == NULL || !m_bOperate)
        return;
    // The combo's selection index is used as the page. The view is scrolled home and focused even
    // when the page does not change.
    if (pView->SetCurPage(m_toolBar.m_cbPage.GetCurSel()))
        SendViewPage(pView);
    pView->ScrollHome();
    pView->SetFocus();
}

void CWBFrame::FillPageList()
{
    if (!m_toolBar.m_bReady)
        return;
    CWBView* pView = GetActiveBoard();
    CComboBox& list = m_toolBar.m_cbPage;
    list.ResetContent();
    if (pView == NULL)
        return;
    int nCount = pView->GetPageCount();
    // Entries are numbered from 1 while the selection is zero-based. For example, with 3 pages and
    // current page 1, the selected entry reads "2/3". With no board the list stays empty.
    for (int i = 1; i <= nCount; i++)
    {
        CString strEntry;
        strEntry.Format("%d/%d", i, nCount);
        list.AddString(strEntry);
    }
    list.SetCurSel(pView->GetCurPage());
}

void CWBFrame::OnZoomList()
{
    if (!m_bOperate)
        return;
    // Each combo index adds 25, so index 4 gives 100. A missing selection (CB_ERR, -1) would give
    // -25 and is clamped to 0. The base is always 100.
    m_settings.nZoom = m_toolBar.m_cbZoom.GetCurSel() * 25;
    if (m_settings.nZoom < 0)
        m_settings.nZoom = 0;
    m_settings.nZoomBase = 100;
    CWBView* pView = GetActiveBoard();
    if (pView != NULL)
        pView->SetFocus();
    OnZoomApply();
}

void CWBFrame::OnZoomApply()
{
    // All views are refitted locally first, then the zoom is sent to the others.
    if (m_pHolder != NULL)
        m_pHolder->RefitAll();
    SendZoom(m_settings.nZoom, m_settings.nZoomBase);
}

HWND CWBFrame::MainWnd()
{
    // Falls back to the application's main window when the host has not set one.
    if (m_hWndMain != NULL)
        return m_hWndMain;
    CWnd* pMain = AfxGetMainWnd();
    return pMain != NULL ? pMain->GetSafeHwnd() : NULL;
}

void CWBFrame::PostToMain(UINT message)
{
    HWND hMain = MainWnd();
    // Posted without waiting, and dropped when there is no window.
    if (hMain != NULL)
        ::PostMessage(hMain, message, 0, 0);
}

void CWBFrame::OnMaximize()
{
    if (m_bOperate)
        PostToMain(WM_WB_TOGGLE_VIEW);
}

void CWBFrame::OnCloseBoard()
{
    if (m_bOperate)
        CloseActiveDoc();
}

int CWBFrame::PromptResult(LPCSTR lpszTitleKey, LPCSTR lpszMessageKey, int nStyle, CWnd* pOwner)
{
    // The title and message are looked up by their keys. The result is DoModal's answer, such as
    // IDOK.
    CPromptDlg dlg(GetLangString(lpszTitleKey), GetLangString(lpszMessageKey), 0, nStyle, pOwner, "");
    return (int)dlg.DoModal();
}

void CWBFrame::Prompt(LPCSTR lpszTitleKey, LPCSTR lpszMessageKey, int nStyle, CWnd* pOwner)
{
    PromptResult(lpszTitleKey, lpszMessageKey, nStyle, pOwner);
}

// ---- Utilities

int CWBFrame::ClearDirectory(LPCSTR lpszPath)
{
    // Paths of three characters or fewer, such as a drive root like "C:\", return 0 and nothing is
    // deleted. Every other outcome returns 1, including failed deletions.
    if (lpszPath == NULL || strlen(lpszPath) <= 3)
        return 0;
    CString strDir = lpszPath;
    if (strDir[strDir.GetLength() - 1] != '\\')
        strDir += "\\";
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(strDir + "*.*", &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return 1;
    BOOL bDirsOk = TRUE;
    do
    {
        // Skips every entry whose name starts with a dot, which includes "." and "..".
        if (fd.cFileName[0] == '.')
            continue;
        CString strPath = strDir + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            // Once a folder could not be removed, no further folder is entered.
            if (bDirsOk)
                bDirsOk = ClearDirectory(strPath) && ::RemoveDirectoryA(strPath);
        }
        else
        {
            ::SetFileAttributesA(strPath, FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileA(strPath);
        }
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
    return 1;
}

void CWBFrame::Teardown()
{
    // The timer is stopped first so no run is taken mid-teardown. Then the converter is killed,
    // the views closed before their holder is destroyed, the tabs removed, and the temporary
    // folder emptied.
    if (m_hWnd != NULL)
        KillTimer(TIMER_RECORDS);
    TerminateConverter();
    if (m_pHolder != NULL)
    {
        m_pHolder->CloseAll();
        if (m_pHolder->GetSafeHwnd() != NULL)
            m_pHolder->DestroyWindow(); // the holder deletes itself
        m_pHolder = NULL;
    }
    if (m_tabBar.GetSafeHwnd() != NULL)
        m_tabBar.RemoveAllTabs();
    ClearDirectory(g_strWBTempDir);
}

void CWBFrame::RefreshSkin()
{
    m_toolBar.ReloadSkin();
    m_palette.ReloadSkin();
    m_tabBar.RefreshSkin();
    if (m_pHolder != NULL)
        m_pHolder->RefreshSkin();
    if (m_pConvert != NULL)
        m_pConvert->ReloadSkin();
    // The frame repaints its own bottom line only when its window exists.
    if (m_hWnd != NULL)
        Invalidate();
}

void CWBFrame::RefreshTexts()
{
    if (m_pConvert != NULL)
        m_pConvert->RefreshTexts();
    m_toolBar.RefreshZoomTexts();
}

BOOL CWBFrame::IsConverterRunning()
{
    // Running means the handle is set and not yet signalled. The zero timeout never blocks.
    return m_hConverter != NULL && ::WaitForSingleObject(m_hConverter, 0) == WAIT_TIMEOUT;
}

void CWBFrame::TerminateConverter()
{
    if (m_hConverter == NULL)
        return;
    ::TerminateProcess(m_hConverter, 0);
    ::CloseHandle(m_hConverter);
    // The handle is cleared, so calling this again (from Teardown and then the destructor) does
    // nothing.
    m_hConverter = NULL;
}
