// CFerrymoorLink: loading Ferrymoor.dll from the program directory and calling it by ordinal.
#include "FerrymoorLink.h"

namespace
{
typedef void (*PFN_Any)();

// An export by ordinal, as a function pointer of no particular type.
PFN_Any Export(HMODULE hModule, int nOrdinal)
{
    return reinterpret_cast<PFN_Any>(GetProcAddress(hModule, MAKEINTRESOURCEA(nOrdinal)));
}
} // namespace

CFerrymoorLink::CFerrymoorLink()
    : m_hModule(NULL), m_pfnRecFile(NULL), m_pfnGetRecProgress(NULL), m_pfnStopRec(NULL)
{
}

CFerrymoorLink::~CFerrymoorLink()
{
    // The library's tasks have been stopped by the window; its threads are gone with them.
    if (m_hModule != NULL)
        FreeLibrary(m_hModule);
}

BOOL CFerrymoorLink::Load(LPCSTR pszDirectory)
{
    if (m_hModule != NULL)
        return IsLoaded();
    char szPath[MAX_PATH];
    if (lstrlenA(pszDirectory) + lstrlenA("Ferrymoor.dll") >= MAX_PATH)
        return FALSE;
    lstrcpyA(szPath, pszDirectory);
    lstrcatA(szPath, "Ferrymoor.dll");
    // The libraries it links are looked for beside it first.
    m_hModule = LoadLibraryExA(szPath, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_hModule == NULL)
        return FALSE;
    m_pfnRecFile = reinterpret_cast<PFN_FerrymoorRecFile>(Export(m_hModule, FM_ORD_REC_FILE));
    m_pfnGetRecProgress = reinterpret_cast<PFN_FerrymoorGetProgress>(Export(m_hModule, FM_ORD_GET_REC_PROGRESS));
    m_pfnStopRec = reinterpret_cast<PFN_FerrymoorStop>(Export(m_hModule, FM_ORD_STOP_REC));
    if (m_pfnRecFile == NULL || m_pfnGetRecProgress == NULL || m_pfnStopRec == NULL)
    {
        m_pfnRecFile = NULL;
        m_pfnGetRecProgress = NULL;
        m_pfnStopRec = NULL;
        FreeLibrary(m_hModule);
        m_hModule = NULL;
        return FALSE;
    }
    return TRUE;
}

int CFerrymoorLink::RecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                            const char* szServerIp, WORD wPort, int nCount, int cmpFlag, WORD wExtra)
{
    if (m_pfnRecFile == NULL)
        return 0;
    return m_pfnRecFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag, wExtra);
}

DWORD CFerrymoorLink::GetRecProgress(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone)
{
    if (m_pfnGetRecProgress == NULL)
        return 0;
    return m_pfnGetRecProgress(nTaskId, pnCurrent, pnPercent, pnDone);
}

int CFerrymoorLink::StopRec(int nTaskId)
{
    if (m_pfnStopRec == NULL)
        return 1;
    return m_pfnStopRec(nTaskId);
}
