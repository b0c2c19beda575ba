// Loads Tapeforge.dll and Tapescan.dll and binds their exports by ordinal, as the programs that use them do;
// collects what the reader delivers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "TestFiles.h"
#include "Tapeforge.h"
#include "Tapescan.h"

struct TapeLibs
{
    TapeLibs();
    ~TapeLibs();
    bool Loaded() const;

    HMODULE hForge;
    HMODULE hScan;
    PFN_TapeforgeCreate Create;
    PFN_TapeforgeSetFileDesc SetFileDesc;
    PFN_TapeforgeAddStreamType AddStreamType;
    PFN_TapeforgeWriteData WriteData;
    PFN_TapeforgeClose Close;
    PFN_TapescanOpen Open;
    PFN_TapescanGetPlayDuration GetPlayDuration;
    PFN_TapescanGetFileDesc GetFileDesc;
    PFN_TapescanGetStreamCount GetStreamCount;
    PFN_TapescanGetStreamType GetStreamType;
    PFN_TapescanPlay Play;
    PFN_TapescanSeek Seek;
    PFN_TapescanPause Pause;
    PFN_TapescanRewind Rewind;
    PFN_TapescanClose CloseReader;
};

// One record as the reader's callback received it.
struct Delivery
{
    unsigned int nStreamID;
    DWORD dwFlags;
    std::string strPayload;
    DWORD dwTime;
    bool operator==(const Delivery& o) const
    {
        return nStreamID == o.nStreamID && dwFlags == o.dwFlags && strPayload == o.strPayload &&
               dwTime == o.dwTime;
    }
};

class Collector
{
public:
    Collector();
    ~Collector();
    static int __cdecl Callback(void* pUser, unsigned int nStreamID, DWORD dwFlags, const void* pPayload,
                                int nLength, DWORD dwTime);
    // Waits (guard time only) until n records have arrived; false on the guard.
    bool WaitForRecords(size_t n, DWORD dwGuardMs = 20000);
    bool WaitForEnd(int nEnds, DWORD dwGuardMs = 20000);
    std::vector<Delivery> Records();
    size_t Count();
    int Ends();
    void Clear();

private:
    bool WaitUntil(DWORD dwGuardMs, bool (Collector::*pfnDone)(size_t), size_t n);
    bool HasRecords(size_t n);
    bool HasEnds(size_t n);
    CRITICAL_SECTION m_cs;
    HANDLE m_hChanged;
    std::vector<Delivery> m_records;
    int m_nEnds;
    bool m_bRecordAfterEnd;
};

DWORD FileSizeOf(const std::string& strPath);
// Waits until the file reaches a size (the writer thread has written up to there); false on the guard.
bool WaitForFileSize(const std::string& strPath, DWORD dwSize, DWORD dwGuardMs = 20000);
