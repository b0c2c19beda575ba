// CTrayIcon: the main window's icon in the notification area, with a seam through which tests see the calls.
#pragma once

#include <windows.h>
#include <shellapi.h>

class CTrayIcon
{
public:
    CTrayIcon() : m_hWnd(NULL), m_nId(0) {}

    // Adds the icon (window, id, callback message, icon, tip). Without a notification area (a plain X
    // display) this fails, which the program survives: the result only says so.
    BOOL Add(HWND hWnd, UINT nId, UINT uCallbackMessage, HICON hIcon, const char* pszTip);
    // Removes the icon of the window and id; TRUE when one was removed.
    BOOL Remove(HWND hWnd, UINT nId);
    // TRUE from an Add (even one the shell refused) until the matching Remove.
    BOOL IsAdded() const { return m_hWnd != NULL; }

    // Tests: Shell_NotifyIconA's calls go to this function instead; NULL restores.
    typedef BOOL(WINAPI* PFN_Notify)(DWORD dwMessage, PNOTIFYICONDATAA pData);
    static void SetSeam(PFN_Notify pfn);

private:
    HWND m_hWnd;
    UINT m_nId;
};
