// CBuffer: allocation and growth of the capture library's byte buffer.
#include "lensgrab/Buffer.h"

#include <stdlib.h>

namespace lensgrab
{

CBuffer::CBuffer(int nCapacity) : m_nCapacity(0), m_nLength(0), m_pData(NULL)
{
    if (nCapacity > 0)
    {
        m_pData = static_cast<BYTE*>(malloc((size_t)nCapacity));
        if (m_pData)
            m_nCapacity = nCapacity;
    }
}

CBuffer::~CBuffer()
{
    free(m_pData);
}

int CBuffer::Reserve(int n)
{
    if (m_nCapacity >= n)
        return 1;
    free(m_pData);
    m_pData = static_cast<BYTE*>(malloc((size_t)n));
    if (!m_pData)
    {
        // A length left above a capacity of 0 would let a reader walk past the missing data.
        m_nCapacity = 0;
        m_nLength = 0;
        return 0;
    }
    m_nCapacity = n;
    return 1;
}

BYTE* CBuffer::EnsureCapacity(int n)
{
    if (m_nCapacity < n && !Reserve(n))
        return NULL;
    return m_pData;
}

} // namespace lensgrab
