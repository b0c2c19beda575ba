// VFile: open, close, read, write, size and seek over a Win32 file handle.
#include "VFile.h"

#include "Log.h"
#include "TickSource.h"

namespace
{
// A NULL pnError is allowed and simply receives nothing.
void SetError(int* pnError, int nError)
{
    if (pnError)
        *pnError = nError;
}

// Logs the failure of a call on a closed file and reports -1.
BOOL FailNotOpen(const char* pszFormat, int* pnError)
{
    // The format expects two %d values: the error code, which is -1 for a closed file, and the
    // tick count.
    LogPrintf(3, pszFormat, -1, (int)BaseGetTickCount());
    SetError(pnError, -1);
    return FALSE;
}

// Logs the failure of a Win32 call and reports its error code.
BOOL FailCall(const char* pszFormat, DWORD dwError, int* pnError)
{
    LogPrintf(3, pszFormat, (int)dwError, (int)BaseGetTickCount());
    SetError(pnError, (int)dwError);
    return FALSE;
}
} // namespace

// NULL marks the closed state; Open never stores INVALID_HANDLE_VALUE, because it checks the
// result before assigning it.
VFile::VFile() : m_hFile(NULL) {}

VFile::~VFile()
{
    if (m_hFile)
        CloseHandle(m_hFile);
}

BOOL VFile::Open(const char* pszPath, BOOL bCreate)
{
    // A file that is already open refuses a second Open, so callers must Close first.
    if (m_hFile)
    {
        LogPrintf(3, "VFile::Open failed m_hFile is not null,ErrCode:%d,time:%d\n", -1,
                  (int)BaseGetTickCount());
        return FALSE;
    }
    HANDLE hFile;
    // Create mode creates or truncates the file for writing; otherwise an existing file is opened
    // read-only. Both modes let other openers read, write and delete.
    if (bCreate)
        hFile = CreateFileA(pszPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    else
        hFile = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        DWORD dwError = GetLastError();
        // Open has no error out-parameter, so the error code is only logged.
        LogPrintf(3, "VFile::Open %s failed ErrCode:%d, %s,time:%d\n", bCreate ? "CreateFile" : "OpenFile",
                  (int)dwError, pszPath, (int)BaseGetTickCount());
        return FALSE;
    }
    m_hFile = hFile;
    return TRUE;
}

BOOL VFile::Close()
{
    if (!m_hFile)
        return FALSE;
    // m_hFile is cleared even when CloseHandle fails, so the object counts as closed either way.
    BOOL bOk = CloseHandle(m_hFile);
    m_hFile = NULL;
    return bOk;
}

BOOL VFile::Read(void* pBuffer, DWORD dwCount, DWORD* pdwRead, int* pnError)
{
    if (!m_hFile)
        return FailNotOpen("VFile::Read failed m_hFile is null,ErrCode:%d,time:%d\n", pnError);
    DWORD dwDone = 0;
    BOOL bOk = ReadFile(m_hFile, pBuffer, dwCount, &dwDone, NULL);
    // The byte count is reported on failure too, so callers learn how much was read before the
    // error.
    if (pdwRead)
        *pdwRead = dwDone;
    if (!bOk)
        return FailCall("VFile::Read ::ReadFile failed,ErrCode:%d,time:%d\n", GetLastError(), pnError);
    SetError(pnError, 0);
    return TRUE;
}

BOOL VFile::Write(const void* pBuffer, DWORD dwCount, DWORD* pdwWritten, int* pnError)
{
    if (!m_hFile)
        return FailNotOpen("VFile::Write failed m_hFile is null,ErrCode:%d,time:%d\n", pnError);
    DWORD dwDone = 0;
    BOOL bOk = WriteFile(m_hFile, pBuffer, dwCount, &dwDone, NULL);
    if (pdwWritten)
        *pdwWritten = dwDone;
    if (!bOk)
        return FailCall("VFile::Write ::WriteFile failed,ErrCode:%d,time:%d\n", GetLastError(), pnError);
    SetError(pnError, 0);
    return TRUE;
}

BOOL VFile::GetFileSize(DWORD* pdwSize, int* pnError)
{
    if (!m_hFile)
        return FailNotOpen("VFile::GetFileSize failed m_hFile is null,ErrCode:%d,time:%d\n", pnError);
    // INVALID_FILE_SIZE is also a valid low size, so only an error code set by the call marks a
    // failure; clearing it first makes that test sound.
    SetLastError(NO_ERROR);
    DWORD dwSize = ::GetFileSize(m_hFile, NULL);
    DWORD dwError = GetLastError();
    if (dwSize == INVALID_FILE_SIZE && dwError != NO_ERROR)
    {
        // On failure the size out-parameter is set to 0, not left unchanged.
        if (pdwSize)
            *pdwSize = 0;
        return FailCall("VFile::GetFileSize ::WriteFile failed,ErrCode:%d,time:%d\n", dwError, pnError);
    }
    if (pdwSize)
        *pdwSize = dwSize;
    SetError(pnError, 0);
    return TRUE;
}

BOOL VFile::SeekFile(DWORD dwOffset, int* pnError)
{
    if (!m_hFile)
        return FailNotOpen("VFile::SeekFile failed m_hFile is null,ErrCode:%d,time:%d\n", pnError);
    // Passing a high part makes the low part unsigned: an offset of 0x80000000, which is negative
    // as a LONG, still moves 2 GiB forward.
    LONG lHigh = 0; // offsets up to 4 GiB
    SetLastError(NO_ERROR);
    DWORD dwPos = SetFilePointer(m_hFile, (LONG)dwOffset, &lHigh, FILE_BEGIN);
    DWORD dwError = GetLastError();
    // 0xFFFFFFFF is also a valid low position, so the cleared error code decides whether the call
    // failed.
    if (dwPos == INVALID_SET_FILE_POINTER && dwError != NO_ERROR)
        return FailCall("VFile::SeekFile ::SetFilePointer failed,ErrCode:%d,time:%d\n", dwError, pnError);
    SetError(pnError, 0);
    return TRUE;
}

BOOL VFile::SeekToEnd(int* pnError)
{
    if (!m_hFile)
        return FailNotOpen("VFile::SeekToEnd failed m_hFile is null,ErrCode:%d,time:%d\n", pnError);
    LONG lHigh = 0;
    SetLastError(NO_ERROR);
    // The high part is passed so that a file of 4 GiB or more is not taken as an error; only the
    // error code decides.
    DWORD dwPos = SetFilePointer(m_hFile, 0, &lHigh, FILE_END);
    DWORD dwError = GetLastError();
    if (dwPos == INVALID_SET_FILE_POINTER && dwError != NO_ERROR)
        return FailCall("VFile::SeekToEnd ::SetFilePointer failed,ErrCode:%d,time:%d\n", dwError, pnError);
    SetError(pnError, 0);
    return TRUE;
}
