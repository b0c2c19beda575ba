// CReaderLink: Tapescan.dll by ordinal.
#include "ReaderLink.h"

namespace
{
// The cast goes through a plain function pointer because GetProcAddress returns a generic one; a
// missing ordinal leaves NULL.
template <typename T> void Bind(HMODULE h, int nOrdinal, T* pfn)
{
    *pfn = reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(nOrdinal))));
}
} // namespace

CReaderLink::CReaderLink()
    : m_hModule(NULL), m_pfnOpen(NULL), m_pfnGetPlayDuration(NULL), m_pfnGetFileDesc(NULL), m_pfnPlay(NULL),
      m_pfnSeek(NULL), m_pfnPause(NULL), m_pfnClose(NULL)
{
}

// Readers that are still open are not closed here; unloading removes their entry points.
CReaderLink::~CReaderLink()
{
    if (m_hModule != NULL)
        FreeLibrary(m_hModule);
}

BOOL CReaderLink::Load(const CString& strDir)
{
    // A second call returns TRUE without loading again, even when it names another directory.
    if (m_hModule != NULL)
        return TRUE;
    HMODULE h = LoadLibraryA(strDir + "Tapescan.dll");
    if (h == NULL)
        return FALSE;
    Bind(h, TAPESCAN_OPEN, &m_pfnOpen);
    Bind(h, TAPESCAN_GET_PLAY_DURATION, &m_pfnGetPlayDuration);
    Bind(h, TAPESCAN_GET_FILE_DESC, &m_pfnGetFileDesc);
    Bind(h, TAPESCAN_PLAY, &m_pfnPlay);
    Bind(h, TAPESCAN_SEEK, &m_pfnSeek);
    Bind(h, TAPESCAN_PAUSE, &m_pfnPause);
    Bind(h, TAPESCAN_CLOSE, &m_pfnClose);
    // All seven entry points are needed. If one is missing, the library is released and m_hModule
    // stays NULL, so every wrapper below fails.
    if (!m_pfnOpen || !m_pfnGetPlayDuration || !m_pfnGetFileDesc || !m_pfnPlay || !m_pfnSeek || !m_pfnPause ||
        !m_pfnClose)
    {
        FreeLibrary(h);
        m_pfnOpen = NULL;
        return FALSE;
    }
    m_hModule = h;
    return TRUE;
}

void* CReaderLink::Open(const char* pszPath, TapescanDataCallback pfn, void* pUser)
{
    // Without the library, no reader is opened and NULL comes back.
    return m_hModule ? m_pfnOpen(pszPath, pfn, pUser) : NULL;
}

BOOL CReaderLink::GetPlayDuration(void* hReader, int* pnMs)
{
    // With no library or a NULL reader, the result is FALSE and *pnMs is left as it was; the same
    // checks guard every wrapper below.
    return m_hModule && hReader && m_pfnGetPlayDuration(hReader, pnMs) != 0;
}

BOOL CReaderLink::GetFileDesc(void* hReader, RecFileDesc* pDesc)
{
    return m_hModule && hReader && m_pfnGetFileDesc(hReader, pDesc) != 0;
}

BOOL CReaderLink::Play(void* hReader)
{
    return m_hModule && hReader && m_pfnPlay(hReader) != 0;
}

BOOL CReaderLink::Seek(void* hReader, int nMs)
{
    return m_hModule && hReader && m_pfnSeek(hReader, nMs) != 0;
}

BOOL CReaderLink::Pause(void* hReader)
{
    return m_hModule && hReader && m_pfnPause(hReader) != 0;
}

// Close returns nothing, so the caller cannot see a skipped close.
void CReaderLink::Close(void* hReader)
{
    if (m_hModule && hReader)
        m_pfnClose(hReader);
}
