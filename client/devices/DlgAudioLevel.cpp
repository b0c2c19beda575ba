// CDlgAudioLevel: mute buttons (checked = sound on), volume sliders set on release, level bars from the poll.
#include "DlgAudioLevel.h"

#include <commctrl.h>

#include "SkinConfig.h"
#include "Sonoveil.h"

namespace
{
HWND NoCommandPanel()
{
    return NULL;
}

// Holds the panel's lock for a scope.
class Lock
{
public:
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~Lock() { LeaveCriticalSection(&m_cs); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

struct PanelControl
{
    UINT nID;
    const char* pszClass;
    DWORD dwStyle;
    const char* pszText;
    int x, y, cx, cy;
};

const PanelControl kControls[] = {
    {CDlgAudioLevel::IDC_MIC_MUTE, "BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE, "Mic", 4, 9, 21, 21},
    {CDlgAudioLevel::IDC_MIC_VOLUME, TRACKBAR_CLASSA, TBS_HORZ | TBS_NOTICKS | TBS_TOOLTIPS, "", 24, 8, 73, 12},
    {CDlgAudioLevel::IDC_MIC_LEVEL, PROGRESS_CLASSA, PBS_SMOOTH, "", 23, 28, 73, 9},
    {CDlgAudioLevel::IDC_SPEAKER_MUTE, "BUTTON", BS_AUTOCHECKBOX | BS_PUSHLIKE, "Spe", 103, 9, 21, 21},
    {CDlgAudioLevel::IDC_SPEAKER_VOLUME, TRACKBAR_CLASSA, TBS_HORZ | TBS_NOTICKS | TBS_TOOLTIPS, "", 125, 8, 73, 12},
    {CDlgAudioLevel::IDC_SPEAKER_LEVEL, PROGRESS_CLASSA, PBS_SMOOTH, "", 124, 28, 73, 9},
};
} // namespace

HWND (*CDlgAudioLevel::s_pfnCommandPanel)() = NoCommandPanel;

BEGIN_MESSAGE_MAP(CDlgAudioLevel, CShellPanel)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_BN_CLICKED(IDC_MIC_MUTE, OnMicMute)
ON_BN_CLICKED(IDC_SPEAKER_MUTE, OnSpeakerMute)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_MIC_VOLUME, OnMicReleased)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SPEAKER_VOLUME, OnSpeakerReleased)
END_MESSAGE_MAP()

CDlgAudioLevel::CDlgAudioLevel(CWnd* pParent) : CShellPanel("CDlgAudioLevel", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
    InitializeCriticalSection(&m_cs);
}

CDlgAudioLevel::~CDlgAudioLevel()
{
    DeleteCriticalSection(&m_cs);
}

int CDlgAudioLevel::BarFor(int nLevel)
{
    const int n = nLevel * 12 / 10;
    return n > 100 ? 100 : n;
}

BOOL CDlgAudioLevel::OnInitDialog()
{
    CShellPanel::OnInitDialog();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    for (const PanelControl& c : kControls)
        ::CreateWindowExA(0, c.pszClass, c.pszText, WS_CHILD | WS_VISIBLE | c.dwStyle, c.x, c.y, c.cx, c.cy, m_hWnd,
                          (HMENU)(UINT_PTR)c.nID, AfxGetInstanceHandle(), NULL);
    m_sliderMic.Attach(::GetDlgItem(m_hWnd, IDC_MIC_VOLUME));
    m_sliderSpeaker.Attach(::GetDlgItem(m_hWnd, IDC_SPEAKER_VOLUME));
    m_barMic.Attach(::GetDlgItem(m_hWnd, IDC_MIC_LEVEL));
    m_barSpeaker.Attach(::GetDlgItem(m_hWnd, IDC_SPEAKER_LEVEL));
    for (CSliderCtrl* p : {&m_sliderMic, &m_sliderSpeaker})
        p->SetRange(0, 100, TRUE);
    for (CProgressCtrl* p : {&m_barMic, &m_barSpeaker})
        p->SetRange(0, 100);
    CheckDlgButton(IDC_MIC_MUTE, BST_CHECKED);
    CheckDlgButton(IDC_SPEAKER_MUTE, BST_CHECKED);
    SetTimer(TIMER_POLL, POLL_MS, NULL);
    return TRUE;
}

void CDlgAudioLevel::SetMediaEngine(ISonoveilAudio* pAudio)
{
    Lock lock(m_cs);
    m_pAudio = pAudio;
    Record("SetMediaEngine %s", pAudio ? "set" : "none");
}

void CDlgAudioLevel::Release()
{
    if (m_bSpeakerMuted)
        ToggleSpeakerMute();
    if (GetSafeHwnd() != NULL)
        KillTimer(TIMER_POLL);
    Lock lock(m_cs);
    m_pAudio = NULL;
    Record("Release");
}

void CDlgAudioLevel::ToggleMute(BOOL* pbMuted, UINT nButton, int nParam)
{
    Lock lock(m_cs);
    *pbMuted = !*pbMuted;
    if (GetSafeHwnd() != NULL)
        CheckDlgButton(nButton, *pbMuted ? BST_UNCHECKED : BST_CHECKED);
    if (m_pAudio != NULL)
    {
        int32_t nValue = *pbMuted ? 1 : 0;
        m_pAudio->SetParam(nParam, &nValue);
    }
}

void CDlgAudioLevel::ToggleMicMute()
{
    ToggleMute(&m_bMicMuted, IDC_MIC_MUTE, PARAM_MIC_MUTE);
}

void CDlgAudioLevel::ToggleSpeakerMute()
{
    ToggleMute(&m_bSpeakerMuted, IDC_SPEAKER_MUTE, PARAM_SPEAKER_MUTE);
}

void CDlgAudioLevel::OnMicMute()
{
    ToggleMicMute();
}

void CDlgAudioLevel::OnSpeakerMute()
{
    ToggleSpeakerMute();
}

void CDlgAudioLevel::SetVolume(int nParam, int nValue, bool bLocked)
{
    if (bLocked)
        EnterCriticalSection(&m_cs);
    if (m_pAudio != NULL)
    {
        int32_t n = nValue;
        m_pAudio->SetParam(nParam, &n);
    }
    if (bLocked)
        LeaveCriticalSection(&m_cs);
}

void CDlgAudioLevel::OnMicReleased(NMHDR*, LRESULT* pResult)
{
    SetVolume(PARAM_MIC_VOLUME, m_sliderMic.GetPos(), true);
    *pResult = 0;
}

void CDlgAudioLevel::OnSpeakerReleased(NMHDR*, LRESULT* pResult)
{
    SetVolume(PARAM_SPEAKER_VOLUME, m_sliderSpeaker.GetPos(), true);
    *pResult = 0;
}

void CDlgAudioLevel::Poll()
{
    // Microphone volume and level, speaker volume and level, speaker mute, microphone mute.
    const int ids[] = {PARAM_MIC_VOLUME, PARAM_MIC_LEVEL, PARAM_SPEAKER_VOLUME, PARAM_SPEAKER_LEVEL,
                       PARAM_SPEAKER_MUTE, PARAM_MIC_MUTE};
    int32_t values[6] = {};
    {
        Lock lock(m_cs);
        if (m_pAudio != NULL)
        {
            for (int i = 0; i < 6; ++i)
                m_pAudio->GetParam(ids[i], &values[i]);
            if ((values[4] != 0) != (m_bSpeakerMuted != 0))
            {
                m_bSpeakerMuted = values[4] != 0;
                CheckDlgButton(IDC_SPEAKER_MUTE, m_bSpeakerMuted ? BST_UNCHECKED : BST_CHECKED);
            }
            if ((values[5] != 0) != (m_bMicMuted != 0))
            {
                m_bMicMuted = values[5] != 0;
                CheckDlgButton(IDC_MIC_MUTE, m_bMicMuted ? BST_UNCHECKED : BST_CHECKED);
            }
        }
    }
    m_barMic.SetPos(BarFor(values[1]));
    m_barSpeaker.SetPos(BarFor(values[3]));
    if (values[2] != m_nShownSpeaker)
    {
        m_nShownSpeaker = values[2];
        m_sliderSpeaker.SetPos(values[2]);
        m_sliderSpeaker.Invalidate();
    }
    if (values[0] != m_nShownMic)
    {
        m_nShownMic = values[0];
        m_sliderMic.SetPos(values[0]);
        m_sliderMic.Invalidate();
    }
}

void CDlgAudioLevel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_POLL)
        Poll();
    else
        CShellPanel::OnTimer(nIDEvent);
}

