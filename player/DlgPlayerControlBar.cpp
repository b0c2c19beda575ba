// CDlgPlayerControlBar: buttons, seek slider, time texts, open dialog, drops and dragging of the main window.
#include "DlgPlayerControlBar.h"

#include <afxdlgs.h>
#include <shellapi.h>

#include "DlgPlayer.h"
#include "LangText.h"
#include "PlayerMessages.h"
#include "PlayerSettings.h"
#include "SkinConfig.h"

namespace
{
// One brush for every static control of the program.
HBRUSH SharedStaticBrush()
{
    // The brush is created on the first call and kept for the life of the process; it is never
    // deleted.
    static HBRUSH s_hBrush = CreateSolidBrush(RGB(178, 178, 178));
    return s_hBrush;
}

struct SkinButtonFaces
{
    UINT nID;
    int faces[7]; // normal, pressed, hover, disabled, latched normal, latched pressed, latched hover
    const char* pszTipKey;
};

// The entries follow the order of the buttons array in SetUpControls (play, pause, full screen,
// mute, open); changing the order of one without the other binds the wrong faces and tips.
const SkinButtonFaces s_buttons[] = {
    {IDC_PLAYER_PLAY, {150, 152, 151, 0, 0, 0, 0}, "IDS_PLAY"},
    {IDC_PLAYER_PAUSE, {157, 158, 156, 0, 0, 0, 0}, "IDS_PAUSE"},
    {IDC_PLAYER_FULLSCREEN, {181, 183, 182, 0, 184, 186, 185}, "IDS_MAXX"},
    {IDC_PLAYER_MUTE, {165, 166, 164, 0, 162, 163, 162}, "IDS_MUTE"},
    {IDC_PLAYER_OPEN, {161, 159, 160, 0, 0, 0, 0}, "IDS_OPENFILE"},
};

// Where each control goes for a client width (left, top, width, height; left counted from the right edge
// when negative).
struct BarPlace
{
    UINT nID;
    int nLeft, nTop, nWidth, nHeight;
};

// Worked case for a negative left: with a client width of 600, the mute button at -57 goes to x
// 543.
const BarPlace s_places[] = {
    {IDC_PLAYER_PLAY, 12, 33, 22, 21},       {IDC_PLAYER_PAUSE, 37, 33, 22, 21},
    {IDC_PLAYER_OPEN, 62, 33, 22, 21},       {IDC_PLAYER_MUTE, -57, 33, 22, 21},
    {IDC_PLAYER_MINIMIZE, -57, 8, 24, 23},   {IDC_PLAYER_FULLSCREEN, -35, 33, 22, 21},
    {IDC_PLAYER_CLOSE, -35, 8, 23, 22},
};

// The text shown in full screen is used as it is; the other text is looked up by its language key.
const char* const FULLSCREEN_TIP_ON = "还原";
const char* const FULLSCREEN_TIP_OFF_KEY = "IDS_MAXX";
} // namespace

BEGIN_MESSAGE_MAP(CDlgPlayerControlBar, CDialog)
    ON_BN_CLICKED(IDC_PLAYER_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_PLAYER_PAUSE, OnPause)
    ON_BN_CLICKED(IDC_PLAYER_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_PLAYER_FULLSCREEN, OnFullScreen)
    ON_BN_CLICKED(IDC_PLAYER_MUTE, OnMute)
    ON_BN_CLICKED(IDC_PLAYER_MINIMIZE, OnMinimize)
    ON_BN_CLICKED(IDC_PLAYER_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_PLAYER_SEEK, OnSeekReleased)
    ON_MESSAGE(WM_PLAYER_POSITION, OnPosition)
    ON_MESSAGE(WM_PLAYER_PAUSE_SCREEN, OnPauseScreen)
    ON_MESSAGE(WM_PLAYER_1128, OnMessage1128)
    ON_WM_DROPFILES()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CTLCOLOR()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDlgPlayerControlBar::CDlgPlayerControlBar(CDlgPlayer* pPlayer)
    : m_pPlayer(pPlayer), m_hBackground(NULL), m_bDragging(FALSE)
{
    // An empty folder means the open dialog is given no starting folder.
    m_szRecordFolder[0] = 0;
    m_ptLast.x = m_ptLast.y = 0;
    m_rcDuration.SetRectEmpty();
    m_rcPosition.SetRectEmpty();
}

CDlgPlayerControlBar::~CDlgPlayerControlBar()
{
    // The background bitmap was loaded in OnInitDialog and is owned by the bar.
    if (m_hBackground != NULL)
        DeleteObject(m_hBackground);
}

