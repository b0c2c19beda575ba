// CListAssembly: chunk bounds, buffer growth and completion of the file-store list.
#include "ListAssembly.h"

#include <string.h>

#include <new>

#include "WBLog.h"

CListAssembly::CListAssembly() : m_dwMaxTotal(DEFAULT_MAX_TOTAL), m_dwCapacity(0), m_dwReceived(0)
{
    m_pBuffer = new (std::nothrow) BYTE[INITIAL_CAPACITY];
    if (m_pBuffer)
        m_dwCapacity = INITIAL_CAPACITY;
}

CListAssembly::~CListAssembly()
{
    delete[] m_pBuffer;
}

int CListAssembly::AddChunk(DWORD dwTotal, DWORD dwPos, const BYTE* pData, DWORD dwLen, const BYTE** ppList,
                            DWORD* pdwSize)
{
    if (dwPos == 0)
    {
        m_dwReceived = 0;
        if (dwTotal > m_dwCapacity)
        {
            // The old buffer stays when the new one cannot be had: this list is dropped (its chunks lie
            // beyond the capacity), the next list that fits still arrives.
            BYTE* pNew = dwTotal <= m_dwMaxTotal ? new (std::nothrow) BYTE[dwTotal] : NULL;
            if (!pNew)
            {
                WB_LOG("CCmdMgr::InternalRefreshListResult() list refused TotalSize=%u max=%u\n",
                       (unsigned)dwTotal, (unsigned)m_dwMaxTotal);
                return CHUNK_DROPPED;
            }
            delete[] m_pBuffer;
            m_pBuffer = pNew;
            m_dwCapacity = dwTotal;
            WB_LOG("CCmdMgr::InternalRefreshListResult() TotalSize=%d \n", (int)dwTotal);
        }
    }
    WB_LOG("CCmdMgr::InternalRefreshListResult() Write Data TotalSize=%d dwpos=%d, Datalen=%d \n",
           (int)dwTotal, (int)dwPos, (int)dwLen);
    if (!m_pBuffer)
    {
        WB_LOG("CCmdMgr::InternalRefreshListResult() Write Data Failed TotalSize=%d dwFirstSize=%d\n",
               (int)dwTotal, (int)m_dwCapacity);
        return CHUNK_DROPPED;
    }
    // 64-bit sums: a position near 4 GiB must not wrap round to the start of the buffer.
    if (dwTotal > m_dwCapacity || (unsigned long long)dwPos + dwLen > dwTotal || (dwLen && !pData))
    {
        WB_LOG("CCmdMgr::InternalRefreshListResult() chunk out of range TotalSize=%u dwpos=%u Datalen=%u "
               "capacity=%u\n",
               (unsigned)dwTotal, (unsigned)dwPos, (unsigned)dwLen, (unsigned)m_dwCapacity);
        return CHUNK_DROPPED;
    }
    if (dwLen)
        memcpy(m_pBuffer + dwPos, pData, dwLen);
    unsigned long long received = (unsigned long long)m_dwReceived + dwLen;
    m_dwReceived = received > 0xFFFFFFFFull ? 0xFFFFFFFFu : (DWORD)received;
    if (m_dwReceived != dwTotal)
        return CHUNK_KEPT;
    WB_LOG("CCmdMgr::InternalRefreshListResult() total=%d, received=%d begin deal\n", (int)dwTotal,
           (int)m_dwReceived);
    m_dwReceived = 0;
    *ppList = m_pBuffer;
    *pdwSize = dwTotal;
    return LIST_COMPLETE;
}
