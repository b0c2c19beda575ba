// Reading a finished recording back through the reader library, as the player does.
#include "RecordingFile.h"

#include <windows.h>

#include <mutex>

#include "Tapescan.h"

namespace
{
// Looks up an export by ordinal and returns null when the module has none; the cast goes through
// void* to reach the function pointer type.
template <typename T> T Bind(HMODULE hModule, int nOrdinal)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, MAKEINTRESOURCEA(nOrdinal))));
}

// What the play thread delivers, until the end call (everything 0).
struct Delivered
{
    // Guards records while the play thread appends to them and the test thread copies them.
    std::mutex lock;
    std::vector<RecordingFile::Record> records;
    // Manual-reset and unset at first; only the end call sets it.
    HANDLE hEnd = CreateEventA(NULL, TRUE, FALSE, NULL);
    ~Delivered() { CloseHandle(hEnd); }

    // Runs on the reader's play thread. The end call is recognised by all five arguments being
    // zero and is not stored; a null payload or a length of 0 or less gives an empty payload.
    static int __cdecl Callback(void* pUser, unsigned int nStreamID, DWORD dwFlags, const void* pPayload,
                                int nLength, DWORD dwTime)
    {
        Delivered* pThis = static_cast<Delivered*>(pUser);
        if (nStreamID == 0 && dwFlags == 0 && pPayload == NULL && nLength == 0 && dwTime == 0)
        {
            SetEvent(pThis->hEnd);
            return 0;
        }
        std::lock_guard<std::mutex> guard(pThis->lock);
        pThis->records.push_back({(uint16_t)nStreamID, (uint32_t)dwFlags, (uint32_t)dwTime,
                                  pPayload != NULL && nLength > 0
                                      ? std::string(static_cast<const char*>(pPayload), (size_t)nLength)
                                      : std::string()});
        return 0;
    }
};

// Takes the characters up to the first zero byte or nSize, whichever comes first, so a full field
// without a terminator is not read past its end.
std::string Field(const char* psz, size_t nSize)
{
    size_t n = 0;
    while (n < nSize && psz[n] != 0)
        n++;
    return std::string(psz, n);
}
} // namespace

// Opens the file with the library, reads its description and stream list, plays it and waits up to
// dwGuardMs for the end call. Every path after a successful open closes the reader before
// returning.
RecordingFile ReadRecordingWithReader(const std::string& strPath, DWORD dwGuardMs)
{
    RecordingFile f;
    // The library stays loaded: a reader that failed to close may leave its thread running.
    HMODULE hScan = LoadLibraryA("Tapescan.dll");
    if (hScan == NULL)
    {
        f.strError = "Tapescan.dll not loaded";
        return f;
    }
    const auto pfnOpen = Bind<PFN_TapescanOpen>(hScan, TAPESCAN_OPEN);
    const auto pfnDesc = Bind<PFN_TapescanGetFileDesc>(hScan, TAPESCAN_GET_FILE_DESC);
    const auto pfnCount = Bind<PFN_TapescanGetStreamCount>(hScan, TAPESCAN_GET_STREAM_COUNT);
    const auto pfnType = Bind<PFN_TapescanGetStreamType>(hScan, TAPESCAN_GET_STREAM_TYPE);
    const auto pfnPlay = Bind<PFN_TapescanPlay>(hScan, TAPESCAN_PLAY);
    const auto pfnClose = Bind<PFN_TapescanClose>(hScan, TAPESCAN_CLOSE);
    if (!pfnOpen || !pfnDesc || !pfnCount || !pfnType || !pfnPlay || !pfnClose)
    {
        f.strError = "Tapescan.dll lacks an export";
        return f;
    }
    // Lives on this stack frame, and the reader is handed its address, so it must be closed before
    // this function returns.
    Delivered delivered;
    void* hReader = pfnOpen(strPath.c_str(), Delivered::Callback, &delivered);
    if (hReader == NULL)
    {
        f.strError = "the reader did not open " + strPath;
        return f;
    }
    RecFileDesc desc = {};
    short nStreams = 0;
    if (!pfnDesc(hReader, &desc) || !pfnCount(hReader, &nStreams))
        f.strError = "no description or stream count";
    // The descriptor was zeroed, so after a failed query these fields hold zeros and an empty
    // name, and the stream loop below does not run.
    f.dwLayoutVersion = desc.layoutVersion;
    f.dwConfID = desc.ConfID;
    f.strConfName = Field(desc.ConfName, sizeof(desc.ConfName));
    // The reader numbers its streams from 1.
    for (short i = 1; i <= nStreams && f.strError.empty(); i++)
    {
        RecStreamType type = {};
        // A failed query still adds an entry from the zeroed type, and the loop stops because an
        // error is now set.
        if (!pfnType(hReader, (WORD)i, &type))
            f.strError = "no stream " + std::to_string(i);
        f.streams.push_back({type.wStreamID, Field(type.szDesc, sizeof(type.szDesc))});
    }
    if (f.strError.empty() && !pfnPlay(hReader))
        f.strError = "the reader did not play";
    if (f.strError.empty() && WaitForSingleObject(delivered.hEnd, dwGuardMs) != WAIT_OBJECT_0)
        f.strError = "the reader did not reach the end";
    // Closing comes after the wait and before the copy. The lock is taken because after a timeout
    // the play thread may still be delivering.
    pfnClose(hReader);
    std::lock_guard<std::mutex> guard(delivered.lock);
    f.records = delivered.records;
    // Records delivered before a failure are still returned, but bRead is true only when every
    // step succeeded.
    f.bRead = f.strError.empty();
    return f;
}