BOOL CDlgPlayerControlBar::CreateBar(CWnd* pParent)
{
    return Create(IDD, pParent);
}

BOOL CDlgPlayerControlBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    EnableToolTips(TRUE);
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    m_tooltip.SetDelayTime(TTDT_AUTOMATIC, 200);
    m_hBackground = LoadSkinBitmap(500);
    // The tip is set before SetUpControls, which gives it to the full-screen button.
    m_strFullScreenTip = GetLangString(FULLSCREEN_TIP_OFF_KEY);
    SetUpControls();
    GetPrivateProfileStringA("appinfo", "recordpath", "", m_szRecordFolder, sizeof(m_szRecordFolder),
                             g_playerValues.strConfigIni);
    // The seek slider is redrawn every 30 ms.
    SetTimer(PLAYER_BAR_TIMER_SLIDER, 30, NULL);
    CRect rc;
    GetClientRect(&rc);
    // The WM_SIZE sent during creation arrived before the controls were subclassed, and OnSize
    // returned early then, so the layout is applied here once.
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return TRUE;
}

void CDlgPlayerControlBar::AddTip(CWnd& button, const char* pszKey)
{
    m_tooltip.AddTool(&button, GetLangString(pszKey));
}

void CDlgPlayerControlBar::SetUpControls()
{
    // The array order must match s_buttons, because entry i of one is paired with entry i of the
    // other.
    CSkinButton* const buttons[] = {&m_btnPlay, &m_btnPause, &m_btnFullScreen, &m_btnMute, &m_btnOpen};
    for (size_t i = 0; i < sizeof(s_buttons) / sizeof(s_buttons[0]); i++)
    {
        const SkinButtonFaces& f = s_buttons[i];
        buttons[i]->SubclassDlgItem(f.nID, this);
        buttons[i]->SetBitmaps(f.faces[0], f.faces[1], f.faces[2], f.faces[3], f.faces[4], f.faces[5], f.faces[6]);
        AddTip(*buttons[i], f.pszTipKey);
    }
    m_tooltip.UpdateTipText(m_strFullScreenTip, &m_btnFullScreen);

    m_btnMinimize.SubclassDlgItem(IDC_PLAYER_MINIMIZE, this);
    m_btnClose.SubclassDlgItem(IDC_PLAYER_CLOSE, this);
    UINT minimise[3], close[3];
    // Minimise and close get their skin faces only when HoverFacesForSkin finds some for the
    // current skin number.
    if (HoverFacesForSkin(g_playerValues.nSkinNumber, minimise, close))
    {
        m_btnMinimize.LoadBitmaps(minimise[0], minimise[1], minimise[2]);
        m_btnClose.LoadBitmaps(close[0], close[1], close[2]);
    }

    m_sliderSeek.SubclassDlgItem(IDC_PLAYER_SEEK, this);
    m_sliderSeek.CreateThumb(187, 9, 12);
    m_sliderSeek.SetChannelBitmaps(506, 507);
    m_sliderSeek.ShowPercentTip(FALSE);
    m_sliderSeek.SetThumbOffset(0);
    // The seek range stays 0..0 until SetupSeekRange sets the recording's duration.
    m_sliderSeek.SetRange(0, 0, TRUE);

    m_sliderVolume.SubclassDlgItem(IDC_PLAYER_VOLUME, this);
    m_sliderVolume.CreateThumb(123, 11, 12);
    m_sliderVolume.SetChannelBitmaps(310, 311);
    m_sliderVolume.SetRange(0, 100, TRUE);
    // The volume slider is set up but kept hidden; OnSize hides it again after each layout.
    m_sliderVolume.ShowWindow(SW_HIDE);
}

BOOL CDlgPlayerControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.m_hWnd != NULL)
        m_tooltip.RelayEvent(pMsg);
    // Escape is swallowed here, before the dialog's own key handling sees it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgPlayerControlBar::OpenFileFromBar(const CString& strPath)
{
    // The duration and position texts are repainted, since the open has replaced both values.
    m_pPlayer->OpenFile(strPath);
    InvalidateRect(&m_rcDuration);
    InvalidateRect(&m_rcPosition);
}

void CDlgPlayerControlBar::SetupSeekRange(DWORD dwDurationMs)
{
    if (m_sliderSeek.m_hWnd == NULL)
        return;
    // The slider works in milliseconds, from 0 to the duration, so its position can be passed
    // straight to Seek.
    m_sliderSeek.SetRange(0, (int)dwDurationMs, FALSE);
    m_sliderSeek.SetPos(0);
    m_sliderSeek.SetPageSize(SeekPageSize(dwDurationMs));
    InvalidateRect(&m_rcDuration);
}

