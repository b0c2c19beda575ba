// CBuffer: a growable byte buffer with a capacity and a length.
#pragma once

#include <windows.h>

class CBuffer
{
public:
    explicit CBuffer(DWORD dwSize = 0);
    virtual ~CBuffer();

    BYTE* GetData() const { return m_pData; }
    DWORD GetLength() const { return m_dwLength; }
    DWORD GetCapacity() const { return m_dwCapacity; }
    // Sets the length without a check; callers keep it within the capacity.
    void SetLength(DWORD dwLength) { m_dwLength = dwLength; }
    // Makes room for dwSize bytes; a larger size drops the old contents. FALSE when allocation fails.
    BOOL Reserve(DWORD dwSize);
    // Copies dwLength bytes in (growing when needed) and sets the length.
    BOOL Assign(const void* pSource, DWORD dwLength);

private:
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    DWORD m_dwCapacity;
    DWORD m_dwLength;
    BYTE* m_pData;
};
