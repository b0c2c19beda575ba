// CListAssembly: puts the file-store list back together from the server's chunks.
#pragma once

#include <windows.h>

// The list arrives as chunks (total size, position, bytes). A chunk at position 0 starts a list; the list
// is whole when the bytes counted since then equal its total. A chunk is written only when it lies inside
// its list's total and the buffer; anything else is dropped, so no server input writes past the buffer.
class CListAssembly
{
public:
    enum : DWORD
    {
        INITIAL_CAPACITY = 1048576,
        DEFAULT_MAX_TOTAL = 64 * 1048576, // a larger list is refused rather than allocated
    };
    enum
    {
        CHUNK_DROPPED = -1,
        CHUNK_KEPT = 0,
        LIST_COMPLETE = 1,
    };

    CListAssembly();
    ~CListAssembly();

    // Adds one chunk. LIST_COMPLETE sets *ppList and *pdwSize to the whole list (valid until the next call).
    int AddChunk(DWORD dwTotal, DWORD dwPos, const BYTE* pData, DWORD dwLen, const BYTE** ppList,
                 DWORD* pdwSize);

    DWORD GetCapacity() const { return m_dwCapacity; }
    DWORD GetReceived() const { return m_dwReceived; }

    // Largest total a list may announce; a test lowers it to stand for a failed allocation.
    DWORD m_dwMaxTotal;

private:
    CListAssembly(const CListAssembly&) = delete;
    CListAssembly& operator=(const CListAssembly&) = delete;

    BYTE* m_pBuffer;
    DWORD m_dwCapacity;
    DWORD m_dwReceived;
};
