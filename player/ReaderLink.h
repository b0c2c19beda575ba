// CReaderLink: the recording reader library Tapescan.dll of the program directory, bound by ordinal.
#pragma once

#include <afx.h>

#include "Tapescan.h"

class CReaderLink
{
public:
    CReaderLink();
    ~CReaderLink();
    // Loads the library from the directory (with its trailing backslash); FALSE when it or an ordinal is
    // missing, and every call then fails.
    BOOL Load(const CString& strDir);
    BOOL IsLoaded() const { return m_hModule != NULL; }

    void* Open(const char* pszPath, TapescanDataCallback pfn, void* pUser);
    BOOL GetPlayDuration(void* hReader, int* pnMs);
    BOOL GetFileDesc(void* hReader, RecFileDesc* pDesc);
    BOOL Play(void* hReader);
    BOOL Seek(void* hReader, int nMs);
    BOOL Pause(void* hReader);
    void Close(void* hReader);

private:
    HMODULE m_hModule;
    PFN_TapescanOpen m_pfnOpen;
    PFN_TapescanGetPlayDuration m_pfnGetPlayDuration;
    PFN_TapescanGetFileDesc m_pfnGetFileDesc;
    PFN_TapescanPlay m_pfnPlay;
    PFN_TapescanSeek m_pfnSeek;
    PFN_TapescanPause m_pfnPause;
    PFN_TapescanClose m_pfnClose;
};
