// CHoverTracker: the hover state of a combo box and its edit part, ended by the leave of the window last
// entered.
#pragma once

#include <windows.h>

class CHoverTracker
{
public:
    CHoverTracker() : m_hOwner(NULL), m_hTracked(NULL), m_bHover(FALSE) {}
    void Attach(HWND hOwner) { m_hOwner = hOwner, m_hTracked = NULL, m_bHover = FALSE; }
    // A mouse move over hWnd (the owner or its edit part).
    void OnMouseMove(HWND hWnd);
    // A WM_MOUSELEAVE of hWnd: ends the hover only when hWnd is the tracked window.
    void OnMouseLeave(HWND hWnd);
    BOOL IsHover() const { return m_bHover; }
    HWND GetTracked() const { return m_hTracked; }

private:
    static void TrackLeave(HWND hWnd, DWORD dwFlags);

    HWND m_hOwner;   // invalidated (without erase) whenever the hover changes
    HWND m_hTracked; // the window whose WM_MOUSELEAVE ends the hover
    BOOL m_bHover;
};
