// Start-up of the demo programs: font, paths, a skin and language of their own; a screen picture as BMP.
#include "DemoStart.h"

#include <afxwin.h>

#include "LangText.h"
#include "SkinConfig.h"
#include "UIFont.h"

// Each demo gets its own settings file in the temp folder, named after the demo: "Calc" gives the
// temp path plus "Calc.ini". The skin number is written there before LoadSkin runs, and
// SelectLanguage is given the same file. The function returns that path, which is also left in
// g_strConfigIni.
CString StartDemo(LPCSTR pszDemoName, int nSkin, LPCSTR pszLanguage)
{
    CreateUIFont();
    InitAppPaths();
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    g_strConfigIni = CString(szTemp) + pszDemoName + ".ini";
    CString strSkin;
    strSkin.Format("%d", nSkin);
    WritePrivateProfileStringA("Skins", "Skin", strSkin, g_strConfigIni);
    LoadSkin();
    SelectLanguage(pszLanguage, g_strAppDir, g_strConfigIni);
    return g_strConfigIni;
}

void PumpDemoMessages(int nMs)
{
    // A zero or negative wait ends at once. The difference is read as a signed int, so the loop
    // still ends on time when GetTickCount wraps past zero during the wait.
    const DWORD dwEnd = GetTickCount() + (DWORD)(nMs > 0 ? nMs : 0);
    while ((int)(dwEnd - GetTickCount()) > 0)
    {
        MSG msg;
        while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // The pause between polls keeps the wait from spinning the processor.
        Sleep(10);
    }
}

BOOL SaveScreenBmp(LPCSTR pszPath, int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return FALSE;
    HDC hScreen = ::GetDC(NULL);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A positive height makes the DIB bottom-up, the row order a BMP file stores, so the bits can
    // be written unchanged.
    bmi.bmiHeader.biHeight = cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = NULL;
    HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
    BOOL bOk = FALSE;
    if (hDib != NULL)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hDib);
        ::BitBlt(hMem, 0, 0, cx, cy, hScreen, 0, 0, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::GdiFlush();
        // The bits are read straight from memory, so the GdiFlush above makes sure the blit has
        // finished. Rows are padded to 4 bytes: cx = 5 gives 15 bytes per row, rounded up to 16.
        DWORD dwStride = ((cx * 3 + 3) / 4) * 4, dwImage = dwStride * cy;
        BITMAPFILEHEADER bfh = {};
        bfh.bfType = 0x4D42; // "BM"
        bfh.bfOffBits = sizeof(bfh) + sizeof(bmi.bmiHeader);
        bfh.bfSize = bfh.bfOffBits + dwImage;
        HANDLE hFile = ::CreateFileA(pszPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        if (hFile != INVALID_HANDLE_VALUE)
        {
            DWORD n1 = 0, n2 = 0, n3 = 0;
            // The chain stops at the first failed write; success also needs every image byte
            // written.
            bOk = ::WriteFile(hFile, &bfh, sizeof(bfh), &n1, NULL) &&
                  ::WriteFile(hFile, &bmi.bmiHeader, sizeof(bmi.bmiHeader), &n2, NULL) &&
                  ::WriteFile(hFile, pBits, dwImage, &n3, NULL) && n3 == dwImage;
            ::CloseHandle(hFile);
        }
        ::DeleteObject(hDib);
    }
    ::DeleteDC(hMem);
    ::ReleaseDC(NULL, hScreen);
    return bOk;
}
