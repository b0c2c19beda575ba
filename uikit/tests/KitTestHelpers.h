// Helpers of the kit's window tests: the shipped skin and its pictures, over the shared test helpers.
#pragma once

#include <afxwin.h>

#include "HostWnd.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "SkinConfig.h"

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

// The colour of a pixel of a picture of the current skin.
inline COLORREF SkinBitmapPixel(UINT nID, int x, int y)
{
    HBITMAP hBitmap = LoadSkinBitmap(nID);
    COLORREF cr = BitmapPixel(hBitmap, x, y);
    DeleteObject(hBitmap);
    return cr;
}
