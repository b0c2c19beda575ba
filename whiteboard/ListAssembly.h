// CListAssembly: puts the file-store list back together from the server's chunks.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

// The list arrives as chunks (total size, position, bytes). A chunk at position 0 starts a list and fixes
// its total; the list is whole when the byte ranges received since then cover all of it, so a repeated
// chunk is not counted twice and no gap keeps an earlier list's bytes. A chunk is written only while a
// list is open, when it announces that list's total and lies inside it and the buffer; anything else is
// dropped, so no server input writes past the buffer.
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
    // Bytes of the open list received so far (overlaps counted once).
    DWORD GetReceived() const { return m_dwReceived; }

    // Largest total a list may announce; a test lowers it to stand for a failed allocation.
    DWORD m_dwMaxTotal;

private:
    CListAssembly(const CListAssembly&) = delete;
    CListAssembly& operator=(const CListAssembly&) = delete;

    // Adds [dwBegin, dwEnd) to the received ranges and recounts the bytes they cover.
    void AddRange(DWORD dwBegin, DWORD dwEnd);
    void CloseList();

    BYTE* m_pBuffer;
    DWORD m_dwCapacity;
    DWORD m_dwReceived;
    bool m_bOpen;    // a chunk at position 0 started a list that is not whole yet
    DWORD m_dwTotal; // that list's total
    std::vector<std::pair<DWORD, DWORD>> m_ranges; // received [begin, end), sorted, apart from each other
};
