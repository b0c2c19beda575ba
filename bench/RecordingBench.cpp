// Throughput of the recording writer and reader against plain sequential WriteFile/ReadFile of the same bytes.
#include "RecFormat.h"
#include "Tapeforge.h"
#include "Tapescan.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
// While reading, the clock runs a thousand times fast so that pacing by time stamps does not limit the
// read; while writing it is the system's. The fast clock counts from the performance counter: the system's
// tick count moves in steps of 16 ms under Wine, a thousand times that is 16 s of recording, and the first
// record due after the start would wait for the next step.
std::atomic<bool> s_bFastClock{false};

DWORD FastTicks()
{
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (DWORD)(unsigned long long)(double(t.QuadPart) * 1e6 / double(f.QuadPart));
}
} // namespace

extern "C" __declspec(dllexport) DWORD BaseHostTickCount()
{
    return s_bFastClock ? FastTicks() : GetTickCount();
}

namespace
{
struct Libs
{
    PFN_TapeforgeCreate Create;
    PFN_TapeforgeAddStreamType AddStreamType;
    PFN_TapeforgeWriteData WriteData;
    PFN_TapeforgeClose Close;
    PFN_TapescanOpen Open;
    PFN_TapescanPlay Play;
    PFN_TapescanClose CloseReader;
};

template <typename T> T Bind(HMODULE h, int n)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCEA(n))));
}

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t;
}

// One file record by record with WriteFile, head and payload in one call, as the writer stores them.
double PlainWrite(const std::string& path, const std::vector<char>& record, int nCount)
{
    DeleteFileA(path.c_str()); // both writers start without a file to overwrite
    LARGE_INTEGER t0 = Now();
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n = 0;
    for (int i = 0; i < nCount; i++)
        WriteFile(h, record.data(), (DWORD)record.size(), &n, NULL);
    CloseHandle(h);
    return Seconds(t0, Now());
}

double PlainRead(const std::string& path, size_t nRecord, int nCount)
{
    std::vector<char> buf(nRecord);
    LARGE_INTEGER t0 = Now();
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    DWORD n = 0;
    for (int i = 0; i < nCount; i++)
        ReadFile(h, buf.data(), (DWORD)buf.size(), &n, NULL);
    CloseHandle(h);
    return Seconds(t0, Now());
}

double ForgeWrite(const Libs& libs, const std::string& path, const std::vector<char>& payload, int nCount)
{
    s_bFastClock = false;
    RecStreamType type = {};
    type.wStreamID = REC_STREAM_VIDEO;
    strcpy(type.szDesc, "video");
    DeleteFileA(path.c_str());
    LARGE_INTEGER t0 = Now();
    void* h = libs.Create(path.c_str());
    libs.AddStreamType(h, &type);
    for (int i = 0; i < nCount; i++)
        libs.WriteData(h, REC_STREAM_VIDEO, REC_FLAG_KEY, payload.data(), (WORD)payload.size());
    libs.Close(h); // the queue is drained and the index written before it returns
    return Seconds(t0, Now());
}

struct ReadState
{
    std::atomic<long long> nBytes{0};
    HANDLE hEnd;
    LARGE_INTEGER tFirst{}; // the first data record's arrival
};

int __cdecl OnRecord(void* pUser, unsigned int nStreamID, DWORD, const void*, int nLength, DWORD)
{
    ReadState* p = static_cast<ReadState*>(pUser);
    if (nStreamID == 0 && nLength == 0)
        SetEvent(p->hEnd);
    else
    {
        if (p->nBytes == 0)
            QueryPerformanceCounter(&p->tFirst);
        p->nBytes += nLength;
    }
    return 0;
}

// Open to end; *pdFirst: of that, open to the first data record (the open, the threads' start, the first read).
double ScanRead(const Libs& libs, const std::string& path, long long* pnBytes, double* pdFirst)
{
    s_bFastClock = true;
    ReadState state;
    state.hEnd = CreateEventA(NULL, TRUE, FALSE, NULL);
    LARGE_INTEGER t0 = Now();
    void* h = libs.Open(path.c_str(), OnRecord, &state);
    if (!h)
        return -1;
    libs.Play(h);
    WaitForSingleObject(state.hEnd, 600000);
    double dSeconds = Seconds(t0, Now());
    *pdFirst = Seconds(t0, state.tFirst);
    libs.CloseReader(h);
    CloseHandle(state.hEnd);
    *pnBytes = state.nBytes;
    s_bFastClock = false;
    return dSeconds;
}

double MBps(double dBytes, double dSeconds)
{
    return dSeconds > 0 ? dBytes / dSeconds / 1e6 : 0;
}
} // namespace

