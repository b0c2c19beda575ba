// Binding the recording DLLs by ordinal, the delivery collector and file helpers of the tests.
#include "TapeLibs.h"

#include <stdio.h>

namespace
{
// The ordinal is passed through MAKEINTRESOURCEA, and the FARPROC result is cast through void* to
// the typed pointer. A null module or a missing ordinal gives null, which Loaded reports.
template <typename T> T Bind(HMODULE hModule, int nOrdinal)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, MAKEINTRESOURCEA(nOrdinal))));
}
} // namespace

// Neither load is checked here: a missing DLL or export only leaves a null handle or pointer
// behind for Loaded to report.
TapeLibs::TapeLibs()
{
    hForge = LoadLibraryA("Tapeforge.dll");
    hScan = LoadLibraryA("Tapescan.dll");
    Create = Bind<PFN_TapeforgeCreate>(hForge, TAPEFORGE_CREATE);
    SetFileDesc = Bind<PFN_TapeforgeSetFileDesc>(hForge, TAPEFORGE_SET_FILE_DESC);
    AddStreamType = Bind<PFN_TapeforgeAddStreamType>(hForge, TAPEFORGE_ADD_STREAM_TYPE);
    WriteData = Bind<PFN_TapeforgeWriteData>(hForge, TAPEFORGE_WRITE_DATA);
    Close = Bind<PFN_TapeforgeClose>(hForge, TAPEFORGE_CLOSE);
    Open = Bind<PFN_TapescanOpen>(hScan, TAPESCAN_OPEN);
    GetPlayDuration = Bind<PFN_TapescanGetPlayDuration>(hScan, TAPESCAN_GET_PLAY_DURATION);
    GetFileDesc = Bind<PFN_TapescanGetFileDesc>(hScan, TAPESCAN_GET_FILE_DESC);
    GetStreamCount = Bind<PFN_TapescanGetStreamCount>(hScan, TAPESCAN_GET_STREAM_COUNT);
    GetStreamType = Bind<PFN_TapescanGetStreamType>(hScan, TAPESCAN_GET_STREAM_TYPE);
    Play = Bind<PFN_TapescanPlay>(hScan, TAPESCAN_PLAY);
    Seek = Bind<PFN_TapescanSeek>(hScan, TAPESCAN_SEEK);
    Pause = Bind<PFN_TapescanPause>(hScan, TAPESCAN_PAUSE);
    Rewind = Bind<PFN_TapescanRewind>(hScan, TAPESCAN_REWIND);
    CloseReader = Bind<PFN_TapescanClose>(hScan, TAPESCAN_CLOSE);
}

TapeLibs::~TapeLibs()
{
    // The libraries stay loaded: a test that failed may have left one of their threads running.
}

bool TapeLibs::Loaded() const
{
    // True only when both modules and all fifteen bound exports are non-null.
    return hForge && hScan && Create && SetFileDesc && AddStreamType && WriteData && Close && Open &&
           GetPlayDuration && GetFileDesc && GetStreamCount && GetStreamType && Play && Seek && Pause &&
           Rewind && CloseReader;
}

Collector::Collector() : m_nEnds(0), m_bRecordAfterEnd(false)
{
    InitializeCriticalSection(&m_cs);
    // An auto-reset event, created unsignalled; Callback sets it after every call.
    m_hChanged = CreateEventA(NULL, FALSE, FALSE, NULL);
}

Collector::~Collector()
{
    CloseHandle(m_hChanged);
    DeleteCriticalSection(&m_cs);
}

int __cdecl Collector::Callback(void* pUser, unsigned int nStreamID, DWORD dwFlags, const void* pPayload,
                                int nLength, DWORD dwTime)
{
    Collector* pThis = static_cast<Collector*>(pUser);
    EnterCriticalSection(&pThis->m_cs);
    // A call with every argument zero is the reader's end-of-playback signal. It is counted and
    // not stored, so a real record with all-zero fields would be counted as an end.
    if (nStreamID == 0 && dwFlags == 0 && pPayload == NULL && nLength == 0 && dwTime == 0)
    {
        pThis->m_nEnds++;
    }
    else
    {
        Delivery d;
        // Only the low 16 bits of the stream ID are kept, matching the 16-bit IDs of the tests'
        // input.
        d.nStreamID = nStreamID & 0xFFFF;
        d.dwFlags = dwFlags;
        // A negative length is stored as an empty payload.
        d.strPayload.assign(static_cast<const char*>(pPayload), nLength > 0 ? (size_t)nLength : 0);
        d.dwTime = dwTime;
        pThis->m_records.push_back(d);
    }
    LeaveCriticalSection(&pThis->m_cs);
    // The event is set after the lock is released, so a woken waiter can read the state at once.
    SetEvent(pThis->m_hChanged);
    return 0;
}

bool Collector::HasRecords(size_t n)
{
    return Count() >= n;
}

bool Collector::HasEnds(size_t n)
{
    return (size_t)Ends() >= n;
}

// Checks the condition, then waits up to 50 ms on the event before checking again, so a missed
// signal costs at most one poll. The elapsed time is computed by unsigned subtraction, which stays
// correct across a GetTickCount wrap.
bool Collector::WaitUntil(DWORD dwGuardMs, bool (Collector::*pfnDone)(size_t), size_t n)
{
    DWORD dwStart = GetTickCount();
    while (!(this->*pfnDone)(n))
    {
        DWORD dwSpent = GetTickCount() - dwStart;
        if (dwSpent >= dwGuardMs)
            return false;
        WaitForSingleObject(m_hChanged, 50);
    }
    return true;
}

bool Collector::WaitForRecords(size_t n, DWORD dwGuardMs)
{
    return WaitUntil(dwGuardMs, &Collector::HasRecords, n);
}

bool Collector::WaitForEnd(int nEnds, DWORD dwGuardMs)
{
    return WaitUntil(dwGuardMs, &Collector::HasEnds, (size_t)nEnds);
}

std::vector<Delivery> Collector::Records()
{
    EnterCriticalSection(&m_cs);
    std::vector<Delivery> v = m_records;
    LeaveCriticalSection(&m_cs);
    return v;
}

size_t Collector::Count()
{
    EnterCriticalSection(&m_cs);
    size_t n = m_records.size();
    LeaveCriticalSection(&m_cs);
    return n;
}

int Collector::Ends()
{
    EnterCriticalSection(&m_cs);
    int n = m_nEnds;
    LeaveCriticalSection(&m_cs);
    return n;
}

// Empties the records and resets the end count, so waits after a seek count only what arrives
// after it.
void Collector::Clear()
{
    EnterCriticalSection(&m_cs);
    m_records.clear();
    m_nEnds = 0;
    LeaveCriticalSection(&m_cs);
}

// A file that cannot be queried counts as size 0; only the low 32 bits of the size are returned.
DWORD FileSizeOf(const std::string& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return data.nFileSizeLow;
}

// Polls every millisecond until the file is at least dwSize bytes long.
bool WaitForFileSize(const std::string& strPath, DWORD dwSize, DWORD dwGuardMs)
{
    DWORD dwStart = GetTickCount();
    while (FileSizeOf(strPath) < dwSize)
    {
        if (GetTickCount() - dwStart >= dwGuardMs)
            return false;
        Sleep(1);
    }
    return true;
}
