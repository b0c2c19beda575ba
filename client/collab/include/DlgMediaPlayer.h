// CDlgMediaPlayer: the media sharing page: the presenter plays a local file for the room through the stream
// engine, with a control bar; everybody else sees the received stream.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include <functional>
#include "BCMenu.h"
#include "ConfSinks.h"
#include "FlumecastApi.h"
#include "ShellPanel.h"
#include "SkinButton.h"
#include "SkinSliderCtrl.h"

// Where the page puts its parts for a page rectangle (the bar only while a file plays or is being chosen).
struct MediaPlayerLayout
{
    CRect rcPicture;
    CRect rcCurrentTime, rcTotalTime; // empty without the bar
    struct Place
    {
        UINT nID;
        CRect rc;
    } places[6]; // play, pause, open, quality, full screen, slider (empty without the bar)
    static MediaPlayerLayout For(const CRect& rcPage, BOOL bBar);
};

class CDlgMediaPlayer : public CShellPanel
{
public:
    explicit CDlgMediaPlayer(CWnd* pParent);
    virtual ~CDlgMediaPlayer();
    enum
    {
        IDD = 353
    };
    enum
    {
        IDC_QUALITY = 1108,
        IDC_SLIDER = 1124,
        IDC_PLAY = 1125,
        IDC_PAUSE = 1126,
        IDC_STOP = 1127,
        IDC_OPEN = 1128,
        IDC_FULLSCREEN = 1215,
        ID_LEVEL_FIRST = 40000,
        ID_LEVEL_LAST = 40010,
        TIMER_POSITION = 1000,
        TIMER_OPEN_AGAIN = 1001,
        LEVEL_COUNT = 6,
    };
    struct Level
    {
        uint32_t dwBitrate;
        uint32_t dwQuality;
    };

    void SetMainFrame(CWnd* pMain);
    // Who asks for the own lead state (2 = presenter) and who switches the main window's single view.
    void SetLeadStateSource(std::function<int()> fn) { m_leadState = fn; }
    void SetToggleSingleView(std::function<void()> fn) { m_toggleSingleView = fn; }

    int ConnectServer(const char* pszAddress, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword,
                      IMediaServerEvent* pSink);
    int DisconnectServer();
    BOOL OpenAndPlay();
    void StopPlay();
    int StartReceive(uint16_t wUserID, uint32_t dwKey);
    int RestartReceive(uint16_t wUserID, uint32_t dwKey);
    int StopReceive();
    int SetRecordSink(BOOL bOn, IStreamRecordSink* pSink);
    BOOL IsPlaying() const { return m_bPlaying; }
    void SetFullScreenState(BOOL bFullScreen);
    void UpdateTexts();
    void ReloadSkin();
    // The main window was sized: the engine follows the page's new size.
    void FitStreamToWindow();

    // Chooses level i (0-5) as the quality popup does.
    void ChooseLevel(int nLevel);
    // What the page keeps, for its users and tests.
    FLUMECAST_HANDLE GetEngine() const { return m_hEngine; }
    const FlumecastOpenParams& GetOpenParams() const { return m_open; }
    int GetLevelIndex() const { return m_nLevel; }
    const Level& GetLevel(int i) const { return m_levels[i]; }
    int GetTotalSeconds() const { return m_nTotalSeconds; }
    int GetCurrentSeconds() const { return m_nCurrentSeconds; }
    BOOL IsFullScreen() const { return m_bFullScreen; }
    uint16_t GetReceivedUser() const { return m_wReceiveUser; }
    CSkinSliderCtrl& Slider() { return m_slider; }
    // Repaints of the current-time area since the page opened (each second while a file plays).
    int GetTimeRepaints() const { return m_nTimeRepaints; }

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    afx_msg void OnPlay();
    afx_msg void OnPause();
    afx_msg void OnStop();
    afx_msg void OnOpen();
    afx_msg void OnQuality();
    afx_msg void OnFullScreen();
    afx_msg void OnLevel(UINT nID);
    afx_msg void OnSliderReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnStreamNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStreamPicture(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void CreateControls();
    void LayoutControls();
    void ReadLevels();
    CString ClientIniPath() const;
    bool IsPresenter() const { return m_leadState && m_leadState() == 2; }
    const FlumecastApi& Api() const { return GetFlumecastApi(); }
    int Control(int nCommand);
    void EnableBar(BOOL bPlay, BOOL bPause, BOOL bStop);
    void ShowOpenFailed();
    void BuildQualityMenu(BCMenu& menu);
    // The chosen file's path, or empty when the dialog was cancelled.
    CString ChooseFile();

    FLUMECAST_HANDLE m_hEngine;
    BOOL m_bPlaying, m_bOpening, m_bPicture, m_bFullScreen;
    uint16_t m_wReceiveUser;
    uint32_t m_dwReceiveKey;
    Level m_levels[LEVEL_COUNT];
    int m_nLevel;
    int m_nTotalSeconds, m_nCurrentSeconds;
    int m_nTimeRepaints;
    CRect m_rcPage;
    MediaPlayerLayout m_layout;
    FlumecastOpenParams m_open;
    CWnd* m_pMain;
    std::function<int()> m_leadState;
    std::function<void()> m_toggleSingleView;
    CSkinButton m_btnPlay, m_btnPause, m_btnStop, m_btnOpen, m_btnQuality, m_btnFullScreen;
    CSkinSliderCtrl m_slider;
    CToolTipCtrl m_tooltip;
};
