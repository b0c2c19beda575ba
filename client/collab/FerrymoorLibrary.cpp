// CFerrymoorLibrary: Ferrymoor.dll bound by ordinal for the file window (one file, conference 0, no
// compression); and the per-offer access number.
#include "FileTransferLibrary.h"

#include "Ferrymoor.h"
#include "TraceLog.h"

namespace
{
// Every entry point is bound once in the constructor and may stay NULL. Each method checks its
// pointer and returns 0, or does nothing, when the pointer is absent.
class CFerrymoorLibrary : public IFileTransferLibrary
{
public:
    CFerrymoorLibrary()
    {
        m_hModule = LoadLibraryA("Ferrymoor.dll");
        if (m_hModule == NULL)
        {
            // When loading fails, the reason is logged and every function pointer stays NULL.
            TraceLog("FileTransfer: Ferrymoor.dll cannot be loaded (%lu)\n", GetLastError());
            return;
        }
        Bind(m_pfnSend, FM_ORD_SEND_FILE);
        Bind(m_pfnRec, FM_ORD_REC_FILE);
        Bind(m_pfnStopSend, FM_ORD_STOP_SEND);
        Bind(m_pfnStopRec, FM_ORD_STOP_REC);
        Bind(m_pfnSendProgress, FM_ORD_GET_SEND_PROGRESS);
        Bind(m_pfnRecProgress, FM_ORD_GET_REC_PROGRESS);
    }

    int SendFile(const GUID& id, uint32_t dwAccess, const char* pszPath, const char* pszServer,
                 uint16_t wPort) override
    {
        // A one-element path array is passed with a count of 1; the GUID's bytes go through as a
        // char pointer.
        const char* paths[1] = {pszPath};
        return m_pfnSend == NULL ? 0
                                 : m_pfnSend(0, (const char*)&id, dwAccess, paths, pszServer, wPort, 1, 0);
    }
    int RecFile(const GUID& id, uint32_t dwAccess, const char* pszPath, const char* pszServer, uint16_t wPort,
                uint16_t wExtra) override
    {
        const char* paths[1] = {pszPath};
        // The returned task id is what StopRec and GetRecProgress take later; 0 means no task was
        // started.
        return m_pfnRec == NULL
                   ? 0
                   : m_pfnRec(0, (const char*)&id, dwAccess, paths, pszServer, wPort, 1, 0, wExtra);
    }
    void StopSend(int nTaskId) override
    {
        if (m_pfnStopSend != NULL)
            m_pfnStopSend(nTaskId);
    }
    void StopRec(int nTaskId) override
    {
        if (m_pfnStopRec != NULL)
            m_pfnStopRec(nTaskId);
    }
    DWORD GetSendProgress(int nTaskId, int* pnPercent) override
    {
        return Progress(m_pfnSendProgress, nTaskId, pnPercent);
    }
    DWORD GetRecProgress(int nTaskId, int* pnPercent) override
    {
        return Progress(m_pfnRecProgress, nTaskId, pnPercent);
    }

private:
    template <class F> void Bind(F& pfn, int n)
    {
        // GetProcAddress with MAKEINTRESOURCEA looks the function up by ordinal; casting through
        // void(*)() turns its result into the typed pointer, or NULL when that ordinal is missing.
        pfn =
            reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(m_hModule, MAKEINTRESOURCEA(n))));
    }
    static DWORD Progress(PFN_FerrymoorGetProgress pfn, int nTaskId, int* pnPercent)
    {
        int nCurrent = 0, nDone = 0;
        *pnPercent = 0;
        return pfn == NULL ? 0 : pfn(nTaskId, &nCurrent, pnPercent, &nDone);
    }

    HMODULE m_hModule = NULL;
    PFN_FerrymoorSendFile m_pfnSend = NULL;
    PFN_FerrymoorRecFile m_pfnRec = NULL;
    PFN_FerrymoorStop m_pfnStopSend = NULL;
    PFN_FerrymoorStop m_pfnStopRec = NULL;
    PFN_FerrymoorGetProgress m_pfnSendProgress = NULL;
    PFN_FerrymoorGetProgress m_pfnRecProgress = NULL;
};
} // namespace

IFileTransferLibrary& FerrymoorLibrary()
{
    // A function-local static is built on the first call, so the DLL is loaded at first use, once
    // per process.
    static CFerrymoorLibrary s_library;
    return s_library;
}

uint32_t FileAccessNumber(const GUID& id)
{
    // FNV-1a over the id's 16 bytes; never 0.
    const unsigned char* p = (const unsigned char*)&id;
    uint32_t dwHash = 2166136261u;
    for (size_t i = 0; i < sizeof(GUID); i++)
        dwHash = (dwHash ^ p[i]) * 16777619u;
    return dwHash == 0 ? 1 : dwHash;
}
