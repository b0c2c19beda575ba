// CFerrymoorLink: the three download exports of the file transfer library, bound by ordinal.
#pragma once

#include <windows.h>

#include "Ferrymoor.h"

class CFerrymoorLink
{
public:
    CFerrymoorLink();
    virtual ~CFerrymoorLink();

    // Loads the library from the given folder (the upgrader's own directory, never the search path)
    // and binds ordinals 2, 4 and 6; FALSE when the library or an export is missing.
    BOOL Load(LPCSTR pszDirectory);
    BOOL IsLoaded() const { return m_pfnRecFile != NULL; }

    // FerrymoorRecFile: the task id (0 when no task started).
    virtual int RecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                        const char* szServerIp, WORD wPort, int nCount, int cmpFlag, WORD wExtra);
    // FerrymoorGetRecProgress: a status, a count of files done, or 0 for an unknown task.
    virtual DWORD GetRecProgress(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone);
    // FerrymoorStopRec: stops and deletes the task (harmless for an unknown id).
    virtual int StopRec(int nTaskId);

private:
    HMODULE m_hModule;
    PFN_FerrymoorRecFile m_pfnRecFile;
    PFN_FerrymoorGetProgress m_pfnGetRecProgress;
    PFN_FerrymoorStop m_pfnStopRec;
};
