// Vdlgbase: the video window: shows one media id through the media engine, with its menu, snapshots,
// local recording, camera bar, zoom and drag.
#include "Vdlgbase.h"

#include "LangText.h"
#include "PromptDlg.h"
#include "SafeFileName.h"
#include "ScopedGuards.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "VideoCameraBar.h"
#include "VideoFit.h"
#include "VideoRecorder.h"
#include "VideoWindowHost.h"

namespace
{
const int kOverlayX = 6, kOverlayY = 4; // the engine's overlay values, passed on unchanged
const int kMaxSnapshots = 10000;

// True only when the path exists and is a directory; a plain file with that name counts as absent,
// so StartLocalRecord then tries CreateDirectoryA on it.
BOOL DirectoryExists(const CString& strPath)
{
    DWORD dw = GetFileAttributesA(strPath);
    return dw != INVALID_FILE_ATTRIBUTES && (dw & FILE_ATTRIBUTE_DIRECTORY);
}

// Any attributes mean something is there, file or directory, so TakeSnapshot passes over the name
// either way.
BOOL FileExists(const CString& strPath)
{
    return GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}

// Removes every trailing backslash, so callers can append exactly one: "C:\rec\\" becomes
// "C:\rec". A string of only backslashes becomes empty.
void TrimTrailingBackslashes(CString& str)
{
    while (!str.IsEmpty() && str[str.GetLength() - 1] == '\\')
        str = str.Left(str.GetLength() - 1);
}
} // namespace

// WM_VIDEO_RECEIVED is the notice message StartRender hands to the engine. WM_CLOSE_CAMERA_BAR,
// when posted to this window, also passes PreTranslateMessage first.
BEGIN_MESSAGE_MAP(Vdlgbase, CDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(WM_VIDEO_RECEIVED, OnVideoReceived)
ON_MESSAGE(WM_CLOSE_CAMERA_BAR, OnCloseCameraBar)
END_MESSAGE_MAP()

Vdlgbase::Vdlgbase(CWnd* pParent, IVideoWindowHost* pHost)
    : CDialog(IDD, pParent), m_pHost(pHost), m_wMediaID(0), m_nIndex(0), m_nStreamHandle(0),
      m_pRenderer(NULL), m_pCameraBar(NULL), m_pRecorder(NULL), m_strTitle("Test"), m_nOverlayX(kOverlayX),
      m_nOverlayY(kOverlayY), m_bShowName(TRUE), m_bZoomed(FALSE), m_bPictureArrived(FALSE),
      m_bBigEnough(TRUE), m_bLocalRecording(FALSE), m_hBackground(NULL), m_nFitMode(VIDEO_FIT_FILL)
{
    // m_cs guards the media id, renderer, stream handle, title, fit mode and camera bar. A
    // critical section may be entered again by the thread that holds it, and the nested calls
    // below rely on that: SetMediaId calls StopLocalRecord and CloseCameraBar, and CloseCameraBar
    // calls LayoutVideo.
    InitializeCriticalSection(&m_cs);
}

Vdlgbase::~Vdlgbase()
{
    // The window is destroyed first, so OnDestroy stops any recording and clears the renderer
    // while the bar and recorder still exist; only then are they deleted.
    if (::IsWindow(m_hWnd))
        DestroyWindow();
    delete m_pCameraBar;
    delete m_pRecorder;
    // The bitmap was loaded from file by LoadBackground and is owned here.
    if (m_hBackground)
        DeleteObject(m_hBackground);
    DeleteCriticalSection(&m_cs);
}

BOOL Vdlgbase::CreateVideoWindow(CWnd* pParent)
{
    // With no parent given, the one passed to the constructor is used.
    if (!Create(IDD, pParent ? pParent : m_pParentWnd))
        return FALSE;
    // Its child id is the template id, as the main dialog's other panels carry theirs.
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, IDD);
    return TRUE;
}

BOOL Vdlgbase::OnInitDialog()
{
    CDialog::OnInitDialog();
    // If the skin file is missing, m_hBackground stays NULL, and OnEraseBkgnd then fills with the
    // background colour only.
    LoadBackground();
    return TRUE;
}

