// CDlgMediaPlayer: the engine's connection, sharing a file, the playback commands and the receiving side.
#include "DlgMediaPlayer.h"

#include <afxdlgs.h>
#include <string.h>
#include "LangText.h"
#include "PromptDlg.h"

namespace
{
// The open dialog's filters: name, then patterns.
const char kFilters[] =
    "All Media Files (*.*)|*.wma;*.wmv;*.3gp;*.mkv;*.avi; *.qt; *.mov; *.mpg; *.mpeg; *.vob; *.dat; *.asf; *.rm; "
    "*.rmvb; *.wav; *.mpa; *.mp2; *.mp3; *.au; *.aif; *.aiff; *.snd; *.mid; *.midi; *.rmi|"
    "Video Files (*.mkv;*.wmv;*.avi; *.qt; *.mov; *.mpg; *.mpeg; *.vob; *.dat; *.asf; *.rm; *.rmvb)|*.avi; *.qt; "
    "*.mov;*.wmv; *.mpg; *.mpeg; *.vob; *.dat; *.asf; *.rm; *.rmvb|"
    "Audio files (*.mkv;*.wav; *.mpa; *.mp2; *.mp3; *.au; *.aif; *.aiff; *.snd)|*.wav; *.mpa; *.mp2; *.mp3; *.au; "
    "*.aif; *.aiff; *.snd|"
    "MIDI Files (*.mkv;*.mid, *.midi, *.rmi)|*.mid; *.midi; *.rmi|"
    "All Files (*.*)|*.*||";
// Size of the narrow buffer the open dialog fills, and also of the wide buffer used when
// converting the path.
const int kNameBuffer = 2048;
} // namespace

CDlgMediaPlayer::CDlgMediaPlayer(CWnd* pParent)
    : CShellPanel("CDlgMediaPlayer", IDD), m_hEngine(NULL), m_bPlaying(FALSE), m_bOpening(FALSE), m_bPicture(FALSE),
      m_bFullScreen(FALSE), m_wReceiveUser(0), m_dwReceiveKey(0), m_nLevel(2), m_nTotalSeconds(0),
      m_nCurrentSeconds(0), m_nTimeRepaints(0), m_pMain(NULL)
{
    // The parent is given again when the window is created.
    (void)pParent;
    // The open record starts zeroed, and every level holds the defaults until ReadLevels runs.
    // m_nLevel 2 selects the third level.
    memset(&m_open, 0, sizeof(m_open));
    for (Level& l : m_levels)
        l = Level{150000, 85};
    // An empty layout without the bar, so the time rectangles stay empty until the first sizing.
    m_layout = MediaPlayerLayout::For(CRect(0, 0, 0, 0), FALSE);
}

CDlgMediaPlayer::~CDlgMediaPlayer()
{
    // pfnDestroy is given the address of the handle, not the handle.
    if (m_hEngine != NULL && Api().pfnDestroy != nullptr)
        Api().pfnDestroy(&m_hEngine);
}

// OnSize ignores sizing while m_pMain is null, so once the window exists this call does the first
// layout.
void CDlgMediaPlayer::SetMainFrame(CWnd* pMain)
{
    m_pMain = pMain;
    Record("SetMainFrame");
    if (GetSafeHwnd() != NULL)
    {
        GetClientRect(&m_rcPage);
        LayoutControls();
    }
}

// The executable path has its extension replaced with .ini. For example, C:\app\client.exe gives
// C:\app\client.ini. In C:\dir.v2\client the last dot comes before the last backslash, so nothing
// is cut and the result is C:\dir.v2\client.ini.
CString CDlgMediaPlayer::ClientIniPath() const
{
    char szPath[MAX_PATH];
    const DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    CString s(szPath, (int)n);
    const int nDot = s.ReverseFind('.');
    if (nDot > s.ReverseFind('\\'))
        s = s.Left(nDot);
    return s + ".ini";
}

// Reads sections AVMedia1 up to AVMedia<LEVEL_COUNT>; a missing key keeps the 150000 and 85
// defaults. The current level goes back to 2.
void CDlgMediaPlayer::ReadLevels()
{
    const CString strIni = ClientIniPath();
    for (int i = 0; i < LEVEL_COUNT; i++)
    {
        CString strSection;
        strSection.Format("AVMedia%d", i + 1);
        m_levels[i].dwBitrate = GetPrivateProfileIntA(strSection, "bitrate", 150000, strIni);
        m_levels[i].dwQuality = GetPrivateProfileIntA(strSection, "quality", 85, strIni);
    }
    m_nLevel = 2;
}

