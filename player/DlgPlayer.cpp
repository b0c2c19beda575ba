// CDlgPlayer: the main window, its reader control, records from the play thread and full screen.
#include "DlgPlayer.h"

#include <string.h>

#include "LangText.h"
#include "PlayerHooks.h"
#include "PlayerMessages.h"
#include "PlayerSettings.h"
#include "PromptDlg.h"
#include "SkinConfig.h"

namespace
{
// Asks Windows for the path of the running program's executable and hands it to AppDirFromPath;
// OnInitDialog loads the reader from the result.
CString ProgramDir()
{
    char szPath[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    // When the path fills the buffer, GetModuleFileNameA returns MAX_PATH and may leave no
    // terminator, so the index is capped at MAX_PATH, which the MAX_PATH + 1 buffer can still
    // hold.
    szPath[n < MAX_PATH ? n : MAX_PATH] = '\0';
    return AppDirFromPath(szPath);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgPlayer, CDialog)
    ON_MESSAGE(WM_PLAYER_END, OnPlayerEnd)
    ON_MESSAGE(WM_PLAYER_HOOK_KEY, OnHookKey)
    ON_MESSAGE(WM_PLAYER_HOOK_MOUSE, OnHookMouse)
    ON_MESSAGE(WM_PLAYER_OPEN_FAILED, OnOpenFailed)
    ON_MESSAGE(WM_PLAYER_TOGGLE_FULLSCREEN, OnToggleFullScreen)
    ON_WM_TIMER()
    ON_WM_DROPFILES()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_SYSCOMMAND()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CDlgPlayer::CDlgPlayer(LPCSTR lpszFile, CWnd* pParent)
    : CDialog(IDD, pParent), m_pFullScreenBar(NULL), m_hIcon(NULL), m_hReader(NULL), m_nState(STATE_STOPPED),
      m_bFullScreen(FALSE), m_dwDuration(0), m_dwPosition(0), m_bChildrenCreated(FALSE),
      m_wndControlBar(this), m_strFile(lpszFile != NULL ? lpszFile : ""),
      m_nBottomBarHeight(BOTTOM_BAR_HEIGHT), m_nOpenSerial(0), m_bTornDown(FALSE)
{
    // The saved rectangle stays zero until SetFullScreen(TRUE) stores the window's place, which
    // leaving full screen moves back to.
    memset(&m_rcSaved, 0, sizeof(m_rcSaved));
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_PLAYER_ICON));
}

CDlgPlayer::~CDlgPlayer()
{
    // TearDown sets m_bTornDown, so when OnDestroy has already run it, this call does nothing.
    TearDown();
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CDlgPlayer::CreateModeless()
{
    return Create(IDD, NULL);
}

BOOL CDlgPlayer::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    ModifyStyle(0, WS_SYSMENU);
    m_reader.Load(ProgramDir());

    m_wndReplayPanel.CreatePanel(this);
    m_wndControlBar.CreateBar(this);
    // Set only after both children exist, because LayoutChildren and OnSizing return early until
    // then, and size messages can arrive while the children are being created.
    m_bChildrenCreated = TRUE;
    DragAcceptFiles(TRUE);
    m_wndControlBar.DragAcceptFiles(TRUE);

    RECT rcWork = {0, 0, 800, 600};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    // The window fills the work area; if SystemParametersInfoA fails, rcWork keeps its 800 by 600
    // default.
    MoveWindow(0, 0, rcWork.right - rcWork.left, rcWork.bottom - rcWork.top);
    LayoutChildren();

    // The hooks report to this window with these message ids; TearDown removes them with NULL, 0,
    // 0.
    CallPlayerHook(SNAREWELL_ORD_MOUSE, m_hWnd, 1, WM_PLAYER_HOOK_MOUSE);
    CallPlayerHook(SNAREWELL_ORD_KEYBOARD, m_hWnd, 1, WM_PLAYER_HOOK_KEY);
    SetWindowText(GetLangString("IDS_PLAYER_TITLE"));
    // OnTimer posts the current position to the control bar once a second.
    SetTimer(PLAYER_TIMER_POSITION, 1000, NULL);

    m_pFullScreenBar = new CDlgPlayerFullScreenBar(this);
    m_pFullScreenBar->CreateBar();

    // Goes through the bar rather than OpenFile, so the bar's time texts are repainted as well.
    if (!m_strFile.IsEmpty())
        m_wndControlBar.OpenFileFromBar(m_strFile);
    return TRUE;
}

