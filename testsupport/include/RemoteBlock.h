// Memory in another process, for the control messages whose parameters point at a structure or a text
// buffer: the caller writes the structure there, sends the message with At's address and reads the answer
// back.
#pragma once

#include <windows.h>

class CRemoteBlock
{
public:
    // nSize bytes, readable and writable, in the process dwPid.
    CRemoteBlock(DWORD dwPid, size_t nSize);
    // nSize bytes in the process that owns hWnd.
    CRemoteBlock(HWND hWnd, size_t nSize);
    ~CRemoteBlock();
    CRemoteBlock(const CRemoteBlock&) = delete;
    CRemoteBlock& operator=(const CRemoteBlock&) = delete;

    // The process could be opened and the memory was given.
    bool Valid() const { return m_p != NULL; }
    // The address nOffset bytes in, as the other process sees it.
    BYTE* At(size_t nOffset) const { return m_p + nOffset; }
    bool Write(size_t nOffset, const void* pData, size_t n);
    bool Read(size_t nOffset, void* pData, size_t n);

private:
    HANDLE m_hProcess = NULL;
    BYTE* m_p = NULL;
};
