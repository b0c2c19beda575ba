// Ferrymoor.dll's exports by ordinal, and the picture test of an upload.
#include "FerrymoorLink.h"

#include <stdlib.h>
#include <string.h>

#include "WBUtil.h"

namespace
{
template <typename T> void Bind(HMODULE h, int nOrdinal, T& pfn)
{
    // Exports are looked up by ordinal, not by name. A missing ordinal leaves the pointer NULL.
    pfn = reinterpret_cast<T>(reinterpret_cast<void (*)()>(::GetProcAddress(h, MAKEINTRESOURCEA(nOrdinal))));
}
} // namespace

const CFerrymoorLink& CFerrymoorLink::Get()
{
    // The load is attempted once per process. Later calls return the same result, even a failed
    // one.
    static CFerrymoorLink link;
    static bool bTried = false;
    if (bTried)
        return link;
    bTried = true;
    HMODULE h = ::LoadLibraryA(GetModuleDirectory() + "Ferrymoor.dll");
    if (h == NULL)
        return link;
    Bind(h, FM_ORD_SEND_FILE_EX2, link.m_pfnSendEx2);
    Bind(h, FM_ORD_REC_FILE_EX, link.m_pfnRecEx);
    Bind(h, FM_ORD_STOP_SEND, link.m_pfnStopSend);
    Bind(h, FM_ORD_STOP_REC, link.m_pfnStopRec);
    Bind(h, FM_ORD_GET_SEND_PROGRESS, link.m_pfnSendProgress);
    Bind(h, FM_ORD_GET_REC_PROGRESS, link.m_pfnRecProgress);
    Bind(h, FM_ORD_REC_PRIORITIZE, link.m_pfnRecPrioritize);
    Bind(h, FM_ORD_SEND_PRIORITIZE, link.m_pfnSendPrioritize);
    Bind(h, FM_ORD_STRLWR, link.m_pfnStrlwr);
    // If any export is missing, every pointer is reset. IsLoaded then reports FALSE instead of
    // leaving a partial set.
    if (!link.m_pfnSendEx2 || !link.m_pfnRecEx || !link.m_pfnStopSend || !link.m_pfnStopRec ||
        !link.m_pfnSendProgress || !link.m_pfnRecProgress || !link.m_pfnRecPrioritize ||
        !link.m_pfnSendPrioritize || !link.m_pfnStrlwr)
        link = CFerrymoorLink(); // all or nothing
    return link;
}

BOOL IsSentAsIs(const CFerrymoorLink& link, const char* pszFirstFile)
{
    if (pszFirstFile == NULL)
        return FALSE;
    char szExt[_MAX_EXT] = {0};
    // _splitpath keeps the leading dot. "Slide.JPG" gives ".JPG", which is lower-cased to ".jpg"
    // and matches exactly.
    _splitpath(pszFirstFile, NULL, NULL, NULL, szExt);
    if (link.m_pfnStrlwr != NULL)
        link.m_pfnStrlwr(szExt);
    else
        _strlwr(szExt);
    static const char* const kAsIs[] = {"jpg", "jpeg", ".jpg", ".jpeg", ".gif", "gif"};
    for (const char* psz : kAsIs)
        if (strcmp(szExt, psz) == 0)
            return TRUE;
    return FALSE;
}
