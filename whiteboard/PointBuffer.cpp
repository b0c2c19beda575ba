// CPointBuffer and the process-wide buffer of scaled polylines.
#include "PointBuffer.h"

#include <stdlib.h>

CPointBuffer g_PointBuffer;

CPointBuffer::CPointBuffer() : m_pBuffer(NULL), m_nSize(0)
{
    InitializeCriticalSection(&m_cs);
}

CPointBuffer::~CPointBuffer()
{
    DeleteCriticalSection(&m_cs);
    free(m_pBuffer);
}

BYTE* CPointBuffer::Reserve(size_t nBytes)
{
    // Reuses the block when it is large enough. Otherwise the old bytes are lost, not copied, and
    // a zero request still gets one byte. On failure it returns NULL with size 0.
    if (m_nSize >= nBytes && m_pBuffer != NULL)
        return m_pBuffer;
    free(m_pBuffer);
    m_pBuffer = (BYTE*)malloc(nBytes ? nBytes : 1);
    m_nSize = m_pBuffer != NULL ? nBytes : 0;
    return m_pBuffer;
}
