// CDlgAudioLevel: mute buttons (latched = sound on), volume sliders set on release, level bars from the poll.
#include "DlgAudioLevel.h"

#include <commctrl.h>

#include "SkinConfig.h"
#include "Sonoveil.h"

namespace
{
// Default for s_pfnCommandPanel: with no panel, PreTranslateMessage consumes WM_AUDIO_LEVEL_ATTACH
// without answering.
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

// One side of the panel: its controls' places and the mute button's skin pictures.
struct PanelSide
{
    // Control IDs of this side's mute button, volume slider and level bar.
    UINT nMute, nVolume, nLevel;
    const char* pszText;
    CRect rcMute, rcVolume, rcLevel;
    // Skin picture IDs for the mute button, passed to SetBitmaps in this order.
    int nNormal, nHover, nOnNormal, nOnHover;
};

const PanelSide kSides[] = {
    {CDlgAudioLevel::IDC_MIC_MUTE, CDlgAudioLevel::IDC_MIC_VOLUME, CDlgAudioLevel::IDC_MIC_LEVEL, "Mic",
     CRect(4, 9, 25, 30), CRect(24, 8, 97, 20), CRect(23, 28, 96, 37), 301, 303, 300, 302},
    {CDlgAudioLevel::IDC_SPEAKER_MUTE, CDlgAudioLevel::IDC_SPEAKER_VOLUME, CDlgAudioLevel::IDC_SPEAKER_LEVEL, "Spe",
     CRect(103, 9, 124, 30), CRect(125, 8, 198, 20), CRect(124, 28, 197, 37), 305, 307, 304, 306},
};

// Thumb and channel picture IDs shared by both sliders and used again when the skin is reloaded.
const UINT kThumb = 123, kChannelAfter = 310, kChannelBefore = 311;
const int kThumbWidth = 9, kThumbHeight = 12;
} // namespace

// Non-const static pointer that yields the command panel window; it starts as NoCommandPanel and
// can be reassigned.
HWND (*CDlgAudioLevel::s_pfnCommandPanel)() = NoCommandPanel;

BEGIN_MESSAGE_MAP(CDlgAudioLevel, CShellPanel)
ON_WM_TIMER()
ON_WM_PAINT()
ON_BN_CLICKED(IDC_MIC_MUTE, OnMicMute)
ON_BN_CLICKED(IDC_SPEAKER_MUTE, OnSpeakerMute)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_MIC_VOLUME, OnMicReleased)
ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_SPEAKER_VOLUME, OnSpeakerReleased)
END_MESSAGE_MAP()

CDlgAudioLevel::CDlgAudioLevel(CWnd* pParent) : CShellPanel("CDlgAudioLevel", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
    // m_cs guards m_pAudio and the mute flags between SetMediaEngine/Release and the UI handlers;
    // it is deleted only in the destructor.
    InitializeCriticalSection(&m_cs);
}

CDlgAudioLevel::~CDlgAudioLevel()
{
    DeleteCriticalSection(&m_cs);
}

// Scales an engine level by 1.2 and caps it at 100 for the 0-100 bar, e.g. 50 gives 60 and 90
// gives 108, shown as 100.
int CDlgAudioLevel::BarFor(int nLevel)
{
    const int n = nLevel * 12 / 10;
    return n > 100 ? 100 : n;
}

BOOL CDlgAudioLevel::OnInitDialog()
{
    CShellPanel::OnInitDialog();
    // Registers the common control classes so the trackbars and progress bars below can be
    // created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    CSkinButton* const buttons[] = {&m_btnMic, &m_btnSpeaker};
    CSkinSliderCtrl* const sliders[] = {&m_sliderMic, &m_sliderSpeaker};
    CSkinProgressCtrl* const bars[] = {&m_barMic, &m_barSpeaker};
    for (int i = 0; i < 2; ++i)
    {
        const PanelSide& side = kSides[i];
        buttons[i]->Create(side.pszText, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, side.rcMute, this, side.nMute);
        sliders[i]->Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_NOTICKS, side.rcVolume, this, side.nVolume);
        sliders[i]->ShowPercentTip(TRUE);
        sliders[i]->CreateThumb(kThumb, kThumbWidth, kThumbHeight);
        sliders[i]->SetRange(0, 100, TRUE);
        bars[i]->Create(WS_CHILD | WS_VISIBLE, side.rcLevel, this, side.nLevel);
        bars[i]->SetRange(0, 100);
        // Both start with the sound on.
        buttons[i]->SetCheck(TRUE);
    }
    // Pictures are set only after every control exists, because LoadSkinPictures skips any control
    // without a window.
    LoadSkinPictures();
    // Starts the periodic Poll that keeps the sliders, bars and mute buttons in line with the
    // engine.
    SetTimer(TIMER_POLL, POLL_MS, NULL);
    return TRUE;
}

void CDlgAudioLevel::SetMediaEngine(ISonoveilAudio* pAudio)
{
    // The swap waits for any toggle, locked volume set or Poll that is calling the engine under
    // the same lock.
    Lock lock(m_cs);
    m_pAudio = pAudio;
    Record("SetMediaEngine %s", pAudio ? "set" : "none");
}

void CDlgAudioLevel::Release()
{
    // A muted speaker is toggled back on while m_pAudio is still set, since the toggle reaches the
    // engine only when m_pAudio is non-null.
    if (m_bSpeakerMuted)
        ToggleSpeakerMute();
    // The timer exists only while the window does; killing it stops further Poll calls before the
    // engine is cleared.
    if (GetSafeHwnd() != NULL)
        KillTimer(TIMER_POLL);
    Lock lock(m_cs);
    m_pAudio = NULL;
    Record("Release");
}

