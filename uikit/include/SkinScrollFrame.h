// CSkinScrollFrame: the frame that gives a scrolling window skinned scroll bars, and the functions that
// attach it.
#pragma once

#include <afxwin.h>

#include "SkinScrollBar.h"

#define WM_SKINSCROLL_RELAYOUT                                                                               \
    (WM_USER + 100) // wParam: the target has WS_VSCROLL; lParam: WS_EX_LEFTSCROLLBAR

class CSkinScrollFrame : public CWnd
{
public:
    CSkinScrollFrame();
    virtual ~CSkinScrollFrame();

    // Wraps the target: the frame takes its place, rectangle, id, visibility and border; the target moves
    // into the clipping child "LIMIT". FALSE when a window cannot be created.
    BOOL Attach(HWND hTarget, HBITMAP hBitmap);
    // Frame and both bars take the new bitmap and part size; the frame is repainted.
    void SetBitmap(HBITMAP hBitmap);
    // Keeps the frame's size plus the deltas and moves it to (x, y) in its parent's client coordinates.
    void MoveFrame(int cxDelta, int cyDelta, int x, int y);

    CSkinScrollBar* GetBar(BOOL bVertical) { return bVertical ? &m_sbVert : &m_sbHorz; }
    CWnd* GetLimit() { return &m_wndLimit; }
    int GetCornerMode() const { return m_nCornerMode; }

protected:
    friend LRESULT CALLBACK SkinScrollWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    friend int DetachSkinScrollBars(HWND hTarget);
    friend CSkinScrollFrame* AttachSkinScrollBars(HWND hTarget, HBITMAP hBitmap);

    // Gives the target's scroll state of one bar to the skin bar when it differs; TRUE when it did.
    BOOL SyncBar(BOOL bVertical, BOOL bEnable);
    void OnTargetNcCalcSize(NCCALCSIZE_PARAMS* pParams, const RECT& rcWindow);
    void ForwardScroll(UINT message, UINT nSBCode, UINT nPos);

    virtual void PostNcDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRelayout(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nPartSize;
    CSkinScrollBar m_sbHorz;
    CSkinScrollBar m_sbVert;
    CWnd m_wndLimit;
    HBITMAP m_hBitmap;
    BOOL m_bBusy;
    int m_nCornerMode; // 0 none, 1 bottom left, 2 bottom right
    WNDPROC m_pfnOldProc;
    HWND m_hTarget;
    BOOL m_bDestroying; // the frame's own destruction has begun
    BOOL m_bAutoDelete; // the window exists: the object goes with it
};

// The target's subclass procedure while it is attached.
LRESULT CALLBACK SkinScrollWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Gives the target skinned scroll bars; an attached target returns its frame and nothing changes. The
// target's GWLP_USERDATA must be 0 and holds the frame while attached. NULL when the frame cannot be made.
CSkinScrollFrame* AttachSkinScrollBars(HWND hTarget, HBITMAP hBitmap);
// ShowWindow on the target's frame; 0 without a frame.
BOOL ShowSkinScrollFrame(HWND hTarget, int nCmdShow);
// The frame keeps its size plus the deltas and moves to (x, y); returns 0.
int MoveSkinScrollFrame(HWND hTarget, int cxDelta, int cyDelta, int x, int y);
// The frame and its bars take a new bitmap (skin change); nothing without a frame.
void SetSkinScrollBitmap(HWND hTarget, HBITMAP hBitmap);
// Restores the target and destroys its frame (run by the target's WM_DESTROY); returns 1.
int DetachSkinScrollBars(HWND hTarget);