BOOL CDlgPlayer::PreTranslateMessage(MSG* pMsg)
{
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgPlayer::LayoutChildren()
{
    if (!m_bChildrenCreated)
        return;
    CRect rc;
    GetClientRect(&rc);
    m_nBottomBarHeight = m_bFullScreen ? 0 : BOTTOM_BAR_HEIGHT;
    m_wndControlBar.MoveWindow(0, rc.Height() - m_nBottomBarHeight, rc.Width(), m_nBottomBarHeight);
    m_wndReplayPanel.MoveWindow(0, 0, rc.Width(), rc.Height() - m_nBottomBarHeight);
    // The replay panel is visible only while something is playing or paused.
    m_wndReplayPanel.ShowWindow(m_nState.load() == STATE_STOPPED ? SW_HIDE : SW_SHOW);
}

void CDlgPlayer::OpenFile(LPCSTR lpszPath)
{
    // Stopping first pauses the play thread and destroys the engines before the old handle is
    // closed; CloseReader leaves m_hReader NULL, so a failed open below finds no handle.
    Stop();
    CloseReader();
    if (lpszPath == NULL || *lpszPath == 0)
        return;
    // Every record and end report of the reader just closed has been delivered: later ones belong to this open.
    m_nOpenSerial++;
    m_strFailedPath.Empty();
    // A path longer than MAX_PATH_CHARS (259) is never passed to the reader; m_hReader stays NULL
    // and the failure prompt is posted instead.
    if (strlen(lpszPath) <= MAX_PATH_CHARS)
    {
        char szPath[MAX_PATH_CHARS + 1];
        strcpy(szPath, lpszPath);
        m_hReader = m_reader.Open(szPath, ReaderDataCallback, this);
    }
    if (m_hReader != NULL)
    {
        int nMs = 0;
        // If the reader cannot report a duration, m_dwDuration keeps 0, the value Stop or the
        // constructor left.
        if (m_reader.GetPlayDuration(m_hReader, &nMs))
            m_dwDuration = (DWORD)nMs;
    }
    else
    {
        // Saying so keeps a failed open from looking like a hang; the prompt waits for the UI thread's turn.
        m_strFailedPath = lpszPath;
        PostMessage(WM_PLAYER_OPEN_FAILED, 0, 0);
    }
    // Runs on failure too, so a failed open leaves the seek range at 0..0.
    m_wndControlBar.SetupSeekRange(m_dwDuration);
    Play();
}

void CDlgPlayer::Play()
{
    if (m_hReader == NULL)
        return;
    if (m_nState.load() == STATE_STOPPED)
    {
        // State becomes STATE_PLAYING only after the engines and layout version are ready, because
        // OnReaderData drops every record until then. Worked case: a description with
        // layoutVersion 7 or 0, or no readable description, gives version 1.
        m_wndReplayPanel.CreateEngines(0);
        // The panel knows the layout version before the first record reaches it; a version no handler knows
        // is detected from the records like an unreadable description.
        RecFileDesc desc;
        memset(&desc, 0, sizeof(desc));
        int nVersion = 1;
        if (m_reader.GetFileDesc(m_hReader, &desc) && desc.layoutVersion >= 1 && desc.layoutVersion <= 6)
            nVersion = (int)desc.layoutVersion;
        m_wndReplayPanel.SetLayoutVersion(nVersion);
        m_nState = STATE_PLAYING;
        m_reader.Play(m_hReader);
        m_wndReplayPanel.ShowWindow(SW_SHOW);
        return;
    }
    // From STATE_PAUSED only the reader is resumed; the engines and layout version from the first
    // start are kept.
    m_nState = STATE_PLAYING;
    m_reader.Play(m_hReader);
}

void CDlgPlayer::Pause(BOOL bRecreateScreen)
{
    // Only a playing reader is paused; calls while paused or stopped do nothing.
    if (m_hReader == NULL || m_nState.load() != STATE_PLAYING)
        return;
    // The state changes before the reader's Pause call, so any record that arrives while the pause
    // takes effect is dropped by OnReaderData.
    m_nState = STATE_PAUSED;
    m_wndReplayPanel.SetHalting(TRUE);
    m_reader.Pause(m_hReader);
    m_wndReplayPanel.SetHalting(FALSE);
    if (bRecreateScreen)
        m_wndReplayPanel.RecreateScreenPlayer();
}

void CDlgPlayer::Stop()
{
    if (m_hReader == NULL)
        return;
    if (m_nState.load() != STATE_STOPPED)
    {
        // As in Pause, the state is set first so that late records are dropped; the engines are
        // destroyed only after the reader's Pause has returned.
        m_nState = STATE_STOPPED;
        m_wndReplayPanel.SetHalting(TRUE);
        m_reader.Pause(m_hReader);
        m_wndReplayPanel.SetHalting(FALSE);
        if (m_wndReplayPanel.m_hWnd != NULL)
            m_wndReplayPanel.ShowWindow(SW_HIDE);
        m_wndReplayPanel.DestroyEngines();
    }
    // Both are reset whenever a reader is open, even when it was already stopped.
    m_dwDuration = 0;
    m_dwPosition = 0;
}

void CDlgPlayer::Seek(int nMs)
{
    if (m_hReader == NULL)
        return;
    // If the seek fails or nMs is negative, m_dwPosition keeps its old value.
    m_wndReplayPanel.SetHalting(TRUE);
    // The play thread is paused after the seek: until a record of the new place comes, the position is the
    // seek's place, so a position tick meanwhile does not move the thumb back to where playing was.
    if (m_reader.Seek(m_hReader, nMs) && nMs >= 0)
        m_dwPosition = (DWORD)nMs;
    m_wndReplayPanel.SetHalting(FALSE);
    // Chat lines from the old place are removed, because they no longer match the new place.
    m_wndReplayPanel.ClearChat();
}

void CDlgPlayer::CloseReader()
{
    if (m_hReader == NULL)
        return;
    // m_hReader is cleared, so a second call, for example from TearDown after OpenFile, returns at
    // once.
    m_reader.Close(m_hReader);
    m_hReader = NULL;
}

int __cdecl CDlgPlayer::ReaderDataCallback(void* pUser, unsigned int nStreamID, DWORD dwFlags,
                                           const void* pPayload, int nLength, DWORD dwTime)
{
    // The reader always gets 1, whatever OnReaderData did with the record.
    static_cast<CDlgPlayer*>(pUser)->OnReaderData(nStreamID, dwFlags, pPayload, nLength, dwTime);
    return 1;
}

void CDlgPlayer::OnReaderData(unsigned int nStreamID, DWORD dwFlags, const void* pPayload, int nLength,
                              DWORD dwTime)
{
    // The play thread never waits for the UI thread, which may be waiting for it in a pause or seek.
    if ((nStreamID & 0xFFFF) == 0)
    {
        ::PostMessage(m_hWnd, WM_PLAYER_END, (WPARAM)m_nOpenSerial.load(), 0);
        return;
    }
    // Records that arrive while paused or stopped are dropped and do not move the position.
    if (m_nState.load() != STATE_PLAYING)
        return;
    m_wndReplayPanel.Dispatch(nStreamID, dwFlags, pPayload, nLength);
    // Written on the play thread and read by OnTimer on the UI thread, so m_dwPosition is atomic.
    m_dwPosition = dwTime;
}

LRESULT CDlgPlayer::OnPlayerEnd(WPARAM wParam, LPARAM)
{
    // The end of a recording closed since is no reason to stop the one open now.
    if ((LONG)wParam == m_nOpenSerial.load())
        Stop();
    return 0;
}

LRESULT CDlgPlayer::OnHookKey(WPARAM wParam, LPARAM lParam)
{
    // Escape, as reported through the keyboard hook, leaves full screen only when the window is in
    // full screen and not minimised.
    if (wParam == SNAREWELL_KEY_EVENT && lParam == VK_ESCAPE && m_bFullScreen && !IsIconic())
        SetFullScreen(FALSE);
    return 0;
}

LRESULT CDlgPlayer::OnHookMouse(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CDlgPlayer::OnToggleFullScreen(WPARAM, LPARAM)
{
    SetFullScreen(!m_bFullScreen);
    return 0;
}

LRESULT CDlgPlayer::OnOpenFailed(WPARAM, LPARAM)
{
    // An empty path means an open that worked has cleared it before this posted message arrived,
    // so there is nothing to report.
    if (m_strFailedPath.IsEmpty())
        return 0;
    CString strPath = m_strFailedPath;
    CPromptDlg dlg(GetLangString("IDS_SYSPOR"), GetLangString("IDS_PLAYER_OPEN_FAILED") + "\n" + strPath, 0,
                   PROMPT_OK, this, CString());
    dlg.DoModal();
    return 0;
}

void CDlgPlayer::SetFullScreen(BOOL bOn)
{
    // Any nonzero value becomes TRUE, so that the comparison below treats, for example, 5 and TRUE
    // as the same state.
    bOn = bOn ? TRUE : FALSE;
    if (bOn != m_bFullScreen)
    {
        m_bFullScreen = bOn;
        if (bOn)
        {
            // The normal window rectangle is saved before the window is stretched over the whole
            // screen.
            GetWindowRect(&m_rcSaved);
            MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            if (m_pFullScreenBar != NULL)
                m_pFullScreenBar->StartShowCycle();
        }
        else
        {
            if (m_pFullScreenBar != NULL)
                m_pFullScreenBar->HideBar();
            MoveWindow(&m_rcSaved);
        }
        // In full screen LayoutChildren gives the control bar zero height, and the panel takes the
        // whole client area.
        LayoutChildren();
    }
    // The tip follows the state just set.
    m_wndControlBar.UpdateFullScreenTip();
}

void CDlgPlayer::ToggleMute()
{
    m_wndReplayPanel.SetAudioMuted(!m_wndReplayPanel.IsAudioMuted());
}

BOOL CDlgPlayer::IsMuted() const
{
    return m_wndReplayPanel.IsAudioMuted();
}

void CDlgPlayer::OnTimer(UINT_PTR nIDEvent)
{
    // The position is posted, not sent, so the bar handles it in its own turn.
    if (nIDEvent == PLAYER_TIMER_POSITION && m_wndControlBar.m_hWnd != NULL)
        m_wndControlBar.PostMessage(WM_PLAYER_POSITION, (WPARAM)m_dwPosition.load(), 0);
    CDialog::OnTimer(nIDEvent);
}

void CDlgPlayer::OnDropFiles(HDROP hDropInfo)
{
    // The bar opens the first dropped file and calls DragFinish; without the bar, the drop handle
    // is released here.
    if (m_wndControlBar.m_hWnd != NULL)
        m_wndControlBar.SendMessage(WM_DROPFILES, (WPARAM)hDropInfo, 0);
    else
        DragFinish(hDropInfo);
}

void CDlgPlayer::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutChildren();
    Invalidate();
    UpdateWindow();
}

void CDlgPlayer::OnSizing(UINT fwSide, LPRECT pRect)
{
    CDialog::OnSizing(fwSide, pRect);
    // Resizing is clamped only once the children exist.
    if (!m_bChildrenCreated)
        return;
    CRect rcCurrent;
    GetWindowRect(&rcCurrent);
    ClampPlayerSizing(pRect, rcCurrent, m_bFullScreen);
}

void CDlgPlayer::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of nID are masked off, as system commands require, before the media views
    // are hidden on minimise and shown again on restore.
    CDialog::OnSysCommand(nID, lParam);
    if ((nID & 0xFFF0) == SC_MINIMIZE)
        m_wndReplayPanel.ShowMediaViews(FALSE);
    else if ((nID & 0xFFF0) == SC_RESTORE)
        m_wndReplayPanel.ShowMediaViews(TRUE);
}

