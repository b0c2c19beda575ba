// Test helpers of the whiteboard tests.
#include "WBTestFiles.h"

Bytes& Bytes::u8(BYTE b)
{
    v.push_back(b);
    return *this;
}

Bytes& Bytes::u16(WORD w)
{
    // Little-endian: the low byte goes first, so 0x1234 is written as 34 12.
    return u8((BYTE)w).u8((BYTE)(w >> 8));
}

Bytes& Bytes::u32(DWORD d)
{
    // Two halves, low half first, so 0x11223344 becomes 44 33 22 11.
    return u16((WORD)d).u16((WORD)(d >> 16));
}

Bytes& Bytes::str(const char* s)
{
    // Copies the characters without the terminating zero.
    while (*s)
        u8((BYTE)*s++);
    return *this;
}

Bytes& Bytes::raw(const void* p, size_t n)
{
    v.insert(v.end(), (const BYTE*)p, (const BYTE*)p + n);
    return *this;
}

Bytes& Bytes::fill(size_t n, BYTE b)
{
    v.insert(v.end(), n, b);
    return *this;
}

CScratchDir::CScratchDir()
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    static LONG s_nNext = 0;
    // The process id with a counter that rises on every construction keeps each scratch
    // directory's path apart from others in this and other processes.
    m_strPath.Format("%swb_tests_%lu_%ld", szTemp, GetCurrentProcessId(), InterlockedIncrement(&s_nNext));
    CreateDirectoryA(m_strPath, NULL);
}

CScratchDir::~CScratchDir()
{
    // Deletes only the plain files that List returns.
    for (const CString& name : List())
        DeleteFileA(m_strPath + "\\" + name);
    RemoveDirectoryA(m_strPath);
}

std::vector<CString> CScratchDir::List() const
{
    std::vector<CString> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(m_strPath + "\\*", &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        // Entries marked as directories, "." and ".." among them, are left out.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

void WriteFileBytes(const char* path, const std::vector<BYTE>& bytes)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n = 0;
    // An empty vector still leaves an empty file, since CREATE_ALWAYS made it.
    if (!bytes.empty())
        WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, NULL);
    CloseHandle(h);
}

std::vector<BYTE> ReadFileBytes(const char* path)
{
    std::vector<BYTE> bytes;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, NULL));
    DWORD n = 0;
    if (!bytes.empty())
        ReadFile(h, bytes.data(), (DWORD)bytes.size(), &n, NULL);
    // Keeps only the bytes the read actually delivered.
    bytes.resize(n);
    CloseHandle(h);
    return bytes;
}

std::vector<BYTE> MakeBmp(int cx, int cy, COLORREF cr)
{
    // Rows are padded to a multiple of four bytes: cx 5 gives 15 bytes, rounded up to 16.
    int nStride = (cx * 3 + 3) & ~3;
    DWORD dwImage = (DWORD)(nStride * cy);
    Bytes b;
    // The pixels start after the 14-byte file header and the 40-byte info header, at offset 54.
    b.u8('B').u8('M').u32(14 + 40 + dwImage).u32(0).u32(14 + 40);
    b.u32(40).i32(cx).i32(cy).u16(1).u16(24).u32(BI_RGB).u32(dwImage).i32(2835).i32(2835).u32(0).u32(0);
    for (int y = 0; y < cy; y++)
    {
        for (int x = 0; x < cx; x++)
            b.u8(GetBValue(cr)).u8(GetGValue(cr)).u8(GetRValue(cr));
        b.fill(nStride - cx * 3, 0);
    }
    return b.v;
}
