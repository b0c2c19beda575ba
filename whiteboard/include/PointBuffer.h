// CPointBuffer: a growable heap buffer behind a critical section, shared by the drawing of scaled polylines.
#pragma once

#include <windows.h>

class CPointBuffer
{
public:
    CPointBuffer();
    ~CPointBuffer();

    // The lock to hold (CScopedLock) while the buffer is used.
    CRITICAL_SECTION& GetLock() { return m_cs; }

    // With the lock held: a buffer of at least nBytes (replaced by one of exactly nBytes when smaller; it
    // never shrinks), or NULL when no memory is left.
    BYTE* Reserve(size_t nBytes);
    size_t GetSize() const { return m_nSize; }

private:
    CPointBuffer(const CPointBuffer&) = delete;
    CPointBuffer& operator=(const CPointBuffer&) = delete;

    CRITICAL_SECTION m_cs;
    BYTE* m_pBuffer;
    size_t m_nSize;
};

// The one buffer of the process for scaled polylines.
extern CPointBuffer g_PointBuffer;