void CDlgPlayer::OnClose()
{
    // Closing destroys the modeless window directly; OnOK and OnCancel do nothing.
    DestroyWindow();
}

// Runs once, from whichever of OnDestroy or the destructor comes first.
void CDlgPlayer::TearDown()
{
    if (m_bTornDown)
        return;
    m_bTornDown = TRUE;
    // The reader's threads end before any window they report to goes away.
    Stop();
    CloseReader();
    if (m_wndReplayPanel.m_hWnd != NULL)
        m_wndReplayPanel.DestroyWindow();
    if (m_wndControlBar.m_hWnd != NULL)
        m_wndControlBar.DestroyWindow();
    // The hooks are installed in OnInitDialog after the children exist, so they are removed only
    // when m_bChildrenCreated is set.
    if (m_bChildrenCreated)
    {
        CallPlayerHook(SNAREWELL_ORD_MOUSE, NULL, 0, 0);
        CallPlayerHook(SNAREWELL_ORD_KEYBOARD, NULL, 0, 0);
    }
    if (m_pFullScreenBar != NULL)
    {
        if (m_pFullScreenBar->m_hWnd != NULL)
            m_pFullScreenBar->DestroyWindow();
        // The full-screen bar was created with new in OnInitDialog and is owned here.
        delete m_pFullScreenBar;
        m_pFullScreenBar = NULL;
    }
}

