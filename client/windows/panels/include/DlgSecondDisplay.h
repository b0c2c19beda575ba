// CDlgSecondDisplay: the wall on a second monitor: it takes the video windows or one content window as its
// children, lays them out maximised on monitor 1, and gives them back to the main window.
#pragma once

#include <afxwin.h>
#include "WallLayout.h"

class Vdlgbase;

// What the wall asks of the main window.
class ISecondDisplayHost
{
public:
    virtual ~ISecondDisplayHost() {}
    // The window the attached windows come from and return to.
    virtual CWnd* GetWallHomeWindow() = 0;
    // The main window's periodic work runs faster while the wall shows.
    virtual void EnableSecondDisplayTimer(BOOL bOn) = 0;
    // The share area shows (nShow) through the main window.
    virtual int ShowShareAreaWnd(int nShow) = 0;
};

// Makes the new parent's window the parent of the child's; the previous parent (NULL when there is none).
HWND ReparentWindow(CWnd* pChild, CWnd* pNewParent);

class CDlgSecondDisplay : public CDialog
{
public:
    explicit CDlgSecondDisplay(ISecondDisplayHost* pHost = NULL);
    enum
    {
        IDD = 390,
        VIDEO_COUNT = 37,
    };

    // Creates the hidden wall, a top-level window without parent.
    BOOL CreateWall();
    int GetMonitorCount() const { return m_nMonitors; }
    int GetMode() const { return m_nMode; }
    BOOL IsShown() const { return m_bShown; }
    // The work area of monitor i (left and top -1, width and height 0 when there is no such monitor).
    int GetMonitorLeft(int i) const;
    int GetMonitorTop(int i) const;
    int GetMonitorWidth(int i) const;
    int GetMonitorHeight(int i) const;

    // Shows the wall maximised on monitor 1, or hides it; 0 when it cannot show (fewer than two monitors).
    int Show(BOOL bOn);
    // Modes 1 (one video), 2 (reserved) and 3 (the grid): the 37 video windows go onto the wall; 0 for
    // another mode (the wall then stays shown and empty).
    int AttachVideoWindows(Vdlgbase** ppVideos, int nMode);
    // Modes 4 (whiteboard), 5 (media page) and 6 (share area): the window goes onto the wall; 0 for another.
    int AttachWindow(CWnd* pWnd, int nMode);
    // Every window goes back to the main window; with bHide the wall hides too. Always 1.
    int DetachAll(BOOL bHide);
    // Places the attached windows.
    void Layout();

    // The monitor functions the wall probes with (the system's by default, taken at run time); tests give
    // their own before the wall is made.
    static PFN_WallMonitorFromPoint s_pfnMonitorFromPoint;
    static PFN_WallGetMonitorInfo s_pfnGetMonitorInfo;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void FindMonitors();
    CWnd* Home();

    ISecondDisplayHost* m_pHost;
    MONITORINFO m_monitors[WallLayout::MONITOR_LIMIT];
    int m_nMonitors;
    BOOL m_bShown;
    int m_nMode;
    CWnd* m_pContent;
    Vdlgbase** m_ppVideos;
    RECT m_cells[VIDEO_COUNT];
};
