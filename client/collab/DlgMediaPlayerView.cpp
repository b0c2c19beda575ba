// CDlgMediaPlayer: its controls, tooltips, layout, painting, quality popup and full-screen button.
#include "DlgMediaPlayer.h"

#include "LangText.h"
#include "SkinConfig.h"
#include "UIFont.h"

namespace
{
// Height of the control bar at the bottom of the page.
const int kBarHeight = 25;

// The faces go to SetBitmaps in this order. The index of each kButtons entry must match the button
// arrays in CreateControls, ReloadSkin and UpdateTexts, which pair them by position.
struct ButtonFaces
{
    UINT nID;
    int faces[7]; // normal, pressed, hover, disabled, marked normal, marked pressed, marked hover
    const char* pszTipKey;
};

// The full-screen entry is the only one with marked faces, shown through SetCheck. It has no tip
// key, and UpdateTexts stops before it.
const ButtonFaces kButtons[] = {
    {CDlgMediaPlayer::IDC_PLAY, {150, 152, 151, 0, 0, 0, 0}, "IDS_PLAY"},
    {CDlgMediaPlayer::IDC_PAUSE, {157, 158, 156, 0, 0, 0, 0}, "IDS_PAUSE"},
    {CDlgMediaPlayer::IDC_STOP, {153, 155, 154, 0, 0, 0, 0}, "IDS_STOPPLAY"},
    {CDlgMediaPlayer::IDC_OPEN, {161, 159, 160, 0, 0, 0, 0}, "IDS_OPENFILE"},
    {CDlgMediaPlayer::IDC_QUALITY, {176, 178, 177, 0, 0, 0, 0}, "IDS_QUALITY"},
    {CDlgMediaPlayer::IDC_FULLSCREEN, {181, 183, 182, 0, 184, 186, 185}, NULL},
};
} // namespace

// Example with rc (0,0,400,300): buttons at x 2, 25, 50, 75 and 378, each with y from 279 to 300;
// slider from x 115 to 254 (width 400 - 261); current time 260 to 320; total time 320 to 376;
// picture (0,0,400,275).
MediaPlayerLayout MediaPlayerLayout::For(const CRect& rc, BOOL bBar)
{
    MediaPlayerLayout l;
    const UINT ids[] = {CDlgMediaPlayer::IDC_PLAY, CDlgMediaPlayer::IDC_PAUSE, CDlgMediaPlayer::IDC_OPEN,
                        CDlgMediaPlayer::IDC_QUALITY, CDlgMediaPlayer::IDC_FULLSCREEN, CDlgMediaPlayer::IDC_SLIDER};
    // Six places, with IDC_STOP not among them; LayoutControls always hides that button.
    for (int i = 0; i < 6; i++)
        l.places[i] = Place{ids[i], CRect(0, 0, 0, 0)};
    // Without the bar, the picture fills the whole page and the time rectangles are empty.
    if (!bBar)
    {
        l.rcPicture = rc;
        l.rcCurrentTime.SetRectEmpty();
        l.rcTotalTime.SetRectEmpty();
        return l;
    }
    const int xs[] = {rc.left + 2, rc.left + 25, rc.left + 50, rc.left + 75, rc.right - 22};
    for (int i = 0; i < 5; i++)
        l.places[i].rc = CRect(xs[i], rc.bottom - 21, xs[i] + 22, rc.bottom);
    l.places[5].rc = CRect(rc.left + 115, rc.bottom - 18, rc.left + 115 + (rc.Width() - 261), rc.bottom + 2);
    l.rcCurrentTime = CRect(rc.right - 140, rc.bottom - 18, rc.right - 80, rc.bottom + 7);
    l.rcTotalTime = CRect(rc.right - 80, rc.bottom - 18, rc.right - 24, rc.bottom + 7);
    l.rcPicture = CRect(rc.left, rc.top, rc.right, rc.bottom - kBarHeight);
    return l;
}

BEGIN_MESSAGE_MAP(CDlgMediaPlayer, CShellPanel)
    ON_BN_CLICKED(IDC_PLAY, OnPlay)
    ON_BN_CLICKED(IDC_PAUSE, OnPause)
    ON_BN_CLICKED(IDC_STOP, OnStop)
    ON_BN_CLICKED(IDC_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_QUALITY, OnQuality)
    ON_BN_CLICKED(IDC_FULLSCREEN, OnFullScreen)
    ON_COMMAND_RANGE(ID_LEVEL_FIRST, ID_LEVEL_LAST, OnLevel)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SLIDER, OnSliderReleased)
    ON_MESSAGE(WM_STREAM_NOTIFY, OnStreamNotify)
    ON_MESSAGE(WM_STREAM_PICTURE, OnStreamPicture)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CDlgMediaPlayer::OnInitDialog()
{
    // Levels are read after the controls are created.
    CShellPanel::OnInitDialog();
    CreateControls();
    ReadLevels();
    return TRUE;
}

