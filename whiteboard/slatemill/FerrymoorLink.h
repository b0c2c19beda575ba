// CFerrymoorLink: the file transfer library Ferrymoor.dll, loaded by ordinal from the program directory
// once for the process and kept (transfers still stopping after their manager went need it).
#pragma once

#include <windows.h>

#include "Ferrymoor.h"

class CFerrymoorLink
{
public:
    // The library's exports, or NULL members when it cannot be loaded.
    static const CFerrymoorLink& Get();
    BOOL IsLoaded() const { return m_pfnSendEx2 != NULL; }

    PFN_FerrymoorSendFileEx2 m_pfnSendEx2 = NULL;
    PFN_FerrymoorRecFileEx m_pfnRecEx = NULL;
    PFN_FerrymoorStop m_pfnStopSend = NULL;
    PFN_FerrymoorStop m_pfnStopRec = NULL;
    PFN_FerrymoorGetProgress m_pfnSendProgress = NULL;
    PFN_FerrymoorGetProgress m_pfnRecProgress = NULL;
    PFN_FerrymoorPrioritize m_pfnRecPrioritize = NULL;
    PFN_FerrymoorPrioritize m_pfnSendPrioritize = NULL;
    PFN_strlwr m_pfnStrlwr = NULL;
};

// Whether the first of a transfer's files is sent as it is: its extension, lower-cased by the library's
// strlwr, is that of a JPEG or GIF picture. Other files are converted to JPEG by the library.
BOOL IsSentAsIs(const CFerrymoorLink& link, const char* pszFirstFile);
