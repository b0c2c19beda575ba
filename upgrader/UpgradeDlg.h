// CUpgradeDlg: the upgrader's progress window: downloads the installer, checks it, runs it and waits.
#pragma once

#include <afxcmn.h>

#include "SkinButton.h"
#include "SkinFramePainter.h"
#include "TransparentStatic.h"
#include "UpgradeArgs.h"

class CFerrymoorLink;
class CInstallerCheck;

class CUpgradeDlg : public CDialog
{
public:
    enum { IDD = 102 };
    enum
    {
        TIMER_POLL = 1000,      // 100 ms: polls the download
        TIMER_DOTS = 1001,      // 1 s: the dots after the message
        TIMER_INSTALLER = 1002, // 1 s: moves the bar while the installer runs and watches for its end
        TIMER_TOPMOST = 2008,   // 10 ms: keeps the window on top
    };
    // How the window ended; the program's exit code.
    enum Outcome
    {
        OUTCOME_INSTALLED = 0,       // the installer ran and ended
        OUTCOME_BAD_ARGUMENTS = 1,   // (set by the application: no window was shown)
        OUTCOME_DOWNLOAD_FAILED = 2, // the download failed or never started
        OUTCOME_REFUSED = 3,         // the downloaded file failed the installer check
        OUTCOME_START_FAILED = 4,    // the installer did not start
        OUTCOME_CLOSED = 5,          // the user closed the window (or it ended otherwise)
        OUTCOME_INSTALL_FAILED = 6,  // the installer ran and ended with an error code
    };

    CUpgradeDlg(const UpgradeArgs& args, CFerrymoorLink* pTransfer, CInstallerCheck* pCheck, CWnd* pParent = NULL);
    virtual ~CUpgradeDlg();

    int GetTaskId() const { return m_nTaskId; }
    Outcome GetOutcome() const { return m_outcome; }
    HANDLE GetInstallerProcess() const { return m_hProcess; }
    // The installer's exit code once it has ended.
    DWORD GetInstallerExitCode() const { return m_dwInstallerExit; }
    const CString& GetMessageText() const { return m_strMessage; }

    // Pause between the finished text and the end of the program.
    DWORD m_dwEndPauseMs;

protected:
    virtual BOOL OnInitDialog();
    // Timers and the end of the program go through these, so that a test can drive the window's clock.
    virtual void StartTimer(UINT_PTR nIDEvent, UINT nElapse);
    virtual void StopTimer(UINT_PTR nIDEvent);
    virtual void QuitProgram();

    void LoadFrameBitmaps();
    void SetUpLabels();
    void SetUpButtons();
    void PlaceWindowAndControls();
    void StartDownload();
    void PollDownload();
    void ShowDots();
    void RunInstaller();
    void WatchInstaller();
    // Tells the user (a text key of the language file), deletes the installer file and ends the program.
    void FailAndQuit(LPCSTR pszTextKey, Outcome outcome);
    void FailAndQuitWithText(const CString& strText, Outcome outcome);
    void ShowPercent(int nPercent);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()

    const UpgradeArgs& m_args;
    CFerrymoorLink* m_pTransfer;
    CInstallerCheck* m_pCheck;

    CProgressCtrl m_progress;              // 1000
    CSkinButton m_btnClose;                // 1004
    CSkinButton m_btnSmallClose;           // 1006
    CTransparentStatic m_title;            // 1005
    CTransparentStatic m_message;          // 1001
    CTransparentStatic m_percent;          // 1002
    CString m_strMessage;                  // 1001's text after translation
    HICON m_hIcon;
    int m_nTaskId;
    HANDLE m_hProcess;
    DWORD m_dwInstallerExit;
    BOOL m_bInitialized;
    CSkinFramePainter m_frame; // title bar 144 to 146, bottom edge 134 to 136
    int m_nDots;           // dots shown next, less one
    int m_nInstallerTicks; // seconds the installer has run
    Outcome m_outcome;
};