void CDlgAudioLevel::LoadSkinPictures()
{
    CSkinButton* const buttons[] = {&m_btnMic, &m_btnSpeaker};
    CSkinSliderCtrl* const sliders[] = {&m_sliderMic, &m_sliderSpeaker};
    for (int i = 0; i < 2; ++i)
    {
        const PanelSide& side = kSides[i];
        if (buttons[i]->GetSafeHwnd() != NULL)
            buttons[i]->SetBitmaps(side.nNormal, 0, side.nHover, 0, side.nOnNormal, 0, side.nOnHover);
        if (sliders[i]->GetSafeHwnd() == NULL)
            continue;
        // The channel pictures size the slider to themselves: it is put back in its place after.
        sliders[i]->SetChannelBitmaps(kChannelAfter, kChannelBefore);
        sliders[i]->MoveWindow(&side.rcVolume);
    }
}

// Flips the flag and checks the button when sound is on. It then sends 1 (muted) or 0 to the
// engine; with no engine, only the flag and button change.
void CDlgAudioLevel::ToggleMute(BOOL* pbMuted, CSkinButton* pButton, int nParam)
{
    Lock lock(m_cs);
    *pbMuted = !*pbMuted;
    if (pButton->GetSafeHwnd() != NULL)
        pButton->SetCheck(!*pbMuted);
    if (m_pAudio != NULL)
    {
        int32_t nValue = *pbMuted ? 1 : 0;
        m_pAudio->SetParam(nParam, &nValue);
    }
}

void CDlgAudioLevel::ToggleMicMute()
{
    ToggleMute(&m_bMicMuted, &m_btnMic, PARAM_MIC_MUTE);
}

void CDlgAudioLevel::ToggleSpeakerMute()
{
    ToggleMute(&m_bSpeakerMuted, &m_btnSpeaker, PARAM_SPEAKER_MUTE);
}

void CDlgAudioLevel::OnMicMute()
{
    ToggleMicMute();
}

void CDlgAudioLevel::OnSpeakerMute()
{
    ToggleSpeakerMute();
}

// bLocked says whether m_cs is taken around the engine call. The slider handlers pass true; the
// WM_AUDIO_LEVEL_SET path in PreTranslateMessage passes false.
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
    // The volume reaches the engine only when the slider lets go of the mouse, not on every move.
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
    // Zero-filled, so with no engine the bars drop to 0 and the sliders move to 0.
    int32_t values[6] = {};
    {
        Lock lock(m_cs);
        if (m_pAudio != NULL)
        {
            for (int i = 0; i < 6; ++i)
                m_pAudio->GetParam(ids[i], &values[i]);
            // A mute state that differs in the engine is taken over and the button is re-checked;
            // an unchanged state touches nothing.
            if ((values[4] != 0) != (m_bSpeakerMuted != 0))
            {
                m_bSpeakerMuted = values[4] != 0;
                m_btnSpeaker.SetCheck(!m_bSpeakerMuted);
            }
            if ((values[5] != 0) != (m_bMicMuted != 0))
            {
                m_bMicMuted = values[5] != 0;
                m_btnMic.SetCheck(!m_bMicMuted);
            }
        }
    }
    // Bars and sliders are updated after the lock is released, from the values copied out.
    m_barMic.SetPos(BarFor(values[1]));
    m_barSpeaker.SetPos(BarFor(values[3]));
    // A slider moves only when the engine's volume differs from the last value shown, so a drag in
    // progress is not pulled back each tick while the engine value stays the same.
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
    // Enter and Escape are swallowed before the base class can handle them.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    // For the two custom messages wParam names the channel; any other wParam makes nVolumeParam
    // the speaker's, but bChannel then blocks its use.
    const bool bChannel = pMsg->wParam == CHANNEL_MIC || pMsg->wParam == CHANNEL_SPEAKER;
    const int nVolumeParam = pMsg->wParam == CHANNEL_MIC ? PARAM_MIC_VOLUME : PARAM_SPEAKER_VOLUME;
    // Attach request: the channel's current volume is posted back to the command panel as lParam.
    // With no engine the reply carries 0 and no channel check is made; an unknown channel gets no
    // reply.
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
        // Set request: lParam is the new volume for the channel in wParam. With no engine the
        // message is consumed; an unknown channel falls through to the base class.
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
    // Fills the background and draws a one-pixel line down the right edge in the skin's line
    // colour.
    dc.FillSolidRect(&rc, g_crBackCol);
    CPen pen(PS_SOLID, 1, g_crLineCol);
    // The old pen is selected back before the local pen is destroyed at the end of the scope.
    CPen* pOld = dc.SelectObject(&pen);
    dc.MoveTo(rc.right - 1, 0);
    dc.LineTo(rc.right - 1, rc.bottom);
    dc.SelectObject(pOld);
}

void CDlgAudioLevel::ReloadSkin()
{
    Record("ReloadSkin");
    if (GetSafeHwnd() == NULL)
        return;
    LoadSkinPictures();
    // Thumbs are replaced rather than created because both sliders already got one in
    // OnInitDialog.
    m_sliderMic.ReplaceThumb(kThumb, kThumbWidth, kThumbHeight);
    m_sliderSpeaker.ReplaceThumb(kThumb, kThumbWidth, kThumbHeight);
    Invalidate();
    // The child controls are invalidated as well as the panel so they repaint with the new
    // pictures.
    for (CWnd* pCtl : {(CWnd*)&m_btnMic, (CWnd*)&m_btnSpeaker, (CWnd*)&m_sliderMic, (CWnd*)&m_sliderSpeaker})
        pCtl->Invalidate();
}
