// Test helpers: binding Ferrymoor.dll by ordinal, file contents, waiting for tasks.
#include "FerrymoorApi.h"

#include <stdio.h>

// The sixteen-byte file identity that every test puts into its requests. ProtocolTest compares it
// byte for byte inside the messages the DLL sends.
const char kFileId[16] = {0x10,       0x21,       0x32,       0x43,       0x54,       0x65,
                          0x76,       (char)0x87, (char)0x98, (char)0xA9, (char)0xBA, (char)0xCB,
                          (char)0xDC, (char)0xED, (char)0xFE, 0x0F};

FerrymoorApi& FerrymoorApi::Get()
{
    // A function-local static, so every caller shares one table. Nothing here frees the library,
    // so it stays loaded until the process ends.
    static FerrymoorApi api;
    // When the load fails, h stays NULL and every pointer stays null, so the next call tries the
    // load again.
    if (!api.h)
    {
        api.h = LoadLibraryA("Ferrymoor.dll");
        if (api.h)
        {
            // Exports are looked up by ordinal number, not by name. An ordinal the DLL lacks
            // leaves its pointer null.
            auto ord = [](int n) { return (void*)GetProcAddress(api.h, MAKEINTRESOURCEA(n)); };
            api.SendFile = (PFN_FerrymoorSendFile)ord(FM_ORD_SEND_FILE);
            api.RecFile = (PFN_FerrymoorRecFile)ord(FM_ORD_REC_FILE);
            api.StopSend = (PFN_FerrymoorStop)ord(FM_ORD_STOP_SEND);
            api.StopRec = (PFN_FerrymoorStop)ord(FM_ORD_STOP_REC);
            api.GetSendProgress = (PFN_FerrymoorGetProgress)ord(FM_ORD_GET_SEND_PROGRESS);
            api.GetRecProgress = (PFN_FerrymoorGetProgress)ord(FM_ORD_GET_REC_PROGRESS);
            api.RecFileEx = (PFN_FerrymoorRecFileEx)ord(FM_ORD_REC_FILE_EX);
            api.RecPrioritize = (PFN_FerrymoorPrioritize)ord(FM_ORD_REC_PRIORITIZE);
            api.SendFileEx = (PFN_FerrymoorSendFileEx)ord(FM_ORD_SEND_FILE_EX);
            api.SendPrioritize = (PFN_FerrymoorPrioritize)ord(FM_ORD_SEND_PRIORITIZE);
            api.SendFileEx2 = (PFN_FerrymoorSendFileEx2)ord(FM_ORD_SEND_FILE_EX2);
            api.StrLwr = (PFN_strlwr)ord(FM_ORD_STRLWR);
        }
    }
    return api;
}

std::vector<char> MakeContent(size_t size, unsigned seed)
{
    // Half of each block is noise and half a repeated pattern, so that compression has something to do.
    std::vector<char> v(size);
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1103515245u + 12345u;
        // Bit 0x200 splits each 1024-byte block into a 512-byte pattern run and a 512-byte noise
        // run. The pattern run (i 0 to 511) cycles through 23 letters; the noise run (i 512 to
        // 1023) takes the generator's bits 16 to 23. For example, i = 600 gives noise, and i = 30
        // gives 'a' + 7 = 'h'.
        v[i] = (i & 0x200) ? (char)(x >> 16) : (char)('a' + (i % 23));
    }
    return v;
}

bool WriteSparseFile(const std::string& path, DWORD dwSize, DWORD dwAt, const std::vector<char>& data)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD unused = 0;
    // The result of the sparse request is ignored. On a file system without sparse files, the size
    // is still set, only with the space allocated.
    DeviceIoControl(h, FSCTL_SET_SPARSE, NULL, 0, NULL, 0, &unused, NULL);
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)dwSize;
    // Extending to dwSize before the write gives the exact size even when the data ends earlier.
    // Converting the DWORD to LONGLONG keeps offsets of 2 GiB and more positive.
    bool ok = SetFilePointerEx(h, li, NULL, FILE_BEGIN) && SetEndOfFile(h);
    li.QuadPart = (LONGLONG)dwAt;
    DWORD written = 0;
    ok = ok && SetFilePointerEx(h, li, NULL, FILE_BEGIN) &&
         (data.empty() || WriteFile(h, data.data(), (DWORD)data.size(), &written, NULL)) &&
         written == data.size();
    CloseHandle(h);
    return ok;
}

bool ReadFileAt(const std::string& path, DWORD dwAt, size_t n, std::vector<char>* data)
{
    // Sharing read, write and delete lets a test read a file that the DLL or the server still
    // holds open.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)dwAt;
    data->assign(n, 0);
    DWORD got = 0;
    bool ok = SetFilePointerEx(h, li, NULL, FILE_BEGIN) && ReadFile(h, data->data(), (DWORD)n, &got, NULL);
    CloseHandle(h);
    // A short read near the end of the file counts as failure, since got must equal n.
    return ok && got == n;
}

bool FileSize32(const std::string& path, DWORD* pdwSize)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    // A size of 4 GiB or more is refused rather than cut to its low bits.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a) || a.nFileSizeHigh)
        return false;
    *pdwSize = a.nFileSizeLow;
    return true;
}

DWORD WaitTaskEnd(bool bSend, int nTaskId, int* pnDone, DWORD dwTimeoutMs)
{
    FerrymoorApi& api = FerrymoorApi::Get();
    DWORD start = GetTickCount();
    DWORD r = 0;
    for (;;)
    {
        int cur = 0, pct = 0, done = 0;
        r = bSend ? api.GetSendProgress(nTaskId, &cur, &pct, &done)
                  : api.GetRecProgress(nTaskId, &cur, &pct, &done);
        if (pnDone)
            *pnDone = done;
        // FILE_TASK_INVALID is treated like a running state, so the loop keeps polling instead of
        // returning it.
        bool running = r == FILE_TASK_WAITING || r == FILE_TASK_RUNNING || r == FILE_TASK_INVALID;
        // Unsigned tick subtraction stays correct across the counter's wrap. On a time-out, the
        // last status is returned, and the caller's comparison then fails.
        if (!running || GetTickCount() - start > dwTimeoutMs)
            return r;
        Sleep(20);
    }
}