int main(int argc, char** argv)
{
    HMODULE hForge = LoadLibraryA("Tapeforge.dll");
    HMODULE hScan = LoadLibraryA("Tapescan.dll");
    if (!hForge || !hScan)
    {
        printf("Tapeforge.dll or Tapescan.dll not found next to the program\n");
        return 1;
    }
    Libs libs = {Bind<PFN_TapeforgeCreate>(hForge, TAPEFORGE_CREATE),
                 Bind<PFN_TapeforgeAddStreamType>(hForge, TAPEFORGE_ADD_STREAM_TYPE),
                 Bind<PFN_TapeforgeWriteData>(hForge, TAPEFORGE_WRITE_DATA),
                 Bind<PFN_TapeforgeClose>(hForge, TAPEFORGE_CLOSE),
                 Bind<PFN_TapescanOpen>(hScan, TAPESCAN_OPEN),
                 Bind<PFN_TapescanPlay>(hScan, TAPESCAN_PLAY),
                 Bind<PFN_TapescanClose>(hScan, TAPESCAN_CLOSE)};

    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    std::string plainPath = std::string(szTemp) + "recording_bench_plain.bin";
    std::string recPath = std::string(szTemp) + "recording_bench.vrf";

    // Enough bytes that the fixed costs of a recording (its log file, threads, header and index) do not
    // decide the result; a size in megabytes on the command line replaces it.
    int nMegabytes = argc > 1 ? atoi(argv[1]) : 128;
    if (nMegabytes <= 0)
        nMegabytes = 128;
    const int kTotal = nMegabytes * 1024 * 1024; // bytes of payload per run
    const int kRuns = 3;                          // best of
    const size_t sizes[] = {1024, TAPEFORGE_MAX_PAYLOAD};
    struct Split
    {
        size_t nPayload;
        double dFirst, dRest, dPlain;
    };
    std::vector<Split> splits;
    printf("%-8s %10s %12s %12s %8s %12s %12s %8s\n", "payload", "records", "plain wr", "Tapeforge", "ratio",
           "plain rd", "Tapescan", "ratio");
    for (size_t nPayload : sizes)
    {
        int nCount = (int)(kTotal / nPayload);
        std::vector<char> payload(nPayload);
        for (size_t i = 0; i < nPayload; i++)
            payload[i] = (char)(i * 31);
        std::vector<char> record(REC_DATA_HEAD_SIZE + nPayload, 0);
        memcpy(record.data() + REC_DATA_HEAD_SIZE, payload.data(), nPayload);
        double dBytes = double(record.size()) * nCount; // what reaches the disk, head included

        double best[4] = {1e9, 1e9, 1e9, 1e9};
        double dBestFirst = 0; // the best read's time to its first record
        long long nRead = 0;
        for (int r = 0; r < kRuns; r++)
        {
            double d;
            if ((d = PlainWrite(plainPath, record, nCount)) < best[0])
                best[0] = d;
            if ((d = ForgeWrite(libs, recPath, payload, nCount)) < best[1])
                best[1] = d;
            if ((d = PlainRead(plainPath, record.size(), nCount)) < best[2])
                best[2] = d;
            double dFirst = 0;
            if ((d = ScanRead(libs, recPath, &nRead, &dFirst)) >= 0 && d < best[3])
            {
                best[3] = d;
                dBestFirst = dFirst;
            }
        }
        if (nRead != (long long)nPayload * nCount)
            printf("warning: the reader delivered %lld of %lld payload bytes\n", nRead, (long long)nPayload * nCount);
        double w0 = MBps(dBytes, best[0]), w1 = MBps(dBytes, best[1]);
        double r0 = MBps(dBytes, best[2]), r1 = MBps(dBytes, best[3]);
        printf("%-8zu %10d %9.1f MB/s %7.1f MB/s %7.2fx %7.1f MB/s %7.1f MB/s %7.2fx\n", nPayload, nCount, w0, w1,
               w1 > 0 ? w0 / w1 : 0, r0, r1, r1 > 0 ? r0 / r1 : 0);
        splits.push_back({nPayload, dBestFirst, best[3] - dBestFirst, best[2]});
    }
    printf("ratio = plain throughput / library throughput (1.00x: as fast as plain calls)\n");
    // The reader's fixed cost apart from its streaming: the open (log file, threads, header and index) up to
    // the first record, then the records to the end, against the whole plain read.
    for (const Split& s : splits)
        printf("Tapescan %zu: %.1f ms to the first record, then %.1f ms to the end (%.2fx the plain read's %.1f ms)\n",
               s.nPayload, s.dFirst * 1e3, s.dRest * 1e3, s.dPlain > 0 ? s.dRest / s.dPlain : 0, s.dPlain * 1e3);
    DeleteFileA(plainPath.c_str());
    DeleteFileA(recPath.c_str());
    return 0;
}