void CDlgMediaPlayer::CreateControls()
{
    CSkinButton* const buttons[] = {&m_btnPlay, &m_btnPause, &m_btnStop, &m_btnOpen, &m_btnQuality, &m_btnFullScreen};
    const CRect rcNone(0, 0, 22, 21);
    // MFC's built-in tooltips are turned off. m_tooltip receives mouse messages through
    // PreTranslateMessage instead.
    EnableToolTips(FALSE);
    m_tooltip.Create(this);
    m_tooltip.Activate(TRUE);
    m_tooltip.SetDelayTime(TTDT_AUTOMATIC, 200);
    for (size_t i = 0; i < sizeof(kButtons) / sizeof(kButtons[0]); i++)
    {
        const ButtonFaces& f = kButtons[i];
        // Created without WS_VISIBLE at a placeholder rectangle; LayoutControls moves and shows
        // them.
        buttons[i]->Create("", WS_CHILD | BS_OWNERDRAW, rcNone, this, f.nID);
        buttons[i]->SetBitmaps(f.faces[0], f.faces[1], f.faces[2], f.faces[3], f.faces[4], f.faces[5], f.faces[6]);
        if (f.pszTipKey != NULL)
            m_tooltip.AddTool(buttons[i], GetLangString(f.pszTipKey));
    }
    m_slider.Create(WS_CHILD | TBS_HORZ | TBS_NOTICKS, CRect(0, 0, 100, 20), this, IDC_SLIDER);
    m_slider.CreateThumb(187, 9, 12);
    m_slider.SetChannelBitmaps(179, 180);
    // The range 0 to 100 is a placeholder until OpenAndPlay sets the file's length.
    m_slider.SetRange(0, 100);
    EnableBar(TRUE, FALSE, FALSE);
}

void CDlgMediaPlayer::EnableBar(BOOL bPlay, BOOL bPause, BOOL bStop)
{
    // Returns quietly if called before the controls exist.
    if (m_btnPlay.GetSafeHwnd() == NULL)
        return;
    m_btnPlay.EnableWindow(bPlay);
    m_btnPause.EnableWindow(bPause);
    m_btnStop.EnableWindow(bStop);
}

void CDlgMediaPlayer::LayoutControls()
{
    // The bar shows while a file plays or is being opened.
    const BOOL bBar = m_bPlaying || m_bOpening;
    m_layout = MediaPlayerLayout::For(m_rcPage, bBar);
    if (GetSafeHwnd() != NULL && m_btnPlay.GetSafeHwnd() != NULL)
    {
        for (const MediaPlayerLayout::Place& p : m_layout.places)
        {
            CWnd* pControl = GetDlgItem(p.nID);
            if (pControl == NULL)
                continue;
            // Hidden controls keep their old position.
            if (bBar)
                pControl->MoveWindow(p.rc);
            pControl->ShowWindow(bBar ? SW_SHOW : SW_HIDE);
        }
        m_btnStop.ShowWindow(SW_HIDE);
    }
    if (m_hEngine == NULL)
        return;
    // While playing, the engine gets the new picture rectangle; otherwise it is asked to update
    // its output.
    if (m_bPlaying)
    {
        m_open.control.rcPicture = m_layout.rcPicture;
        Control(FLUMECAST_APPLY_RECT);
    }
    else
        Api().pfnUpdateOutput(m_hEngine);
}

void CDlgMediaPlayer::OnSize(UINT nType, int cx, int cy)
{
    CShellPanel::OnSize(nType, cx, cy);
    // Sizing is ignored until SetMainFrame has run.
    if (m_pMain == NULL)
        return;
    GetClientRect(&m_rcPage);
    LayoutControls();
    Invalidate();
    if (m_hEngine != NULL)
        Api().pfnResize(m_hEngine);
}

BOOL CDlgMediaPlayer::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Returning TRUE stops the system from erasing the page; OnPaint fills it itself.
    return TRUE;
}

