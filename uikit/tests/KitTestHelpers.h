// Helpers of the kit's window tests: the shipped skin, a host window, a bounded message pump, pixels.
#pragma once

#include <afxwin.h>

#include "SkinConfig.h"

#include <functional>

// Dispatches this thread's messages until the condition holds or the guard time passes.
inline bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs = 10000)
{
    DWORD dwStart = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// Dispatches messages for a while (painting, posted messages).
inline void PumpFor(DWORD dwMs)
{
    DWORD dwStart = GetTickCount();
    PumpUntil([&] { return GetTickCount() - dwStart >= dwMs; }, dwMs + 1000);
}

// Loads the shipped skin number nSkin (its library and colours) for the test process.
inline void UseShippedSkin(int nSkin = 0)
{
    static CString s_strConfig;
    g_strSkinIni = GetAppDir() + "Skins\\Skin.ini";
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    s_strConfig.Format("%suikit_gui_%lu.ini", szTemp, GetCurrentProcessId());
    CString strSkin;
    strSkin.Format("%d", nSkin);
    WritePrivateProfileStringA("Skins", "Skin", strSkin, s_strConfig);
    g_strConfigIni = s_strConfig;
    LoadSkin();
}

// One visible top-level window for the whole test program: hiding or destroying a top-level window costs
// seconds under Wine without a window manager, so each test hosts its controls in a child of it.
inline HWND SharedTopWindow()
{
    static HWND s_hTop = NULL;
    if (s_hTop == NULL)
    {
        s_hTop = ::CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "",
                                   WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 640, 480, NULL, NULL,
                                   NULL, NULL);
    }
    return s_hTop;
}

// A visible window that hosts the controls of one test (a child of the shared top-level window).
class CHostWnd : public CWnd
{
public:
    BOOL CreateHost(int cx, int cy, COLORREF crBack = RGB(255, 255, 255))
    {
        m_brBack.CreateSolidBrush(crBack);
        LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), m_brBack);
        return CreateEx(0, lpszClass, "KitTest", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, cx, cy,
                        SharedTopWindow(), NULL);
    }
    CBrush m_brBack;
};

// The colour of a pixel of a window as it is on screen.
inline COLORREF ScreenPixel(HWND hWnd, int x, int y)
{
    HDC hDC = ::GetDC(hWnd);
    COLORREF cr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(hWnd, hDC);
    return cr;
}

// The colour of a pixel of a bitmap.
inline COLORREF BitmapPixel(HBITMAP hBitmap, int x, int y)
{
    HDC hDC = ::CreateCompatibleDC(NULL);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    COLORREF cr = ::GetPixel(hDC, x, y);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return cr;
}
