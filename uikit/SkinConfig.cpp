// Skin configuration: base paths, the skin resource library and the six skin colours.
#include "SkinConfig.h"

#include <map>

CString g_strAppDir;
CString g_strConfigIni;
CString g_strSkinIni;
CString g_strSkinModule;
HMODULE g_hSkinModule = NULL;
int g_nSkinIndex = 0;

COLORREF g_crListCol = 0;
COLORREF g_crListBKCol = 0;
COLORREF g_crAudioCol = 0;
COLORREF g_crBackCol = 0;
COLORREF g_crLineCol = 0;
COLORREF g_crPlayBackCol = 0;

void InitAppPaths()
{
    GetAppDir();
    GetConfigIniPath();
    GetSkinIniPath();
}

CString AppDirFromPath(LPCSTR lpszPath)
{
    CString strPath(lpszPath);
    int nSlash = strPath.ReverseFind('\\');
    return nSlash < 0 ? CString() : strPath.Left(nSlash + 1);
}

CString GetAppDir()
{
    char szPath[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    szPath[n < MAX_PATH ? n : MAX_PATH] = '\0';
    g_strAppDir = AppDirFromPath(szPath);
    return g_strAppDir;
}

CString GetConfigIniPath()
{
    char szName[68] = {0};
    GetPrivateProfileStringA("Find", "INI", "", szName, sizeof(szName), g_strAppDir + "Com.ini");
    g_strConfigIni = g_strAppDir + szName;
    return g_strConfigIni;
}

CString GetSkinIniPath()
{
    g_strSkinIni = g_strAppDir + "Skins\\Skin.ini";
    return g_strSkinIni;
}

void ReadSkinModuleName()
{
    CString strSection;
    strSection.Format("ResDetail_%d", g_nSkinIndex);
    char szName[1000] = {0};
    GetPrivateProfileStringA(strSection, "Name", "", szName, sizeof(szName), g_strSkinIni);
    g_strSkinModule.Format("skins\\%s", szName);
}

HMODULE GetSkinModule()
{
    if (g_hSkinModule != NULL)
        return g_hSkinModule;
    if (g_strSkinModule.IsEmpty())
        ReadSkinModuleName();
    // The library holds only pictures: map it as data so that no code of a skin file ever runs.
    g_hSkinModule = LoadLibraryExA(g_strSkinModule, NULL, LOAD_LIBRARY_AS_DATAFILE);
    return g_hSkinModule;
}

HBITMAP LoadSkinBitmap(UINT nID)
{
    HMODULE hModule = g_hSkinModule != NULL ? g_hSkinModule : GetSkinModule();
    if (nID == 0 || hModule == NULL)
        return NULL;
    // A DIB section keeps 32-bit pictures with their alpha, which the window shapes are cut from.
    return (HBITMAP)LoadImageA(hModule, MAKEINTRESOURCEA(nID & 0xFFFF), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
}

// The skin's cursors loaded so far, by id. Windows set them on every mouse move, and each load makes a new
// cursor with its bitmaps: one copy each serves the whole program.
static std::map<UINT, HCURSOR>& SkinCursors()
{
    static std::map<UINT, HCURSOR> cursors;
    return cursors;
}

HCURSOR LoadSkinCursor(UINT nID)
{
    HMODULE hModule = g_hSkinModule != NULL ? g_hSkinModule : GetSkinModule();
    if (nID == 0 || hModule == NULL)
        return NULL;
    std::map<UINT, HCURSOR>& cursors = SkinCursors();
    std::map<UINT, HCURSOR>::const_iterator it = cursors.find(nID);
    if (it != cursors.end())
        return it->second;
    HCURSOR hCursor =
        (HCURSOR)LoadImageA(hModule, MAKEINTRESOURCEA(nID & 0xFFFF), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE);
    if (hCursor != NULL)
        cursors[nID] = hCursor;
    return hCursor;
}

HICON LoadSkinIcon(UINT nID)
{
    HMODULE hModule = g_hSkinModule != NULL ? g_hSkinModule : GetSkinModule();
    if (nID == 0 || hModule == NULL)
        return NULL;
    return (HICON)LoadImageA(hModule, MAKEINTRESOURCEA(nID & 0xFFFF), IMAGE_ICON, 0, 0, 0);
}

static COLORREF ReadSkinColor(LPCSTR lpszSection)
{
    CString strSection;
    strSection.Format("%s_%d", lpszSection, g_nSkinIndex);
    // RGB keeps the low byte of each value: 300 becomes 44.
    UINT r = GetPrivateProfileIntA(strSection, "R", 0, g_strSkinIni);
    UINT g = GetPrivateProfileIntA(strSection, "G", 0, g_strSkinIni);
    UINT b = GetPrivateProfileIntA(strSection, "B", 0, g_strSkinIni);
    return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

void ReadListCol() { g_crListCol = ReadSkinColor("ListCol"); }
void ReadListBKCol() { g_crListBKCol = ReadSkinColor("ListBKCol"); }
void ReadAudioCol() { g_crAudioCol = ReadSkinColor("AudioCol"); }
void ReadBackCol() { g_crBackCol = ReadSkinColor("BackCol"); }
void ReadLineCol() { g_crLineCol = ReadSkinColor("LineCol"); }
void ReadPlayBackCol() { g_crPlayBackCol = ReadSkinColor("PlayBackCol"); }

void FreeSkinModule()
{
    // The next skin's cursors are loaded from its own library. Those handed out stay valid: windows may
    // still hold them.
    SkinCursors().clear();
    if (g_hSkinModule != NULL)
    {
        FreeLibrary(g_hSkinModule);
        g_hSkinModule = NULL;
    }
}

void LoadSkin()
{
    g_nSkinIndex = GetPrivateProfileIntA("Skins", "Skin", 0, g_strConfigIni);
    ReadSkinModuleName();
    FreeSkinModule();
    GetSkinModule();
    ReadListCol();
    ReadListBKCol();
    ReadAudioCol();
    ReadBackCol();
    ReadLineCol();
    ReadPlayBackCol();
}
