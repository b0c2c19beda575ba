// Download and upload throughput of Ferrymoor.dll over loopback, beside a plain socket copy of the same
// bytes in the same chunk sizes. Usage: ferrymoor_bench.exe [megabytes]
#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "FileServer.h"
#include "Ferrymoor.h"

namespace
{

// The server's stored path and the client's RecFile/SendFile calls both use this file id and
// kConfId, so the client asks for the very file the server holds.
const char kFileId[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const int kConfId = 77;

// Absolute seconds from the performance counter; only differences between two calls are used.
double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

// One WriteFile call writes the whole vector. The function reports success only when the call
// succeeds and the written count equals the vector's size.
bool WriteWholeFile(const std::string& path, const std::vector<char>& data)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    BOOL ok = WriteFile(h, data.data(), (DWORD)data.size(), &n, NULL);
    CloseHandle(h);
    return ok && n == data.size();
}

// Entry points that main resolves from Ferrymoor.dll by ordinal.
struct Api
{
    PFN_FerrymoorSendFile SendFile;
    PFN_FerrymoorRecFile RecFile;
    PFN_FerrymoorStop StopSend, StopRec;
    PFN_FerrymoorGetProgress GetSendProgress, GetRecProgress;
};

// Waits until the task's control thread has ended; returns the seconds from start.
double WaitEnd(const Api& api, bool bSend, int id, double t0)
{
    for (;;)
    {
        int c, p, d;
        DWORD r = bSend ? api.GetSendProgress(id, &c, &p, &d) : api.GetRecProgress(id, &c, &p, &d);
        // FILE_TASK_INVALID counts as not yet ended, like waiting and running, so polling goes on
        // through it. Any other status ends the wait. The 1 ms sleep bounds how finely the end is
        // seen.
        if (r != FILE_TASK_WAITING && r != FILE_TASK_RUNNING && r != FILE_TASK_INVALID)
            return Now() - t0;
        Sleep(1);
    }
}

// A plain TCP copy: one thread sends the bytes in chunks of nChunk, the other receives them into a buffer
// of the same size and writes them to a file. Returns the seconds taken.
double PlainCopy(const std::vector<char>& data, int nChunk, const std::string& target)
{
    SOCKET ls = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 lets the system pick a free port. getsockname then writes that port into
    // sa, which the connect call below uses.
    bind(ls, (sockaddr*)&sa, sizeof(sa));
    listen(ls, 1);
    int len = sizeof(sa);
    getsockname(ls, (sockaddr*)&sa, &len);
    // sender lives on this function's stack. The function waits for the sending thread before
    // returning, so the thread never outlives it.
    struct Sender
    {
        SOCKET ls;
        const std::vector<char>* data;
        int chunk;
    } sender = {ls, &data, nChunk};
    // The clock starts before the thread is created, so the plain time includes the thread start,
    // accept and connect.
    double t0 = Now();
    HANDLE hThread = CreateThread(
        NULL, 0,
        [](LPVOID p) -> DWORD {
            Sender* s = (Sender*)p;
            SOCKET c = accept(s->ls, NULL, NULL);
            size_t pos = 0;
            while (pos < s->data->size())
            {
                size_t left = s->data->size() - pos;
                // Each send takes at most one chunk. For 32 MB in 4,094-byte chunks, 8,196 full
                // chunks leave a last send of 8 bytes.
                int n = (int)(left < (size_t)s->chunk ? left : (size_t)s->chunk);
                int sent = send(c, s->data->data() + pos, n, 0);
                if (sent <= 0)
                    break;
                // send may take fewer bytes than asked, so pos advances by the count actually
                // sent.
                pos += sent;
            }
            closesocket(c);
            return 0;
        },
        &sender, 0, NULL);
    SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    connect(c, (sockaddr*)&sa, sizeof(sa));
    HANDLE h =
        CreateFileA(target.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    std::vector<char> buf(nChunk);
    size_t got = 0;
    // The loop ends when all bytes have arrived or recv reports 0 or an error. The check at the
    // end reports any shortfall.
    while (got < data.size())
    {
        int n = recv(c, buf.data(), nChunk, 0);
        if (n <= 0)
            break;
        DWORD w;
        WriteFile(h, buf.data(), n, &w, NULL);
        got += n;
    }
    CloseHandle(h);
    // The time is taken before the sockets close and the thread is joined, so teardown is not
    // counted.
    double t = Now() - t0;
    closesocket(c);
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    closesocket(ls);
    if (got != data.size())
        printf("plain copy received %u of %u bytes\n", (unsigned)got, (unsigned)data.size());
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, so such input also falls back to 32 MB.
    int nMegabytes = argc > 1 ? atoi(argv[1]) : 32;
    if (nMegabytes <= 0)
        nMegabytes = 32;
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    HMODULE h = LoadLibraryA("Ferrymoor.dll");
    if (!h)
    {
        printf("Ferrymoor.dll not found\n");
        return 1;
    }
    Api api;
    api.SendFile = (PFN_FerrymoorSendFile)(void*)GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_SEND_FILE));
    api.RecFile = (PFN_FerrymoorRecFile)(void*)GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_REC_FILE));
    api.StopSend = (PFN_FerrymoorStop)(void*)GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_STOP_SEND));
    api.StopRec = (PFN_FerrymoorStop)(void*)GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_STOP_REC));
    api.GetSendProgress =
        (PFN_FerrymoorGetProgress)(void*)GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_GET_SEND_PROGRESS));
    api.GetRecProgress =
        (PFN_FerrymoorGetProgress)(void*)GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_GET_REC_PROGRESS));

    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    std::string dir = std::string(szTemp) + "ferrymoor_bench";
    std::string store = dir + "\\store";
    CreateDirectoryA(dir.c_str(), NULL);
    CreateDirectoryA(store.c_str(), NULL);

    std::vector<char> data((size_t)nMegabytes * 1024 * 1024);
    // This linear congruential sequence is seeded with 12345, and each byte takes bits 16–23 of
    // the state. The data is therefore the same on every run.
    unsigned x = 12345;
    for (size_t i = 0; i < data.size(); ++i)
    {
        x = x * 1103515245u + 12345u;
        data[i] = (char)(x >> 16);
    }
    CFileServer server;
    if (!server.Start(0, store.c_str()))
    {
        printf("file server did not start\n");
        return 1;
    }
    // This is the server's path for kConfId, kFileId and index 1. The code creates its directory
    // (everything before the last backslash) and writes the data there, so the download has a file
    // to serve.
    std::string stored = server.GetStoredPath(kConfId, (const unsigned char*)kFileId, 1);
    CreateDirectoryA(stored.substr(0, stored.rfind('\\')).c_str(), NULL);
    WriteWholeFile(stored, data);
    std::string source = dir + "\\source.bin";
    WriteWholeFile(source, data);
    const double mb = (double)data.size() / (1024.0 * 1024.0);

    printf("Ferrymoor throughput over loopback, %d MB of incompressible data\n", nMegabytes);
    printf("%-52s %9s %9s %7s\n", "transfer", "seconds", "MB/s", "ratio");

    // Downloads: the server sends data messages of the chunk size; the client takes at most 8,188 bytes.
    for (int chunk : {8188, 4090, 1024})
    {
        // The chunk size is set before RecFile, so the server sends this task's data messages in
        // that size.
        server.SetDownloadChunk(chunk);
        std::string target = dir + "\\download.bin";
        const char* paths[] = {target.c_str()};
        double t0 = Now();
        int id = api.RecFile(kConfId, kFileId, 1, paths, "127.0.0.1", server.GetPort(), 1, 0, 0);
        // The task time runs from just before RecFile until WaitEnd sees a final status, so it
        // includes starting the task.
        double tTask = WaitEnd(api, false, id, t0);
        api.StopRec(id);
        // The plain chunk is four bytes larger than the data message: 8188 gives 8192, and 4090
        // gives 4094, matching the printed label.
        double tPlain = PlainCopy(data, chunk + 4, dir + "\\plain.bin");
        char name[80];
        snprintf(name, sizeof(name), "download, %d-byte data messages", chunk);
        // The ratio is the task time over the plain time; above 1.00 means the library was slower
        // than the plain socket copy.
        printf("%-52s %9.2f %9.1f %7.2f\n", name, tTask, mb / tTask, tTask / tPlain);
        snprintf(name, sizeof(name), "plain socket copy, %d-byte chunks", chunk + 4);
        printf("%-52s %9.2f %9.1f %7s\n", name, tPlain, mb / tPlain, "1.00");
    }
    // Upload: 4,090-byte data messages, each after a 1 ms wait on the stop event.
    {
        const char* paths[] = {source.c_str()};
        double t0 = Now();
        int id = api.SendFile(kConfId, kFileId, 1, paths, "127.0.0.1", server.GetPort(), 1, 0);
        double tTask = WaitEnd(api, true, id, t0);
        api.StopSend(id);
        double tPlain = PlainCopy(data, 4094, dir + "\\plain.bin");
        printf("%-52s %9.2f %9.1f %7.2f\n", "upload, 4090-byte data messages", tTask, mb / tTask,
               tTask / tPlain);
        printf("%-52s %9.2f %9.1f %7s\n", "plain socket copy, 4094-byte chunks", tPlain, mb / tPlain, "1.00");
    }
    {
        // This copy uses 64 KB chunks and no library call. It is printed without a ratio.
        double tPlain = PlainCopy(data, 65536, dir + "\\plain.bin");
        printf("%-52s %9.2f %9.1f\n", "plain socket copy, 65536-byte chunks (reference)", tPlain,
               mb / tPlain);
    }
    server.Stop();
    // Only the files are deleted; the ferrymoor_bench and store directories remain.
    DeleteFileA((dir + "\\download.bin").c_str());
    DeleteFileA((dir + "\\plain.bin").c_str());
    DeleteFileA(source.c_str());
    DeleteFileA(stored.c_str());
    return 0;
}