// The engine is created only once. The call returns 0 if an engine already exists. If the connect
// fails, the engine stays until DisconnectServer.
int CDlgMediaPlayer::ConnectServer(const char* pszAddress, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword,
                                   IMediaServerEvent* pSink)
{
    Record("ConnectServer %s:%u user=%u", pszAddress, wPort, wUserID);
    if (m_hEngine != NULL || Api().pfnCreate == nullptr)
        return 0;
    m_hEngine = Api().pfnCreate(pSink);
    if (m_hEngine == NULL)
        return 0;
    return Api().pfnConnect(m_hEngine, pszAddress, wPort, wUserID, dwPassword);
}

int CDlgMediaPlayer::DisconnectServer()
{
    Record("DisconnectServer");
    if (m_hEngine == NULL)
        return 0;
    // Destroy runs even when disconnect fails. The handle is then cleared, so a later call returns
    // 0. The result is 1 only when both calls return nonzero.
    const int nDisconnect = Api().pfnDisconnect(m_hEngine);
    const int nDestroy = Api().pfnDestroy(&m_hEngine);
    m_hEngine = NULL;
    return nDisconnect && nDestroy;
}

CString CDlgMediaPlayer::ChooseFile()
{
    char szName[kNameBuffer] = "";
    // The chosen file must exist. The local buffer replaces the dialog's own, and an empty string
    // means the user cancelled.
    CFileDialog dlg(TRUE, "*", NULL, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_READONLY, kFilters, this);
    dlg.m_ofn.lStructSize = sizeof(OPENFILENAMEA);
    dlg.m_ofn.lpstrTitle = "Open File...";
    dlg.m_ofn.lpstrFile = szName;
    dlg.m_ofn.nMaxFile = kNameBuffer;
    dlg.m_ofn.nFilterIndex = 1;
    if (dlg.DoModal() != IDOK)
        return CString();
    return CString(szName);
}

void CDlgMediaPlayer::ShowOpenFailed()
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_OPENMEDIAFILEFAILED"), 0, PROMPT_OK, this,
                   CString());
    dlg.DoModal();
    // Zeroing both counts clears the painted durations when the two time areas are redrawn.
    m_nTotalSeconds = m_nCurrentSeconds = 0;
    if (GetSafeHwnd() != NULL)
    {
        InvalidateRect(m_layout.rcTotalTime);
        InvalidateRect(m_layout.rcCurrentTime);
    }
}

BOOL CDlgMediaPlayer::OpenAndPlay()
{
    Record("OpenAndPlay");
    // Only the presenter shares; asked before the dialog, so nobody picks a file for nothing.
    if (!IsPresenter())
        return FALSE;
    // While this is set, LayoutControls and OnPaint treat the page as playing, and the bar stays
    // up during the open.
    m_bOpening = TRUE;
    const CString strPath = ChooseFile();
    if (strPath.IsEmpty())
    {
        m_bOpening = FALSE;
        return FALSE;
    }
    // The previous file is closed and the position timer stopped first, so no query reaches a
    // closed file.
    if (m_hEngine != NULL)
    {
        m_bPlaying = FALSE;
        m_slider.SetPos(0);
        KillTimer(TIMER_POSITION);
        Api().pfnCloseFile(m_hEngine);
    }
    WCHAR szWide[kNameBuffer];
    // The count includes the terminator. A 10-character path gives nWide 11, so 10 is what is
    // compared with FLUMECAST_MAX_PATH.
    const int nWide = MultiByteToWideChar(CP_ACP, 0, strPath, -1, szWide, kNameBuffer);
    // A path the record cannot hold whole is refused, never cut; without an engine nothing can play.
    if (m_hEngine == NULL || nWide <= 0 || nWide - 1 > FLUMECAST_MAX_PATH)
    {
        m_bOpening = FALSE;
        ShowOpenFailed();
        return FALSE;
    }
    const Level& level = m_levels[m_nLevel];
    // Zeroed on every open so nothing from an earlier file carries over. The memcpy copies the
    // terminator as well.
    memset(&m_open, 0, sizeof(m_open));
    m_open.dwOne = 1;
    memcpy(m_open.szPath, szWide, nWide * sizeof(WCHAR));
    m_open.control.uNotifyMsg = WM_STREAM_NOTIFY;
    // The engine both draws into and notifies this window; its notices arrive as WM_STREAM_NOTIFY
    // in OnStreamNotify.
    m_open.control.hOutput = HandleToULong(GetSafeHwnd());
    m_open.control.hNotify = HandleToULong(GetSafeHwnd());
    // The rectangle is computed with the bar even before m_layout is updated, so the picture
    // leaves room for it.
    m_open.control.rcPicture = MediaPlayerLayout::For(m_rcPage, TRUE).rcPicture;
    m_open.dwReserved588 = m_open.dwReserved592 = 0;
    m_open.control.nPlayState = FLUMECAST_PLAY;
    m_open.dwBitrate = level.dwBitrate;
    m_open.wQuality = m_open.wQualityAgain = (uint16_t)level.dwQuality;
    if (!Api().pfnOpenFile(m_hEngine, &m_open))
    {
        m_bOpening = FALSE;
        ShowOpenFailed();
        return FALSE;
    }
    m_bPlaying = TRUE;
    LayoutControls();
    EnableBar(FALSE, TRUE, TRUE);
    // The query fills dLength, which is used as whole seconds for the slider range and the total
    // time.
    Control(FLUMECAST_QUERY);
    const int nLength = (int)m_open.control.dLength;
    m_slider.SetRange(0, nLength, TRUE);
    // A page size of 10 is set only for files longer than 10 seconds.
    if (nLength > 10)
        m_slider.SetPageSize(10);
    m_nTotalSeconds = nLength;
    InvalidateRect(m_layout.rcTotalTime);
    SetTimer(TIMER_POSITION, 1000, NULL);
    m_bPicture = m_bOpening = FALSE;
    return TRUE;
}