void CDlgPlayerControlBar::UpdateFullScreenTip()
{
    // The tip follows the player's state, which SetFullScreen has already changed when it calls
    // this.
    m_strFullScreenTip =
        m_pPlayer->IsFullScreen() ? CString(FULLSCREEN_TIP_ON) : GetLangString(FULLSCREEN_TIP_OFF_KEY);
    if (m_tooltip.m_hWnd != NULL && m_btnFullScreen.m_hWnd != NULL)
        m_tooltip.UpdateTipText(m_strFullScreenTip, &m_btnFullScreen);
}

void CDlgPlayerControlBar::OnPlay()
{
    m_pPlayer->Play();
}

void CDlgPlayerControlBar::OnPause()
{
    m_pPlayer->Pause(FALSE);
}

void CDlgPlayerControlBar::OnOpen()
{
    CFileDialog dlg(TRUE, "vrf", "*.vrf", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "(*.vrf)|*.vrf|(*.wmv)|*.wmv|(*.*)|*.*|", this);
    dlg.m_ofn.lpstrTitle = "Open File...";
    if (m_szRecordFolder[0] != 0)
        dlg.m_ofn.lpstrInitialDir = m_szRecordFolder;
    if (dlg.DoModal() == IDOK)
        OpenFileFromBar(dlg.GetPathName());
}

void CDlgPlayerControlBar::OnFullScreen()
{
    m_pPlayer->SetFullScreen(!m_pPlayer->IsFullScreen());
}

void CDlgPlayerControlBar::OnMute()
{
    m_pPlayer->ToggleMute();
    // The button's latched face follows the player's mute state after the toggle.
    m_btnMute.SetCheck(m_pPlayer->IsMuted());
}

void CDlgPlayerControlBar::OnMinimize()
{
    // Posted, so the player minimises after the click handler has returned.
    m_pPlayer->PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CDlgPlayerControlBar::OnCloseButton()
{
    m_pPlayer->PostMessage(WM_CLOSE, 0, 0);
}

void CDlgPlayerControlBar::OnSeekReleased(NMHDR*, LRESULT* pResult)
{
    // Seeks to the thumb's place, then plays: Play resumes a paused reader or starts a stopped
    // one; with no reader open, both calls do nothing.
    m_pPlayer->Seek(m_sliderSeek.GetPos());
    m_pPlayer->Play();
    *pResult = 0;
}

LRESULT CDlgPlayerControlBar::OnPosition(WPARAM wParam, LPARAM)
{
    // While the user holds the thumb it stays where the pointer put it: its release seeks to that place.
    if (::GetCapture() != m_sliderSeek.m_hWnd)
        m_sliderSeek.SetPos((int)wParam);
    // The position text is repainted on every tick, even while the thumb is held.
    InvalidateRect(&m_rcPosition);
    return 0;
}

LRESULT CDlgPlayerControlBar::OnPauseScreen(WPARAM, LPARAM)
{
    // TRUE also makes the panel recreate its screen player after pausing.
    m_pPlayer->Pause(TRUE);
    return 0;
}

LRESULT CDlgPlayerControlBar::OnMessage1128(WPARAM, LPARAM)
{
    return 0;
}

void CDlgPlayerControlBar::OnDropFiles(HDROP hDropInfo)
{
    char szPath[MAX_PATH + 1] = {0};
    // Only the first dropped file is used; a length of 0 (failure) or MAX_PATH or more (possibly
    // cut short) opens nothing. The drop handle is released before the open, in every case.
    UINT n = DragQueryFileA(hDropInfo, 0, szPath, MAX_PATH);
    DragFinish(hDropInfo);
    if (n > 0 && n < MAX_PATH)
        OpenFileFromBar(szPath);
}

void CDlgPlayerControlBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == PLAYER_BAR_TIMER_SLIDER && m_sliderSeek.m_hWnd != NULL)
        m_sliderSeek.Invalidate(FALSE);
    CDialog::OnTimer(nIDEvent);
}

void CDlgPlayerControlBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Before the controls are subclassed there is nothing to place.
    if (m_btnPlay.m_hWnd == NULL)
        return;
    for (const BarPlace& p : s_places)
    {
        CWnd* pWnd = GetDlgItem(p.nID);
        if (pWnd == NULL)
            continue;
        // Minimise and close are shown each time they are placed.
        pWnd->MoveWindow(p.nLeft < 0 ? cx + p.nLeft : p.nLeft, p.nTop, p.nWidth, p.nHeight);
        if (p.nID == IDC_PLAYER_MINIMIZE || p.nID == IDC_PLAYER_CLOSE)
            pWnd->ShowWindow(SW_SHOW);
    }
    // The slider runs from x 90 to 65 pixels short of the right edge: with a width of 800 it is
    // 645 wide and ends at 735.
    m_sliderSeek.MoveWindow(90, 38, cx - 155, 12);
    m_sliderVolume.ShowWindow(SW_HIDE);
    // The duration text sits from 200 to 150 pixels left of the right edge, and the position text
    // from 150 to 80.
    m_rcDuration.SetRect(cx - 200, 15, cx - 150, 55);
    m_rcPosition.SetRect(cx - 150, 15, cx - 80, 55);
    InvalidateRect(&m_rcDuration);
    InvalidateRect(&m_rcPosition);
}

BOOL CDlgPlayerControlBar::OnEraseBkgnd(CDC* pDC)
{
    // Without a background bitmap nothing is drawn, but the erase is still reported as done.
    if (m_hBackground == NULL)
        return TRUE;
    CRect rc;
    GetClientRect(&rc);
    BITMAP bm;
    GetObject(m_hBackground, sizeof(bm), &bm);
    HDC hDC = pDC->GetSafeHdc();
    HDC hMem = CreateCompatibleDC(hDC);
    HGDIOBJ hOld = SelectObject(hMem, m_hBackground);
    SetStretchBltMode(hDC, COLORONCOLOR);
    // The source starts 7 rows down the bitmap; its full width is stretched to the client width,
    // while the height is copied row for row.
    StretchBlt(hDC, 0, 0, rc.Width(), rc.Height(), hMem, 0, 7, bm.bmWidth, rc.Height(), SRCCOPY);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    // A one-pixel line is drawn across the bar at y 1.
    CPen pen(PS_SOLID, 1, RGB(205, 205, 205));
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(rc.left, rc.top + 1);
    pDC->LineTo(rc.right, rc.top + 1);
    pDC->SelectObject(pOldPen);
    return TRUE;
}

void CDlgPlayerControlBar::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CFont font;
    // A 12-pixel-high font is chosen by face name for both time texts.
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 134, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    CFont* pOldFont = dc.SelectObject(&font);
    // The two times are read from the player on every paint; the second argument is the only
    // difference in how they are formatted.
    CString strDuration = FormatPlayTime(m_pPlayer->GetDuration(), FALSE);
    CString strPosition = FormatPlayTime(m_pPlayer->GetPosition(), TRUE);
    CRect rcDuration = m_rcDuration, rcPosition = m_rcPosition;
    dc.DrawText(strDuration, &rcDuration, DT_CENTER | DT_TOP | DT_SINGLELINE);
    dc.DrawText(strPosition, &rcPosition, DT_CENTER | DT_TOP | DT_SINGLELINE);
    dc.SelectObject(pOldFont);
}

void CDlgPlayerControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // In full screen the start point is not taken, and OnMouseMove does not move the window.
    if (!m_pPlayer->IsFullScreen())
        GetCursorPos(&m_ptLast);
    // With the capture held, moves outside the bar still arrive here while the button is down.
    SetCapture();
    m_bDragging = TRUE;
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPlayerControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // nFlags must equal MK_LBUTTON exactly, so holding Shift or Ctrl during the drag stops the
    // window from moving.
    if (nFlags == MK_LBUTTON && m_bDragging && !m_pPlayer->IsFullScreen())
    {
        POINT pt;
        GetCursorPos(&pt);
        CRect rc;
        m_pPlayer->GetWindowRect(&rc);
        // The window moves by the change in the screen cursor position since the last move, and
        // m_ptLast then becomes the new start.
        m_pPlayer->MoveWindow(rc.left + pt.x - m_ptLast.x, rc.top + pt.y - m_ptLast.y, rc.Width(), rc.Height());
        m_ptLast = pt;
    }
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgPlayerControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    ReleaseCapture();
    m_bDragging = FALSE;
    CDialog::OnLButtonUp(nFlags, point);
}

HBRUSH CDlgPlayerControlBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        // Every static control of the bar gets the shared grey brush with a transparent text
        // background.
        return SharedStaticBrush();
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDlgPlayerControlBar::OnHelpInfo(HELPINFO*)
{
    // F1 help requests are reported as handled, so nothing further happens.
    return TRUE;
}