void CDlgPlayer::OnDestroy()
{
    TearDown();
    CDialog::OnDestroy();
}

BOOL CDlgPlayer::OnEraseBkgnd(CDC* pDC)
{
    PaintBackground(pDC);
    return TRUE;
}

// Paints the area above the control bar (the whole client area in full screen) into a memory
// bitmap: a flat fill, then the skin picture centred, copied to the screen in one blit. Worked
// case: a 1000 by 600 client area with a 58-pixel bar gives 1000 by 542; a 400 by 300 picture then
// starts at x 300, y 121.
void CDlgPlayer::PaintBackground(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (!m_bFullScreen)
        rc.bottom -= m_nBottomBarHeight;
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return;
    HDC hDC = pDC->GetSafeHdc();
    HDC hMem = CreateCompatibleDC(hDC);
    HBITMAP hCanvas = CreateCompatibleBitmap(hDC, rc.Width(), rc.Height());
    HGDIOBJ hOldCanvas = SelectObject(hMem, hCanvas);
    HBRUSH hFill = CreateSolidBrush(RGB(233, 238, 241));
    RECT rcFill = {0, 0, rc.Width(), rc.Height()};
    FillRect(hMem, &rcFill, hFill);
    DeleteObject(hFill);

    // The picture is loaded from its file on every erase and deleted afterwards; if it fails to
    // load, only the fill is drawn.
    HBITMAP hPicture = (HBITMAP)LoadImageA(NULL, PlayerBackgroundFile(g_playerValues.nSkinIndex), IMAGE_BITMAP, 0,
                                           0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    BITMAP bm;
    if (hPicture != NULL && GetObject(hPicture, sizeof(bm), &bm))
    {
        int x = (rc.Width() - bm.bmWidth) / 2;
        int y = (rc.Height() - bm.bmHeight) / 2;
        HBRUSH hPattern = CreatePatternBrush(hPicture);
        // The brush origin is moved to the picture's corner, so the pattern starts at the
        // picture's top-left pixel and is not tiled from the DC's origin.
        SetBrushOrgEx(hMem, x, y, NULL);
        HGDIOBJ hOldBrush = SelectObject(hMem, hPattern);
        HGDIOBJ hOldPen = SelectObject(hMem, GetStockObject(NULL_PEN));
        // Without an outline the rectangle fills one pixel less on the right and at the bottom.
        Rectangle(hMem, x, y, x + bm.bmWidth + 1, y + bm.bmHeight + 1);
        SelectObject(hMem, hOldPen);
        SelectObject(hMem, hOldBrush);
        DeleteObject(hPattern);
    }
    if (hPicture != NULL)
        DeleteObject(hPicture);
    BitBlt(hDC, rc.left, rc.top, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
    SelectObject(hMem, hOldCanvas);
    DeleteObject(hCanvas);
    DeleteDC(hMem);
}

void CDlgPlayer::OnPaint()
{
    CPaintDC dc(this);
    // Drawing happens here only while the window is minimised, and the icon is centred; otherwise
    // OnEraseBkgnd draws the background.
    if (!IsIconic())
        return;
    CRect rc;
    GetClientRect(&rc);
    int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    dc.DrawIcon((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
}

HCURSOR CDlgPlayer::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}