void CDlgMediaPlayer::StopPlay()
{
    Record("StopPlay");
    m_bPlaying = FALSE;
    LayoutControls();
    EnableBar(TRUE, FALSE, FALSE);
    if (m_btnOpen.GetSafeHwnd() != NULL)
        m_btnOpen.EnableWindow(TRUE);
    if (m_slider.GetSafeHwnd() != NULL)
        m_slider.SetPos(0);
    if (GetSafeHwnd() != NULL)
        KillTimer(TIMER_POSITION);
    if (m_hEngine != NULL)
        Api().pfnCloseFile(m_hEngine);
}

int CDlgMediaPlayer::StartReceive(uint16_t wUserID, uint32_t dwKey)
{
    Record("StartReceive %u", wUserID);
    if (m_hEngine == NULL)
        return 0;
    // Clearing the flags makes LayoutControls hide the bar and OnPaint black out the page until
    // the first picture arrives.
    m_bPlaying = m_bOpening = m_bPicture = FALSE;
    LayoutControls();
    // The output player comes from the Player key of the AudioConfig section; it defaults to 0.
    const int nPlayer = GetPrivateProfileIntA("AudioConfig", "Player", 0, ClientIniPath());
    const int nOutput = Api().pfnStartOutput(m_hEngine, GetSafeHwnd(), nPlayer);
    const int nSubscribe = Api().pfnSubscribe(m_hEngine, 1, wUserID, dwKey);
    // The user and key are stored even if either call failed, so StopReceive can still undo the
    // subscription.
    m_wReceiveUser = wUserID;
    m_dwReceiveKey = dwKey;
    return nOutput && nSubscribe;
}

int CDlgMediaPlayer::RestartReceive(uint16_t wUserID, uint32_t dwKey)
{
    Record("RestartReceive %u", wUserID);
    // The user and key are stored before the engine check, so they are kept even when there is no
    // engine.
    m_wReceiveUser = wUserID;
    m_dwReceiveKey = dwKey;
    if (m_hEngine == NULL)
        return 0;
    return Api().pfnSubscribe(m_hEngine, 1, wUserID, dwKey);
}

int CDlgMediaPlayer::StopReceive()
{
    Record("StopReceive");
    // A stored user and key are both required. They are not cleared afterwards, so a repeated call
    // unsubscribes again.
    if (m_hEngine == NULL || m_wReceiveUser == 0 || m_dwReceiveKey == 0)
        return 0;
    const int nSubscribe = Api().pfnSubscribe(m_hEngine, 0, m_wReceiveUser, m_dwReceiveKey);
    const int nOutput = Api().pfnStopOutput(m_hEngine);
    m_bPicture = FALSE;
    if (GetSafeHwnd() != NULL)
        Invalidate();
    return nSubscribe && nOutput;
}

int CDlgMediaPlayer::SetRecordSink(BOOL bOn, IStreamRecordSink* pSink)
{
    Record("SetRecordSink %d", bOn);
    if (m_hEngine == NULL)
        return 0;
    return Api().pfnSetRecordSink(m_hEngine, bOn, pSink);
}

