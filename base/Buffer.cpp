// CBuffer: allocation, reserve and assign.
#include "Buffer.h"

#include <stdlib.h>
#include <string.h>

// A zero size allocates nothing, so the buffer starts with a NULL pointer and zero capacity.
CBuffer::CBuffer(DWORD dwSize) : m_dwCapacity(0), m_dwLength(0), m_pData(NULL)
{
    if (dwSize)
    {
        m_pData = static_cast<BYTE*>(malloc(dwSize));
        // If malloc fails, the capacity stays 0; CBufferPool detects this case through GetData.
        if (m_pData)
            m_dwCapacity = dwSize;
    }
}

CBuffer::~CBuffer()
{
    free(m_pData);
}

BOOL CBuffer::Reserve(DWORD dwSize)
{
    if (m_dwCapacity >= dwSize)
        return TRUE;
    // Growing frees the old block instead of reallocating, so the old bytes are lost and callers
    // such as Assign must overwrite the contents.
    free(m_pData);
    m_pData = NULL;
    m_dwCapacity = dwSize;
    if (dwSize == 0)
        return TRUE;
    m_pData = static_cast<BYTE*>(malloc(dwSize));
    if (!m_pData)
    {
        // Resetting capacity and length on failure makes the buffer read as empty instead of
        // claiming bytes it no longer has.
        m_dwCapacity = 0;
        m_dwLength = 0;
        return FALSE;
    }
    return TRUE;
}

BOOL CBuffer::Assign(const void* pSource, DWORD dwLength)
{
    if (m_dwCapacity < dwLength && !Reserve(dwLength))
        return FALSE;
    if (dwLength)
        memmove(m_pData, pSource, dwLength);
    m_dwLength = dwLength;
    return TRUE;
}
