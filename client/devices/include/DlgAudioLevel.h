// CDlgAudioLevel: the microphone and speaker panel: mute buttons, volume sliders and level bars over the media
// engine's audio interface, polled every 100 ms, and the command panel's volume queries and steps.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>

#include "ShellPanel.h"
#include "SkinButton.h"
#include "SkinProgressCtrl.h"
#include "SkinSliderCtrl.h"

class ISonoveilAudio;

class CDlgAudioLevel : public CShellPanel
{
public:
    explicit CDlgAudioLevel(CWnd* pParent);
    ~CDlgAudioLevel() override;
    enum
    {
        IDD = 165,
        IDC_MIC_MUTE = 1005,
        IDC_MIC_VOLUME = 1001,
        IDC_MIC_LEVEL = 1002,
        IDC_SPEAKER_MUTE = 1006,
        IDC_SPEAKER_VOLUME = 1003,
        IDC_SPEAKER_LEVEL = 1004,
        TIMER_POLL = 1000,
        POLL_MS = 100,
        WM_AUDIO_LEVEL_ATTACH = 29816,
        WM_AUDIO_LEVEL_SET = 29817,
        CHANNEL_MIC = 3,
        CHANNEL_SPEAKER = 4,
        PARAM_SPEAKER_VOLUME = 5,
        PARAM_MIC_VOLUME = 6,
        PARAM_SPEAKER_MUTE = 7,
        PARAM_MIC_MUTE = 8,
        PARAM_MIC_LEVEL = 101,
        PARAM_SPEAKER_LEVEL = 102,
    };

    // The engine's audio interface (media object 0) or NULL.
    void SetMediaEngine(ISonoveilAudio* pAudio);
    // Unmutes a muted speaker, stops the poll and drops the engine.
    void Release();
    BOOL IsMicMuted() const { return m_bMicMuted; }
    BOOL IsSpeakerMuted() const { return m_bSpeakerMuted; }
    void ToggleMicMute();
    void ToggleSpeakerMute();
    void ReloadSkin();
    // One poll of the engine (the timer's work).
    void Poll();

    // A level bar's position for a signal level: 12/10 of it, at most 100.
    static int BarFor(int nLevel);
    // The command panel's window (NULL: none); the main program gives its own.
    static HWND (*s_pfnCommandPanel)();

    ISonoveilAudio* m_pAudio = NULL;
    // The mute buttons are latched (their "checked" pictures) while the sound is on.
    CSkinButton m_btnMic, m_btnSpeaker;
    CSkinSliderCtrl m_sliderMic, m_sliderSpeaker;
    CSkinProgressCtrl m_barMic, m_barSpeaker;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg void OnMicMute();
    afx_msg void OnSpeakerMute();
    afx_msg void OnMicReleased(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnSpeakerReleased(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ToggleMute(BOOL* pbMuted, CSkinButton* pButton, int nParam);
    // The skin's pictures of the buttons and sliders, and the sliders' places (set-up and skin change).
    void LoadSkinPictures();
    void SetVolume(int nParam, int nValue, bool bLocked);

    CRITICAL_SECTION m_cs;
    BOOL m_bMicMuted = FALSE;
    BOOL m_bSpeakerMuted = FALSE;
    int m_nShownMic = 0;
    int m_nShownSpeaker = 0;
};
