// Start-up settings and working directories of the whiteboard library.
#include "WBSettings.h"

#include <string.h>

CString g_strDownloadDir;
CString g_strSaveTempDir;
char g_szFileServer[17] = {0};
WORD g_wFileServerPort = 0;

WBAppSettings ReadWBAppSettings(const CString& strAppDir)
{
    WBAppSettings s;
    char szName[69] = {0};
    ::GetPrivateProfileStringA("Find", "INI", "", szName, sizeof(szName), strAppDir + "Com.ini");
    // Without an INI value in Com.ini, szName stays empty and this is the bare program directory.
    s.strConfigIni = strAppDir + szName;
    s.nKPVersion = (int)::GetPrivateProfileIntA("WBFileControl", "KPVersion", 0, s.strConfigIni);
    CString strDefault;
    strDefault.Format("%sDownload", (LPCSTR)strAppDir);
    char szDownload[261] = {0};
    ::GetPrivateProfileStringA("appinfo", "downloadpath", strDefault, szDownload, sizeof(szDownload),
                               s.strConfigIni);
    // An empty downloadpath value falls back to "<program directory>Download" as well, not only a
    // missing key.
    s.strDownloadDir = szDownload[0] != '\0' ? CString(szDownload) : strDefault;
    return s;
}

int WBWorkDirs(const CString& strAppDir, const CString& strDownloadDir, WBWorkDir* pOut, int nMax)
{
    const WBWorkDir dirs[] = {
        {strAppDir + "Temp", "Cannot Create Temp Direct!"},
        {strAppDir + "Temp\\WBTemp", "Cannot Create WBTemp Direct!"},
        {strAppDir + "Temp\\SaveTemp", "Cannot Create SaveTemp Directory!"},
        {strDownloadDir, "Cannot Create DownloadFile Directory!"},
    };
    int n = 0;
    // Only the first nMax entries are copied, so a short buffer gets a prefix of the list; the
    // count written is returned, 0 when nMax is 0.
    for (const WBWorkDir& d : dirs)
        if (n < nMax)
            pOut[n++] = d;
    return n;
}

void CopyAddress16(const char* pszField, char (&szOut)[17])
{
    memset(szOut, 0, sizeof(szOut));
    if (pszField == NULL)
        return;
    // Copying stops at the first NUL or after 16 characters; szOut[16] keeps its zero from the
    // memset, so the text is always terminated.
    for (int i = 0; i < 16 && pszField[i] != '\0'; i++)
        szOut[i] = pszField[i];
}