BOOL CDlgAudioLevel::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    const bool bChannel = pMsg->wParam == CHANNEL_MIC || pMsg->wParam == CHANNEL_SPEAKER;
    const int nVolumeParam = pMsg->wParam == CHANNEL_MIC ? PARAM_MIC_VOLUME : PARAM_SPEAKER_VOLUME;
    if (pMsg->message == WM_AUDIO_LEVEL_ATTACH)
    {
        const HWND hPanel = s_pfnCommandPanel();
        if (hPanel == NULL)
            return TRUE;
        if (m_pAudio == NULL)
        {
            ::PostMessageA(hPanel, WM_AUDIO_LEVEL_ATTACH, pMsg->wParam, 0);
            return TRUE;
        }
        if (bChannel)
        {
            int32_t nValue = 0;
            m_pAudio->GetParam(nVolumeParam, &nValue);
            ::PostMessageA(hPanel, WM_AUDIO_LEVEL_ATTACH, pMsg->wParam, nValue);
        }
    }
    else if (pMsg->message == WM_AUDIO_LEVEL_SET)
    {
        if (m_pAudio == NULL)
            return TRUE;
        if (bChannel)
            SetVolume(nVolumeParam, int(pMsg->lParam), false);
    }
    return CShellPanel::PreTranslateMessage(pMsg);
}

void CDlgAudioLevel::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, g_crBackCol);
    CPen pen(PS_SOLID, 1, g_crLineCol);
    CPen* pOld = dc.SelectObject(&pen);
    dc.MoveTo(rc.right - 1, 0);
    dc.LineTo(rc.right - 1, rc.bottom);
    dc.SelectObject(pOld);
}

void CDlgAudioLevel::OnDestroy()
{
    for (CWnd* pCtl : {(CWnd*)&m_sliderMic, (CWnd*)&m_sliderSpeaker, (CWnd*)&m_barMic, (CWnd*)&m_barSpeaker})
        if (pCtl->m_hWnd != NULL)
            pCtl->Detach();
    CShellPanel::OnDestroy();
}

void CDlgAudioLevel::ReloadSkin()
{
    Record("ReloadSkin");
    if (GetSafeHwnd() != NULL)
        Invalidate();
}