void Vdlgbase::LoadBackground()
{
    CString strPath;
    // The app directory is followed directly by skins\skinsN\, so GetAppDir's result must end in a
    // backslash. For example, skin index 2 reads skins\skins2\VedioBack.bmp.
    strPath.Format("%sskins\\skins%d\\VedioBack.bmp", (LPCSTR)GetAppDir(), g_nSkinIndex);
    m_hBackground = (HBITMAP)LoadImageA(NULL, strPath, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
}

// Picks up the current g_nSkinIndex. The old bitmap is freed before loading, and the repaint
// happens only if the window exists, since this may run before creation.
void Vdlgbase::ReloadSkin()
{
    if (m_hBackground)
        DeleteObject(m_hBackground);
    m_hBackground = NULL;
    LoadBackground();
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

// --- Media id, renderer, title ----------------------------------------------------------------------------

WORD Vdlgbase::GetMediaId() const
{
    CScopedLock lock(m_cs);
    return m_wMediaID;
}

// Zero detaches the window: recording stops, the picture and stream are forgotten, the fit mode
// goes back to fill and the camera bar closes. Every id clears the renderer, so video shows again
// only after AttachRenderer or StartRender.
void Vdlgbase::SetMediaId(WORD wMediaID)
{
    CScopedLock lock(m_cs);
    m_wMediaID = wMediaID;
    if (wMediaID == 0)
    {
        // The local recording stops first: it takes the recorder back from the renderer, which is still known.
        if (m_bLocalRecording)
            StopLocalRecord();
        m_pRenderer = NULL;
        m_bPictureArrived = FALSE;
        m_nStreamHandle = 0;
        m_nFitMode = VIDEO_FIT_FILL;
        CloseCameraBar();
    }
    m_pRenderer = NULL; // the caller attaches the new one
    // An open bar follows the new id, zero included.
    if (m_pCameraBar)
        m_pCameraBar->SetTarget(wMediaID, this);
    // The repaint brings back the skin background, because OnEraseBkgnd draws it whenever no
    // renderer is set.
    if (::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void Vdlgbase::SetStreamHandle(int nHandle)
{
    CScopedLock lock(m_cs);
    m_nStreamHandle = nHandle;
}

int Vdlgbase::GetStreamHandle() const
{
    CScopedLock lock(m_cs);
    return m_nStreamHandle;
}

int Vdlgbase::StartRender(ISonoveilMedia* pMedia)
{
    CScopedLock lock(m_cs);
    // Returns 0 and does nothing when there is no engine, id or stream, or once a picture has
    // arrived; m_bPictureArrived is cleared only by SetMediaId(0). Otherwise it returns 1, even
    // when no renderer comes back.
    if (!pMedia || !m_wMediaID || !m_nStreamHandle || m_bPictureArrived)
        return 0;
    m_pRenderer = NULL;
    // Any earlier render of this id is stopped before a new one starts into this window.
    pMedia->StopRender(m_wMediaID);
    // This window is both the drawing target and the receiver of WM_VIDEO_RECEIVED, whose handler
    // sets m_bPictureArrived.
    pMedia->StartRender(m_wMediaID, m_nStreamHandle, m_hWnd, m_hWnd, WM_VIDEO_RECEIVED);
    m_pRenderer = pMedia->GetRenderer(m_wMediaID);
    if (m_pRenderer)
    {
        LayoutVideo();
        // The engine made a new renderer: it starts without the name the old one carried.
        if (!m_strTitle.IsEmpty())
            m_pRenderer->SetOverlayText(m_strTitle, m_nOverlayX, m_nOverlayY, m_bShowName);
    }
    return 1;
}

void Vdlgbase::AttachRenderer(ISonoveilRenderer* pRenderer)
{
    CScopedLock lock(m_cs);
    // Ignored while no media id is set. Otherwise the renderer is laid out straight away into the
    // current video rectangle.
    if (!m_wMediaID || !pRenderer)
        return;
    m_pRenderer = pRenderer;
    LayoutVideo();
}

ISonoveilRenderer* Vdlgbase::GetRenderer()
{
    CScopedLock lock(m_cs);
    return m_pRenderer;
}

void Vdlgbase::OnRecVideoDataMsg(const char* pszText)
{
    CScopedLock lock(m_cs);
    // NULL clears the title. Any other text is stored even while the name is hidden, so
    // OnToggleDisplayName and StartRender can show it later.
    if (!pszText)
    {
        m_strTitle.Empty();
        return;
    }
    m_strTitle.Format("%s", pszText);
    TraceLog("Vdlgbase::OnRecVideoDataMsg 1\r\n");
    if (m_bShowName && m_pRenderer)
        m_pRenderer->SetOverlayText(m_strTitle, m_nOverlayX, m_nOverlayY, m_bShowName);
    TraceLog("Vdlgbase::OnRecVideoDataMsg 2\r\n");
}

void Vdlgbase::GetTitle(char* pszBuffer, int nSize) const
{
    if (!pszBuffer || nSize <= 0)
        return;
    CScopedLock lock(m_cs);
    // lstrcpynA copies at most nSize - 1 characters and always terminates; for example, nSize 4
    // with the title "abcde" gives "abc".
    lstrcpynA(pszBuffer, m_strTitle, nSize);
}

CString Vdlgbase::GetTitle() const
{
    CScopedLock lock(m_cs);
    return m_strTitle;
}

// --- Layout and fit modes ---------------------------------------------------------------------------------

RECT Vdlgbase::GetVideoRect()
{
    CScopedLock lock(m_cs);
    RECT rcClient = {0, 0, 0, 0};
    if (::IsWindow(m_hWnd))
        ::GetClientRect(m_hWnd, &rcClient);
    HWND hBar = m_pCameraBar ? m_pCameraBar->GetBarWindow() : NULL;
    // The rectangle depends on the client area, the zoom flag, whether a bar takes room, and the
    // fit mode. Without a window the client area is empty.
    return CVideoFit::VideoRect(rcClient, m_bZoomed, hBar != NULL, m_nFitMode);
}

// bMoveBar FALSE, as ApplyFitMode passes, leaves the bar in place and keeps the last m_bBigEnough,
// because only the fit mode changed.
void Vdlgbase::LayoutVideo(BOOL bMoveBar)
{
    CScopedLock lock(m_cs);
    if (!::IsWindow(m_hWnd))
        return;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    HWND hBar = m_pCameraBar ? m_pCameraBar->GetBarWindow() : NULL;
    RECT rcBar = {0, 0, 0, 0};
    // VideoRect also fills rcBar with the room it gives the camera bar.
    RECT rc = CVideoFit::VideoRect(rcClient, m_bZoomed, hBar != NULL, m_nFitMode, &rcBar);
    if (hBar && bMoveBar)
        ::MoveWindow(hBar, rcBar.left, rcBar.top, rcBar.right - rcBar.left, rcBar.bottom - rcBar.top, TRUE);
    if (m_pRenderer)
        m_pRenderer->MoveTo(&rc);
    if (bMoveBar)
        m_bBigEnough = CVideoFit::IsBigEnough(rc);
}

void Vdlgbase::SetFitMode(int nFitMode)
{
    {
        CScopedLock lock(m_cs);
        m_nFitMode = nFitMode;
    }
    ApplyFitMode();
}

void Vdlgbase::ApplyFitMode()
{
    LayoutVideo(FALSE);
    // A full repaint is needed because the frame or black fill drawn by OnEraseBkgnd depends on
    // the fit mode.
    if (::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, NULL, TRUE);
}

BOOL Vdlgbase::IsBigEnough()
{
    CScopedLock lock(m_cs);
    return m_bBigEnough;
}

void Vdlgbase::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Uses LayoutVideo's default argument, so the bar moves with the new size and m_bBigEnough is
    // measured again.
    LayoutVideo();
}

// --- Painting ---------------------------------------------------------------------------------------------

BOOL Vdlgbase::OnEraseBkgnd(CDC* pDC)
{
    HDC hDC = pDC->GetSafeHdc();
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // There are three states. With no renderer, the skin bitmap is drawn on the background colour.
    // With a renderer but no first picture, the waiting text is drawn on black. With a picture,
    // the area is left to the renderer. The id and renderer are copied under the lock so the GDI
    // work runs outside it.
    WORD wMediaID;
    ISonoveilRenderer* pRenderer;
    {
        CScopedLock lock(m_cs);
        wMediaID = m_wMediaID;
        pRenderer = m_pRenderer;
    }
    if (!pRenderer)
    {
        HBRUSH hBrush = CreateSolidBrush(g_crBackCol);
        FillRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
        BITMAP bm;
        if (m_hBackground && GetObject(m_hBackground, sizeof(bm), &bm))
        {
            HDC hMem = CreateCompatibleDC(hDC);
            HGDIOBJ hOld = SelectObject(hMem, m_hBackground);
            // Centred: a 320x240 client area and a 100x50 bitmap give the top-left corner (110,
            // 95).
            BitBlt(hDC, rc.right / 2 - bm.bmWidth / 2, rc.bottom / 2 - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight,
                   hMem, 0, 0, SRCCOPY);
            SelectObject(hMem, hOld);
            DeleteDC(hMem);
        }
    }
    else if (!m_bPictureArrived)
    {
        FillRect(hDC, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
        CString strText = GetLangString("IDS_RECEIVEVIDEO");
        HGDIOBJ hOldFont = SelectObject(hDC, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(hDC, RGB(255, 255, 255));
        SetBkMode(hDC, TRANSPARENT);
        RECT rcText = rc;
        // DT_CALCRECT only measures the wrapped text height. The text is then centred vertically:
        // a client bottom of 240 and a height of 26 put its top at 107.
        int nHeight = DrawTextA(hDC, strText, -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
        rcText.left = rc.left;
        rcText.right = rc.right;
        rcText.top = (rc.bottom - nHeight) / 2;
        rcText.bottom = rcText.top + nHeight;
        DrawTextA(hDC, strText, -1, &rcText, DT_CENTER | DT_WORDBREAK);
        SelectObject(hDC, hOldFont);
    }
    {
        CScopedLock lock(m_cs);
        // Checked again under the lock, since the id or renderer may have changed after the copy
        // above.
        if (m_wMediaID && m_pRenderer)
            m_pRenderer->Repaint();
    }
    // In fill mode, or with no media, only a one-pixel frame in the line colour is drawn.
    // Otherwise everything inside a one-pixel edge is filled black.
    if (m_nFitMode == VIDEO_FIT_FILL || !wMediaID)
    {
        HBRUSH hBrush = CreateSolidBrush(g_crLineCol);
        FrameRect(hDC, &rc, hBrush);
        DeleteObject(hBrush);
    }
    else
    {
        RECT rcInner = rc;
        InflateRect(&rcInner, -1, -1);
        FillRect(hDC, &rcInner, (HBRUSH)GetStockObject(BLACK_BRUSH));
    }
    // TRUE reports the background as erased, so the default erase does not run.
    return TRUE;
}

void Vdlgbase::OnTimer(UINT_PTR nIDEvent)
{
    // StartLocalRecord starts this timer at 10 ms, so the mark is drawn again on each tick while
    // recording.
    if (nIDEvent == VIDEO_TIMER_RECMARK)
        DrawRecordMark();
    else
        CDialog::OnTimer(nIDEvent);
}

void Vdlgbase::DrawRecordMark()
{
    // Drawn over the renderer's picture: a DC that does not leave out the child windows.
    HDC hDC = ::GetDCEx(m_hWnd, NULL, DCX_CACHE);
    if (!hDC)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HBRUSH hBrush = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ hOldBrush = SelectObject(hDC, hBrush);
    HGDIOBJ hOldPen = SelectObject(hDC, GetStockObject(NULL_PEN));
    // A 15-pixel red dot 5 pixels from the top-right corner; a client width of 320 gives x 300 to
    // 315 and y 5 to 20. StopLocalRecord invalidates this same box.
    Ellipse(hDC, rc.right - 20, 5, rc.right - 5, 20);
    SelectObject(hDC, hOldPen);
    SelectObject(hDC, hOldBrush);
    DeleteObject(hBrush);
    ::ReleaseDC(m_hWnd, hDC);
}

LRESULT Vdlgbase::OnVideoReceived(WPARAM, LPARAM)
{
    // Once set, StartRender refuses to restart and OnEraseBkgnd stops drawing the waiting text.
    m_bPictureArrived = TRUE;
    return 0;
}

// --- Mouse and keyboard -----------------------------------------------------------------------------------

BOOL Vdlgbase::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape are swallowed, so they never reach the dialog's OK and Cancel handling.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    if (pMsg->message == WM_CLOSE_CAMERA_BAR && pMsg->hwnd == m_hWnd)
        CloseCameraBar(); // and on to the message map
    return CDialog::PreTranslateMessage(pMsg);
}

void Vdlgbase::OnRButtonDown(UINT, CPoint)
{
    // The menu is rebuilt on every click, so its states follow the current id, roles and modes. It
    // is placed at the screen cursor position, not at the client-coordinate point.
    if (!m_pHost || !BuildContextMenu())
        return;
    POINT pt;
    GetCursorPos(&pt);
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void Vdlgbase::OnLButtonDblClk(UINT, CPoint)
{
    // Only an operator may zoom, and not in second-display modes 1 and 3. The flag flips here
    // before the host is asked, and it is the same flag GetVideoRect and LayoutVideo read.
    if (!m_pHost || !m_pHost->IsOperator())
        return;
    int nMode = m_pHost->GetSecondDisplayMode();
    if (nMode == 1 || nMode == 3)
        return;
    WORD wMediaID = GetMediaId();
    if (wMediaID)
    {
        m_bZoomed = !m_bZoomed;
        m_pHost->RequestVideoFullScreen(this, wMediaID, m_bZoomed);
    }
    // The click then goes on to default processing.
    Default();
}

void Vdlgbase::OnLButtonDown(UINT, CPoint)
{
    if (!m_pHost || !m_pHost->IsOperator())
        return;
    int nMode = m_pHost->GetSecondDisplayMode();
    if (nMode == 1 || nMode == 3)
        return;
    if (GetMediaId())
        m_pHost->BeginVideoDrag(this);
    Default();
}

// --- Context menu -----------------------------------------------------------------------------------------

BOOL Vdlgbase::BuildContextMenu()
{
    if (!m_pHost)
        return FALSE;
    // The old menu is destroyed first, so items never pile up across right-clicks.
    m_menu.DestroyMenu();
    if (!m_menu.CreatePopupMenu())
        return FALSE;

    struct Item
    {
        UINT nID; // 0: separator
        const char* pszKey;
        bool bPadded; // the text is followed by two blanks
    };
    // The order here fixes the positions that the enable-by-position loop below walks through.
    static const Item kFull[] = {
        {ID_VIDEO_CLOSE, "IDS_MENU_CLOSEVIDEO", false},
        {0, NULL, false},
        {ID_VIDEO_REMOTESET, "IDS_CHAIR_REMOTESET", false},
        {0, NULL, false},
        {ID_VIDEO_DISPLAYNAME, "IDS_MENU_DISPLAYNAME", false},
        {0, NULL, false},
        {ID_VIDEO_CAMERACTRL, "IDS_MENU_CAMERACTRL", false},
        {ID_VIDEO_CYCLE, "IDS_MENU_VIDEO_CYCLE", false},
        {ID_VIDEO_LOCALRECORD, "IDS_MENU_VREC", false},
        {ID_VIDEO_SNAPSHOT, "IDS_MENU_VIDEO_CAP", false},
        {0, NULL, false},
        {ID_VIDEO_FIT_FILL, "IDS_MENU_VIDEOFIT", false},
        {ID_VIDEO_FIT_4_3, "IDS_MENU_4_3", false},
        {ID_VIDEO_FIT_16_9, "IDS_MENU_16_9", true},
        {0, NULL, false},
        {ID_VIDEO_WINMODE_NORMAL, "IDS_MENU_WINMODE_NORMAL", true},
        {ID_VIDEO_WINMODE_VIDEO, "IDS_MENU_WINMODE_VIDEO", true},
        {ID_VIDEO_WINMODE_TRAIN, "IDS_MENU_WINMODE_TRAIN", true},
        {ID_VIDEO_WINMODE_DATA, "IDS_MENU_WINMODE_DATA", true},
    };
    // Restricted attendees see only the three fit modes.
    static const Item kFitOnly[] = {
        {ID_VIDEO_FIT_FILL, "IDS_MENU_VIDEOFIT", false},
        {ID_VIDEO_FIT_4_3, "IDS_MENU_4_3", false},
        {ID_VIDEO_FIT_16_9, "IDS_MENU_16_9", true},
    };
    const BOOL bFitOnly = m_pHost->IsRestrictedAttendee();
    const Item* pItems = bFitOnly ? kFitOnly : kFull;
    const int nItems = bFitOnly ? (int)(sizeof(kFitOnly) / sizeof(kFitOnly[0])) : (int)(sizeof(kFull) / sizeof(kFull[0]));
    for (int i = 0; i < nItems; ++i)
    {
        if (pItems[i].nID == 0)
        {
            m_menu.AppendMenu(MF_SEPARATOR);
            continue;
        }
        CString strText = GetLangString(pItems[i].pszKey);
        // Items marked bPadded get two trailing blanks after their translated text.
        if (pItems[i].bPadded)
            strText += "  ";
        m_menu.AppendMenu(MF_STRING, pItems[i].nID, strText);
    }

    // By position first: what the own user may do with shared views.
    const BOOL bOperator = m_pHost->IsOperator();
    // Positions count separators too. Every entry is enabled or greyed by operator status, and the
    // per-command calls below then override that for each command they name.
    for (int i = 0; i < nItems; ++i)
        m_menu.EnableMenuItem(i, MF_BYPOSITION | (bOperator ? MF_ENABLED : MF_GRAYED));

    // Then by command.
    const WORD wMediaID = GetMediaId();
    const BOOL bMedia = wMediaID != 0;
    const BOOL bPresenterOrChair = m_pHost->IsPresenterOrChair();
    const BOOL bOwnMedia = bMedia && m_pHost->IsOwnMedia(wMediaID);
    const BOOL bCycling = m_pHost->IsCycling(this);
    const BOOL bBar = m_pCameraBar != NULL;
    const int nMainDisplay = m_pHost->GetMainDisplay();
    const int nLayout = m_pHost->GetLayoutMode();
    auto set = [this](UINT nID, BOOL bEnabled, BOOL bChecked) {
        m_menu.EnableMenuItem(nID, MF_BYCOMMAND | (bEnabled ? MF_ENABLED : MF_GRAYED));
        m_menu.CheckMenuItem(nID, MF_BYCOMMAND | (bChecked ? MF_CHECKED : MF_UNCHECKED));
    };
    set(ID_VIDEO_FIT_FILL, bMedia, m_nFitMode == VIDEO_FIT_FILL);
    set(ID_VIDEO_FIT_4_3, bMedia, m_nFitMode == VIDEO_FIT_4_3);
    set(ID_VIDEO_FIT_16_9, bMedia, m_nFitMode == VIDEO_FIT_16_9);
    // The remaining ids are not in kFitOnly, so a restricted menu stops here.
    if (bFitOnly)
        return TRUE;
    set(ID_VIDEO_CLOSE, bMedia, FALSE);
    set(ID_VIDEO_REMOTESET, bMedia && (bOwnMedia || bPresenterOrChair), FALSE);
    set(ID_VIDEO_DISPLAYNAME, bMedia, m_bShowName);
    set(ID_VIDEO_CAMERACTRL, bMedia && (bOwnMedia || bPresenterOrChair) && !bCycling, bBar);
    set(ID_VIDEO_CYCLE, !bBar && bOperator && !m_bLocalRecording, bCycling);
    set(ID_VIDEO_LOCALRECORD, bMedia && !bCycling && (m_pHost->IsRecordAllowed() || m_pHost->IsOwnChair()),
        bMedia && m_bLocalRecording);
    set(ID_VIDEO_SNAPSHOT, bMedia, FALSE);
    set(ID_VIDEO_WINMODE_NORMAL, bOperator, nMainDisplay == 2 && nLayout == 2);
    // The video and train items are only checked here; their enabled state stays as the
    // by-position loop set it from the operator flag.
    m_menu.CheckMenuItem(ID_VIDEO_WINMODE_VIDEO,
                         MF_BYCOMMAND | (nMainDisplay == 2 && nLayout == 4 ? MF_CHECKED : MF_UNCHECKED));
    m_menu.CheckMenuItem(ID_VIDEO_WINMODE_TRAIN, MF_BYCOMMAND | (nLayout == 7 ? MF_CHECKED : MF_UNCHECKED));
    set(ID_VIDEO_WINMODE_DATA, bOperator, nMainDisplay != 2 && nMainDisplay != 16 && nLayout == 0);
    const int nSecond = m_pHost->GetSecondDisplayMode();
    // The train layout is greyed in second-display modes 1 and 3, whatever the operator flag set.
    if (nSecond == 1 || nSecond == 3)
        m_menu.EnableMenuItem(ID_VIDEO_WINMODE_TRAIN, MF_BYCOMMAND | MF_GRAYED);
    return TRUE;
}

// --- Commands: every id of the window's menu is handled here, never passed on by id ----------------------

BOOL Vdlgbase::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A zero lParam means a menu or accelerator command, not a control notification. Ids
    // OnVideoCommand does not know go to the base class.
    if (lParam == 0 && OnVideoCommand(LOWORD(wParam)))
        return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}

BOOL Vdlgbase::OnVideoCommand(UINT nID)
{
    switch (nID)
    {
    case ID_VIDEO_CLOSE:
        OnCloseVideo();
        break;
    case ID_VIDEO_REMOTESET:
        if (m_pHost && GetMediaId())
            m_pHost->ShowDeviceSettings(GetMediaId());
        break;
    case ID_VIDEO_DISPLAYNAME:
        OnToggleDisplayName();
        break;
    case ID_VIDEO_CAMERACTRL:
        if (m_pCameraBar)
            CloseCameraBar();
        else
            OpenCameraBar();
        break;
    case ID_VIDEO_CYCLE:
        OnToggleCycle();
        break;
    case ID_VIDEO_LOCALRECORD:
        OnToggleLocalRecord();
        break;
    case ID_VIDEO_SNAPSHOT:
        TakeSnapshot();
        break;
    case ID_VIDEO_FIT_FILL:
        SetFitMode(VIDEO_FIT_FILL);
        break;
    case ID_VIDEO_FIT_4_3:
        SetFitMode(VIDEO_FIT_4_3);
        break;
    case ID_VIDEO_FIT_16_9:
        SetFitMode(VIDEO_FIT_16_9);
        break;
    case ID_VIDEO_WINMODE_NORMAL:
    case ID_VIDEO_WINMODE_VIDEO:
    case ID_VIDEO_WINMODE_TRAIN:
    case ID_VIDEO_WINMODE_DATA:
        // Layout commands belong to the main dialog; handed over explicitly, wherever this window lives.
        if (m_pHost)
            m_pHost->OnLayoutCommand(nID);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

void Vdlgbase::OnCloseVideo()
{
    WORD wMediaID = GetMediaId();
    if (!m_pHost || !wMediaID)
        return;
    m_pHost->CloseVideo(wMediaID);
    if (m_bZoomed)
    {
        m_bZoomed = FALSE;
        m_pHost->RequestVideoFullScreen(this, wMediaID, FALSE);
    }
    // A closed window is taken out of cycling as well.
    m_pHost->RemoveCycleWindow(this);
}

void Vdlgbase::OnToggleDisplayName()
{
    CScopedLock lock(m_cs);
    // Nothing toggles without a title or a renderer. The same SetOverlayText call both shows and
    // hides the name, through the flag.
    if (m_strTitle.IsEmpty() || !m_pRenderer)
        return;
    m_bShowName = !m_bShowName;
    m_pRenderer->SetOverlayText(m_strTitle, m_nOverlayX, m_nOverlayY, m_bShowName);
}

void Vdlgbase::OnToggleCycle()
{
    if (!m_pHost)
        return;
    if (m_pHost->IsCycling(this))
        m_pHost->RemoveCycleWindow(this);
    else
        m_pHost->AddCycleWindow(this);
}

void Vdlgbase::OnToggleLocalRecord()
{
    if (m_bLocalRecording)
        StopLocalRecord();
    else
        StartLocalRecord();
}

// --- Camera bar -------------------------------------------------------------------------------------------

void Vdlgbase::OpenCameraBar()
{
    // Only one bar at a time: a second open does nothing.
    if (m_pCameraBar || !m_pHost || !::IsWindow(m_hWnd))
        return;
    IVideoCameraBar* pBar = m_pHost->CreateCameraBar(this);
    if (!pBar)
        return;
    // A bar that fails to create is deleted here; this window takes ownership only on success.
    if (!pBar->CreateBar(this) || !pBar->GetBarWindow())
    {
        delete pBar;
        return;
    }
    m_pCameraBar = pBar;
    pBar->SetTarget(GetMediaId(), this);
    // Now that a bar window exists, the video shrinks to leave it room before the bar is shown.
    LayoutVideo();
    ::ShowWindow(pBar->GetBarWindow(), SW_SHOW);
}

void Vdlgbase::CloseCameraBar()
{
    CScopedLock lock(m_cs);
    if (!m_pCameraBar)
        return;
    IVideoCameraBar* pBar = m_pCameraBar;
    // The member is cleared before the delete, so later layout sees no bar. LayoutVideo then gives
    // the room back to the video.
    m_pCameraBar = NULL;
    delete pBar;
    LayoutVideo();
}

LRESULT Vdlgbase::OnCloseCameraBar(WPARAM, LPARAM)
{
    CloseCameraBar();
    return 0;
}

// --- Local recording --------------------------------------------------------------------------------------

BOOL Vdlgbase::StartLocalRecord()
{
    // A recording already running counts as success.
    if (m_bLocalRecording)
        return TRUE;
    if (!m_pHost || !GetMediaId() || !GetRenderer())
        return FALSE;
    CString strFolder = m_pHost->GetRecordFolder();
    TrimTrailingBackslashes(strFolder);
    // An empty folder, or one that neither exists nor can be created, brings up the prompt.
    // CreateDirectoryA makes only the last level of the path.
    if (strFolder.IsEmpty() || (!DirectoryExists(strFolder) && !CreateDirectoryA(strFolder, NULL)))
    {
        ShowPrompt(GetLangString("IDS_MES47"), PROMPT_OK);
        return FALSE;
    }
    // The title is a user's name from the server: one safe folder name, never a path of its own.
    CString strTarget = strFolder + "\\" + MakeSafeFileName(GetTitle());
    // Paths of MAX_PATH characters or more are refused before any recorder is made.
    if (strTarget.GetLength() >= MAX_PATH)
    {
        TraceLog("Vdlgbase::StartLocalRecord path too long\r\n");
        return FALSE;
    }
    // The recorder is created once and reused for later recordings in this window.
    if (!m_pRecorder)
        m_pRecorder = m_pHost->CreateRecorder(this);
    if (!m_pRecorder)
        return FALSE;
    CScopedLock lock(m_cs);
    if (!m_pRenderer)
        return FALSE;
    BITMAPINFOHEADER bih = {};
    m_pRenderer->GetVideoFormat(&bih);
    // The recorder receives frames before Start; if Start fails, the sink is taken away again.
    m_pRenderer->SetFrameSink(m_pRecorder, m_pRecorder);
    m_bLocalRecording = m_pRecorder->Start(&bih, strTarget) ? TRUE : FALSE;
    if (m_bLocalRecording)
        SetTimer(VIDEO_TIMER_RECMARK, 10, NULL);
    else
        m_pRenderer->SetFrameSink(NULL, NULL); // no pictures for a recorder that does not run
    return m_bLocalRecording;
}

int Vdlgbase::StopLocalRecord()
{
    // Can be called with no recording running. It always returns 1 and leaves the flag FALSE.
    if (::IsWindow(m_hWnd))
    {
        KillTimer(VIDEO_TIMER_RECMARK);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        // This is the same box DrawRecordMark paints, erased so the dot disappears.
        RECT rcMark = {rc.right - 20, 5, rc.right - 5, 20};
        ::RedrawWindow(m_hWnd, &rcMark, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    {
        CScopedLock lock(m_cs);
        // The renderer stops delivering frames before the recorder is stopped.
        if (m_pRenderer)
            m_pRenderer->SetFrameSink(NULL, NULL);
    }
    if (m_pRecorder)
        m_pRecorder->Stop();
    m_bLocalRecording = FALSE;
    return 1;
}

// --- Snapshot ---------------------------------------------------------------------------------------------

CString Vdlgbase::TakeSnapshot()
{
    // A snapshot needs a picture that has already arrived.
    if (!m_pHost || !m_bPictureArrived)
        return "";
    CString strFolder = m_pHost->GetSnapshotFolder();
    if (strFolder.IsEmpty())
        return "";
    char szName[64] = {0};
    // The user is looked up by the media id with its low three bits cleared. A negative result
    // aborts the snapshot.
    if (m_pHost->GetUserName(GetMediaId() & ~7, szName, sizeof(szName)) < 0)
        return "";
    // The terminator is forced in case the name filled the buffer.
    szName[sizeof(szName) - 1] = 0;
    TrimTrailingBackslashes(strFolder);
    strFolder += "\\";
    // The name comes from the server: it names a file in the snapshot folder and nothing else.
    CString strBase = strFolder + MakeSafeFileName(szName);
    // The first free name wins: if abc.bmp exists, abc_1.bmp is tried, then abc_2.bmp.
    for (int i = 0; i < kMaxSnapshots; ++i)
    {
        CString strPath = strBase;
        if (i > 0)
        {
            CString strSuffix;
            strSuffix.Format("_%d", i);
            strPath += strSuffix;
        }
        strPath += ".bmp";
        if (strPath.GetLength() >= MAX_PATH)
            return "";
        if (FileExists(strPath))
            continue;
        BOOL bSaved = FALSE;
        {
            CScopedLock lock(m_cs);
            // A missing renderer counts as a failed save.
            bSaved = m_pRenderer && m_pRenderer->SaveSnapshot(strPath);
        }
        if (!bSaved)
            return "";
        // Offering to open the photo folder is left out while the video is full screen.
        CPromptDlg::s_strPhotoPath = m_pHost->GetSnapshotFolder();
        ShowPrompt(GetLangString("IDS_SAVEPHOTOINFO") + strPath,
                   m_pHost->IsVideoFullScreen() ? PROMPT_OK : PROMPT_OPENPHOTOS);
        return strPath;
    }
    return "";
}

void Vdlgbase::ShowPrompt(const CString& strText, int nStyle)
{
    CWnd* pParent = m_pHost ? m_pHost->GetPromptParent() : NULL;
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strText, 0, nStyle, pParent, "");
    dlg.DoModal();
}

// --- Destruction ------------------------------------------------------------------------------------------

void Vdlgbase::OnDestroy()
{
    // The recording stops while the window still exists, so its timer can be killed. After the
    // base class runs, the id and renderer are cleared and the bar is closed.
    if (m_bLocalRecording)
        StopLocalRecord();
    CDialog::OnDestroy();
    CScopedLock lock(m_cs);
    m_wMediaID = 0;
    m_pRenderer = NULL;
    CloseCameraBar();
}