// Every command shares m_open.control. Callers set nPlayState, dPosition or rcPicture before
// calling, and FLUMECAST_QUERY writes dLength and dPosition back. Without an engine, nothing is
// sent and 0 is returned.
int CDlgMediaPlayer::Control(int nCommand)
{
    if (m_hEngine == NULL)
        return 0;
    return Api().pfnControl(m_hEngine, &m_open.control, nCommand);
}

void CDlgMediaPlayer::FitStreamToWindow()
{
    Record("FitStreamToWindow");
    if (m_hEngine != NULL)
        Api().pfnResize(m_hEngine);
}

void CDlgMediaPlayer::ChooseLevel(int nLevel)
{
    // An out-of-range level or the current level is ignored. With an engine the change applies at
    // once; otherwise it only takes effect at the next OpenAndPlay.
    if (nLevel < 0 || nLevel >= LEVEL_COUNT || nLevel == m_nLevel)
        return;
    m_nLevel = nLevel;
    if (m_hEngine != NULL)
        Api().pfnSetQuality(m_hEngine, m_levels[nLevel].dwBitrate, m_levels[nLevel].dwQuality);
}

void CDlgMediaPlayer::OnPlay()
{
    EnableBar(FALSE, TRUE, TRUE);
    m_open.control.nPlayState = FLUMECAST_PLAY;
    Control(FLUMECAST_APPLY_STATE);
}

void CDlgMediaPlayer::OnPause()
{
    EnableBar(TRUE, FALSE, TRUE);
    m_open.control.nPlayState = FLUMECAST_PAUSE;
    Control(FLUMECAST_APPLY_STATE);
}

void CDlgMediaPlayer::OnStop()
{
    EnableBar(TRUE, FALSE, FALSE);
    // Seeking to 0 before stopping makes the next play start at the beginning.
    m_open.control.dPosition = 0;
    Control(FLUMECAST_SEEK);
    m_open.control.nPlayState = FLUMECAST_STOP;
    Control(FLUMECAST_APPLY_STATE);
}

void CDlgMediaPlayer::OnOpen()
{
    // After a successful open, the open button stays disabled for 5 seconds.
    if (OpenAndPlay() && m_btnOpen.GetSafeHwnd() != NULL)
    {
        m_btnOpen.EnableWindow(FALSE);
        SetTimer(TIMER_OPEN_AGAIN, 5000, NULL);
    }
}

void CDlgMediaPlayer::OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    // Slider positions are seconds because OpenAndPlay sets the range from dLength.
    m_open.control.dPosition = m_slider.GetPos();
    Control(FLUMECAST_SEEK);
    *pResult = 0;
}

LRESULT CDlgMediaPlayer::OnStreamNotify(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (wParam == STREAM_NOTIFY_END_OF_FILE)
    {
        // The file plays again from its start, endlessly.
        m_open.control.dPosition = 0;
        Control(FLUMECAST_SEEK);
        m_open.control.nPlayState = FLUMECAST_PLAY;
        Control(FLUMECAST_APPLY_STATE);
    }
    return 0;
}

LRESULT CDlgMediaPlayer::OnStreamPicture(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    if (wParam == STREAM_PICTURE_SHOWN)
    {
        // On receivers, OnPaint stops blacking out the page once this flag is set.
        m_bPicture = TRUE;
        Invalidate();
    }
    return 0;
}

void CDlgMediaPlayer::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_POSITION)
    {
        Control(FLUMECAST_QUERY);
        // m_nTimeRepaints only counts repaints. In full screen the time area is not invalidated.
        m_nCurrentSeconds = (int)m_open.control.dPosition;
        if (!m_bFullScreen)
        {
            m_nTimeRepaints++;
            InvalidateRect(m_layout.rcCurrentTime);
        }
        // While the user holds the slider (pressed or dragging) its position is the user's: setting it here
        // would snap the thumb back and seek to the old position when the button is let go.
        if (::GetCapture() != m_slider.GetSafeHwnd())
            m_slider.SetPos((int)m_open.control.dPosition);
    }
    else if (nIDEvent == TIMER_OPEN_AGAIN)
    {
        KillTimer(TIMER_OPEN_AGAIN);
        // The button is re-enabled only while it is visible.
        if (m_btnOpen.IsWindowVisible())
            m_btnOpen.EnableWindow(TRUE);
    }
    else
        CShellPanel::OnTimer(nIDEvent);
}
