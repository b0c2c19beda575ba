// CDlgShareArea: the screen-share area: the presenter's broadcast rectangle (a hole in the main dialog with a
// red frame, foreground windows moved into it) or the window a viewer sees the broadcast in; it owns the
// broadcast screen object.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "Glasscast.h"

class CDlgShareArea : public CDialog
{
public:
    explicit CDlgShareArea(CWnd* pParent);
    virtual ~CDlgShareArea();
    enum
    {
        IDD = 172,
        FOLLOW_TIMER = 9898,
        FRAME_TIMER = 9899,
        FRAME_PERIOD_MS = 50,
    };

    // Creates the window: a hidden borderless child of pParent with the template id as control id.
    BOOL Create(CWnd* pParent);
    void SetFrameWnd(CWnd* pFrame) { m_pFrameWnd = pFrame; }

    // The broadcast screen object: made and logged in (the base port) with the sink; Login's result, 0 without
    // an object.
    int StartSender(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwAccess, IScreenEvent* pSink);
    void StopSender();
    BOOL StartShare();
    void StopShare();
    BOOL StartView(uint16_t wUserID, uint32_t dwAccess);
    void SetScreenFlag(int nValue);
    BOOL ApplyControlGrant();
    void SetControlGrant(uint8_t bValue);
    // SW_SHOW (5) and 0 also show or hide the object's drawing and return 1; other values go to ShowWindow.
    int ShowArea(int nCmdShow);
    void EnableTracking(BOOL bOn);
    // The main area in the frame window's client coordinates; null only marks the area changed.
    void SetDispArea(const RECT* pRect);
    void ShowFrame(BOOL bOn);

    // What the follow timer knows of a foreground window.
    struct WindowFacts
    {
        bool bFrameExists;
        bool bIsFrame;
        const char* pszTitle;
        bool bVisible;
        bool bMinimized;
        bool bMaximized;
        int nNormalWidth, nNormalHeight; // the normal-position rectangle
        int nScreenWidth, nScreenHeight;
    };
    // Whether a foreground window is moved into the area (the screen deal setting aside).
    static bool ShouldAdopt(const WindowFacts& facts);
    // The hole for a rectangle in client coordinates of a window of the given window and client sizes; false
    // for a degenerate rectangle.
    static bool HoleFor(const RECT& rcClient, int cxWindow, int cxClient, int cyWindow, int cyClient, RECT* pHole);

    IGlasscastScreen* GetScreen() const { return m_pScreen; }
    const RECT& GetSendRect() const { return m_rcDispArea; }
    const RECT& GetHoleRect() const { return m_rcHole; }
    BOOL IsTracking() const { return m_bTracking; }
    BOOL IsChanged() const { return m_bChanged; }
    uint8_t GetControlGrant() const { return m_bControlGrant; }
    HWND GetFollowedWindow() const { return m_hFollowed; }
    void SetScreenDeal(int nDeal) { m_nScreenDeal = nDeal; }
    // One follow tick and one frame update (the timers' work), for tests.
    void FollowTick() { OnFollowTimer(); }
    void UpdateArea(COLORREF cr);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    void OnFollowTimer();
    void FitWindow(HWND hWnd);
    void EraseFrame();
    void CutHole();
    void CloseHole();
    void KillTimers();
    void AfterMoveOrSize();
    static bool ValidRect(const RECT& rc);

    IGlasscastScreen* m_pScreen;
    uint8_t m_bControlGrant;
    RECT m_rcDispArea;  // screen coordinates
    RECT m_rcFrame;     // screen coordinates
    RECT m_rcHole;      // frame window coordinates
    int m_nPeriod;
    UINT_PTR m_nTimerId;
    CWnd* m_pFrameWnd;
    BOOL m_bTracking;
    HWND m_hFollowed;
    BOOL m_bChanged;
    int m_nScreenDeal;
};
