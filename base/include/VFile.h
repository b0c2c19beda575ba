// VFile: a thin wrapper of a Win32 file handle whose operations report the system's error code.
#pragma once

#include <windows.h>

// Every operation returns TRUE or FALSE and, through its optional error pointer, 0, the Win32 error code,
// or -1 when the file is not open. Failures are logged at level 3 to the library's log.
class VFile
{
public:
    VFile();
    virtual ~VFile();

    // Opens for reading (OPEN_EXISTING), or creates for writing (CREATE_ALWAYS) when bCreate is nonzero.
    // Refused while a file is open.
    BOOL Open(const char* pszPath, BOOL bCreate);
    BOOL Close();
    // Short reads and writes are not errors here; callers compare the counts.
    BOOL Read(void* pBuffer, DWORD dwCount, DWORD* pdwRead, int* pnError);
    BOOL Write(const void* pBuffer, DWORD dwCount, DWORD* pdwWritten, int* pnError);
    BOOL GetFileSize(DWORD* pdwSize, int* pnError);
    // Seeks to an offset from the beginning of the file.
    BOOL SeekFile(DWORD dwOffset, int* pnError);
    BOOL SeekToEnd(int* pnError);

    BOOL IsOpen() const { return m_hFile != NULL; }

    HANDLE m_hFile;

private:
    VFile(const VFile&) = delete;
    VFile& operator=(const VFile&) = delete;
};
