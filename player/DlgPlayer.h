// CDlgPlayer: the player's main window: replay panel above the control bar, the full-screen bar, and the
// recording reader's control (open, play, pause, stop, seek, close) with the records it delivers.
#pragma once

#include <afxwin.h>

#include <atomic>

#include "DlgPlayerControlBar.h"
#include "DlgPlayerFullScreenBar.h"
#include "DlgReplayPanel.h"
#include "ReaderLink.h"
#include "resource.h"

class CDlgPlayer : public CDialog
{
public:
    enum
    {
        IDD = IDD_PLAYER
    };
    enum
    {
        STATE_PLAYING = 0,
        STATE_PAUSED = 1,
        STATE_STOPPED = 2
    };
    enum
    {
        BOTTOM_BAR_HEIGHT = 58,
        MAX_PATH_CHARS = 259
    };

    CDlgPlayer(LPCSTR lpszFile, CWnd* pParent = NULL);
    virtual ~CDlgPlayer();

    // Shows the window without a modal loop of its own (tests); DoModal is the program's way.
    BOOL CreateModeless();

    void OpenFile(LPCSTR lpszPath);
    void Play();
    void Pause(BOOL bRecreateScreen);
    void Stop();
    void Seek(int nMs);
    void CloseReader();
    void SetFullScreen(BOOL bOn);
    void ToggleMute();
    BOOL IsMuted() const;
    void LayoutChildren();

    int GetState() const { return m_nState.load(); }
    DWORD GetDuration() const { return m_dwDuration; }
    DWORD GetPosition() const { return m_dwPosition.load(); }
    BOOL IsFullScreen() const { return m_bFullScreen; }
    void* GetReader() const { return m_hReader; }
    // The path the last failed open named ("" when the last open worked).
    const CString& GetFailedPath() const { return m_strFailedPath; }
    LONG GetOpenSerial() const { return m_nOpenSerial.load(); }

    CDlgPlayerControlBar& ControlBar() { return m_wndControlBar; }
    CDlgReplayPanel& ReplayPanel() { return m_wndReplayPanel; }
    CDlgPlayerFullScreenBar* FullScreenBar() { return m_pFullScreenBar; }

    // The reader's callback (play thread): hands the record to OnReaderData of the CDlgPlayer in pUser.
    static int __cdecl ReaderDataCallback(void* pUser, unsigned int nStreamID, DWORD dwFlags,
                                          const void* pPayload, int nLength, DWORD dwTime);
    void OnReaderData(unsigned int nStreamID, DWORD dwFlags, const void* pPayload, int nLength, DWORD dwTime);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    void TearDown();
    void PaintBackground(CDC* pDC);

    afx_msg LRESULT OnPlayerEnd(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHookKey(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHookMouse(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenFailed(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleFullScreen(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    CDlgPlayerFullScreenBar* m_pFullScreenBar;
    HICON m_hIcon;
    void* m_hReader;
    std::atomic<int> m_nState;
    BOOL m_bFullScreen;
    RECT m_rcSaved;
    DWORD m_dwDuration;
    std::atomic<DWORD> m_dwPosition;
    BOOL m_bChildrenCreated;
    CDlgPlayerControlBar m_wndControlBar;
    CString m_strFile;
    CDlgReplayPanel m_wndReplayPanel;
    int m_nBottomBarHeight;

    CReaderLink m_reader;
    std::atomic<LONG> m_nOpenSerial; // one more for every open, so that a late end of an earlier one is ignored
    CString m_strFailedPath;
    BOOL m_bTornDown;
};
