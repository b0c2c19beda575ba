// The player's start-up values, codec registration and window calculations.
#include "PlayerSettings.h"

#include <stdlib.h>

#include "ProcessControl.h"

// Empty paths and zero skin values until the application reads the real ones at start-up.
PlayerStartupValues g_playerValues = {CString(), CString(), 0, 0};

PlayerStartupValues ReadPlayerStartupValues(const CString& strAppDir)
{
    PlayerStartupValues v;
    v.strAppDir = strAppDir;
    char szName[68] = {0};
    // The 68-byte buffer keeps at most 67 characters of the name. A missing key gives an empty
    // name, so the configuration path is then the directory alone.
    GetPrivateProfileStringA("Find", "INI", "", szName, sizeof(szName), strAppDir + "Com.ini");
    v.strConfigIni = strAppDir + szName;
    // Only the first character of the key counts for the skin number.
    char szSkin[2] = {0};
    // Profile key names are case-insensitive, so this read and the next look up the same key: a
    // value "12" gives skin number 1 and skin index 12.
    GetPrivateProfileStringA("Skins", "skin", "", szSkin, sizeof(szSkin), v.strConfigIni);
    v.nSkinNumber = atoi(szSkin);
    v.nSkinIndex = (int)GetPrivateProfileIntA("Skins", "Skin", 0, v.strConfigIni);
    return v;
}

namespace
{
PFN_PlayerLaunch s_pfnLaunch = NULL;

BOOL LaunchHidden(const CString& strProgram, const CString& strArgs)
{
    // A test hook takes over the start, and its result is passed back.
    if (s_pfnLaunch != NULL)
        return s_pfnLaunch(strProgram, strArgs);
    return StartProgram(strProgram, strArgs, NULL, TRUE) != 0;
}
} // namespace

void SetPlayerLaunchHook(PFN_PlayerLaunch pfn)
{
    s_pfnLaunch = pfn;
}

void RegisterPlayerCodecs(const CString& strAppDir)
{
    char szSystem[MAX_PATH] = {0};
    UINT n = GetSystemDirectoryA(szSystem, MAX_PATH);
    // 0 means the call failed, and a value of MAX_PATH or more is the size it needed; either way
    // nothing is registered.
    if (n == 0 || n >= MAX_PATH)
        return;
    CString strTool = CString(szSystem) + "\\regsvr32.exe";
    // Only the two fixed names of the program directory, quoted; a path with a quote of its own is not run.
    static const char* const s_codecs[] = {"wmvdmod.dll", "wmvdmoe2.dll"};
    for (const char* pszCodec : s_codecs)
    {
        CString strDll = strAppDir + pszCodec;
        // Skipped silently: a quote inside the path would end the quoted argument early.
        if (strDll.Find('"') >= 0)
            continue;
        // "/s" runs the tool silently; the result of each start is ignored.
        LaunchHidden(strTool, "/s \"" + strDll + "\"");
    }
}

CString FormatPlayTime(DWORD dwMs, BOOL bDash)
{
    // Hours are not wrapped at 24. For example, 3,725,000 ms gives 1 hour, 125 % 3600 / 60 = 2
    // minutes and 5 seconds: "01:02:05".
    unsigned nHours = dwMs / 3600000u;
    unsigned nMinutes = (dwMs / 1000u % 3600u) / 60u;
    unsigned nSeconds = dwMs / 1000u % 60u;
    CString str;
    str.Format(bDash ? " - %02d:%02d:%02d" : "%02d:%02d:%02d", nHours, nMinutes, nSeconds);
    return str;
}

int SeekPageSize(DWORD dwDurationMs)
{
    // One hundredth of the duration: 60,000 ms gives a page of 600, and 100 ms or less gives 1.
    return dwDurationMs <= 100 ? 1 : (int)(dwDurationMs / 100);
}

BOOL HoverFacesForSkin(int nSkinNumber, UINT minimise[3], UINT close[3])
{
    static const UINT s_faces[4][6] = {
        {210, 211, 209, 207, 208, 206},
        {225, 224, 226, 217, 213, 218},
        {222, 221, 223, 216, 215, 212},
        {228, 227, 229, 219, 214, 220},
    };
    // Skin number 0 (what an empty key gives) and anything above 4 return FALSE with both arrays
    // untouched.
    if (nSkinNumber < 1 || nSkinNumber > 4)
        return FALSE;
    // Each row holds the three minimise faces, then the three close faces.
    const UINT* p = s_faces[nSkinNumber - 1];
    for (int i = 0; i < 3; i++)
    {
        minimise[i] = p[i];
        close[i] = p[3 + i];
    }
    return TRUE;
}

void ClampPlayerSizing(RECT* pProposed, const RECT& rcCurrent, BOOL bFullScreen)
{
    // In full screen the proposal is replaced by the current rectangle, so the size cannot change.
    if (bFullScreen)
    {
        *pProposed = rcCurrent;
        return;
    }
    // Only the right and bottom edges grow: a proposal from x 100 to 500 becomes 100 to 700.
    if (pProposed->right - pProposed->left < 600)
        pProposed->right = pProposed->left + 600;
    if (pProposed->bottom - pProposed->top < 458)
        pProposed->bottom = pProposed->top + 458;
}

const char* PlayerBackgroundFile(int nSkinIndex)
{
    switch (nSkinIndex)
    {
    case 2:
        return "skins\\VedioBack2.bmp";
    case 3:
        return "skins\\VedioBack3.bmp";
    case 4:
        return "skins\\VedioBack4.bmp";
    // Index 0, 1 and any unlisted value use the plain background.
    default:
        return "skins\\VedioBack.bmp";
    }
}