void CDlgMediaPlayer::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // On the presenter's side, the picture area is painted black and the bar in g_crPlayBackCol. A
    // receiver paints black only before the first picture and while not opening, so the engine's
    // picture is never painted over.
    if (IsPresenter())
    {
        CRect rcPicture(rc.left, rc.top, rc.right, rc.bottom - kBarHeight);
        CRect rcBar(rc.left, rc.bottom - kBarHeight, rc.right, rc.bottom);
        dc.FillSolidRect(rcPicture, RGB(0, 0, 0));
        dc.FillSolidRect(rcBar, g_crPlayBackCol);
    }
    else if (!m_bPicture && !m_bOpening)
        dc.FillSolidRect(rc, RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CFont* pOld = dc.SelectObject(&g_fontUI);
    if (m_bPlaying || m_bOpening)
    {
        CString s;
        // Example: 3725 seconds is shown as -01:02:05.
        s.Format("-%02d:%02d:%02d", m_nTotalSeconds / 3600, m_nTotalSeconds / 60 % 60, m_nTotalSeconds % 60);
        CRect rcTotal = m_layout.rcTotalTime;
        dc.DrawText(s, &rcTotal, DT_SINGLELINE | DT_NOPREFIX);
    }
    if (m_bPlaying)
    {
        CString s;
        s.Format("%02d:%02d:%02d", m_nCurrentSeconds / 3600, m_nCurrentSeconds / 60 % 60, m_nCurrentSeconds % 60);
        CRect rcCurrent = m_layout.rcCurrentTime;
        dc.DrawText(s, &rcCurrent, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
    }
    dc.SelectObject(pOld);
}

void CDlgMediaPlayer::BuildQualityMenu(BCMenu& menu)
{
    menu.CreatePopupMenu();
    for (int i = 0; i < LEVEL_COUNT; i++)
    {
        CString s;
        // Example: a bitrate of 150000 appears as 150kbps. The current level is checked, and item
        // i carries the ID ID_LEVEL_FIRST + i.
        s.Format("%dkbps", (int)(m_levels[i].dwBitrate / 1000));
        menu.AppendMenu(MF_STRING | (i == m_nLevel ? MF_CHECKED : 0), ID_LEVEL_FIRST + i, s);
    }
}

void CDlgMediaPlayer::OnQuality()
{
    BCMenu menu;
    BuildQualityMenu(menu);
    CRect rc;
    m_btnQuality.GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, which TrackPopupMenu needs; the menu opens under the
    // button's lower left corner.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rc.left, rc.bottom, this);
}

void CDlgMediaPlayer::OnLevel(UINT nID)
{
    // Turns the menu ID back into a level index.
    ChooseLevel((int)nID - ID_LEVEL_FIRST);
}

void CDlgMediaPlayer::OnFullScreen()
{
    // The callback may be empty. The resulting state comes back through SetFullScreenState.
    if (m_toggleSingleView)
        m_toggleSingleView();
}

void CDlgMediaPlayer::SetFullScreenState(BOOL bFullScreen)
{
    // Setting the same state again does nothing.
    if (bFullScreen == m_bFullScreen)
        return;
    m_bFullScreen = bFullScreen;
    if (m_btnFullScreen.GetSafeHwnd() != NULL)
        m_btnFullScreen.SetCheck(bFullScreen);
}

void CDlgMediaPlayer::UpdateTexts()
{
    Record("UpdateTexts");
    if (m_tooltip.GetSafeHwnd() == NULL)
        return;
    // Only five buttons are listed here, because the full-screen button has no tip.
    CSkinButton* const buttons[] = {&m_btnPlay, &m_btnPause, &m_btnStop, &m_btnOpen, &m_btnQuality};
    for (size_t i = 0; i < sizeof(buttons) / sizeof(buttons[0]); i++)
        m_tooltip.UpdateTipText(GetLangString(kButtons[i].pszTipKey), buttons[i]);
}

void CDlgMediaPlayer::ReloadSkin()
{
    Record("ReloadSkin");
    CSkinButton* const buttons[] = {&m_btnPlay, &m_btnPause, &m_btnStop, &m_btnOpen, &m_btnQuality, &m_btnFullScreen};
    if (m_btnPlay.GetSafeHwnd() == NULL)
        return;
    for (size_t i = 0; i < sizeof(kButtons) / sizeof(kButtons[0]); i++)
    {
        const ButtonFaces& f = kButtons[i];
        buttons[i]->SetBitmaps(f.faces[0], f.faces[1], f.faces[2], f.faces[3], f.faces[4], f.faces[5], f.faces[6]);
    }
    // The thumb is replaced rather than created a second time.
    m_slider.ReplaceThumb(187, 9, 12);
    m_slider.SetChannelBitmaps(179, 180);
    LayoutControls();
    Invalidate();
}

BOOL CDlgMediaPlayer::PreTranslateMessage(MSG* pMsg)
{
    // Escape is swallowed so the dialog's cancel handling does not close this panel.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;
    // Mouse messages are relayed so the tooltip control can see hovering.
    if (m_tooltip.GetSafeHwnd() != NULL && pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)
        m_tooltip.RelayEvent(pMsg);
    return CShellPanel::PreTranslateMessage(pMsg);
}
