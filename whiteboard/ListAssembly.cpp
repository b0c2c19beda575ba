// CListAssembly: chunk bounds, buffer growth and completion of the file-store list.
#include "ListAssembly.h"

#include <string.h>

#include <algorithm>
#include <new>

#include "WBLog.h"

CListAssembly::CListAssembly()
    : m_dwMaxTotal(DEFAULT_MAX_TOTAL), m_dwCapacity(0), m_dwReceived(0), m_bOpen(false), m_dwTotal(0)
{
    m_pBuffer = new (std::nothrow) BYTE[INITIAL_CAPACITY];
    if (m_pBuffer)
        m_dwCapacity = INITIAL_CAPACITY;
}

CListAssembly::~CListAssembly()
{
    delete[] m_pBuffer;
}

void CListAssembly::CloseList()
{
    m_bOpen = false;
    m_dwTotal = 0;
    m_dwReceived = 0;
    m_ranges.clear();
}

void CListAssembly::AddRange(DWORD dwBegin, DWORD dwEnd)
{
    if (dwBegin >= dwEnd)
        return;
    // Ranges that overlap or touch the new one are merged into it.
    std::vector<std::pair<DWORD, DWORD>> merged;
    merged.reserve(m_ranges.size() + 1);
    bool bPlaced = false;
    for (const auto& r : m_ranges)
    {
        if (r.second < dwBegin)
            merged.push_back(r);
        else if (r.first > dwEnd)
        {
            if (!bPlaced)
                merged.emplace_back(dwBegin, dwEnd);
            bPlaced = true;
            merged.push_back(r);
        }
        else
        {
            dwBegin = std::min(dwBegin, r.first);
            dwEnd = std::max(dwEnd, r.second);
        }
    }
    if (!bPlaced)
        merged.emplace_back(dwBegin, dwEnd);
    m_ranges.swap(merged);
    DWORD dwCovered = 0;
    for (const auto& r : m_ranges)
        dwCovered += r.second - r.first;
    m_dwReceived = dwCovered;
}

int CListAssembly::AddChunk(DWORD dwTotal, DWORD dwPos, const BYTE* pData, DWORD dwLen, const BYTE** ppList,
                            DWORD* pdwSize)
{
    if (dwPos == 0)
    {
        CloseList();
        if (dwTotal > m_dwCapacity)
        {
            // The old buffer stays when the new one cannot be had: this list is dropped, the next list
            // that fits still arrives.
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
        m_bOpen = m_pBuffer != NULL;
        m_dwTotal = dwTotal;
    }
    WB_LOG("CCmdMgr::InternalRefreshListResult() Write Data TotalSize=%d dwpos=%d, Datalen=%d \n",
           (int)dwTotal, (int)dwPos, (int)dwLen);
    if (!m_pBuffer)
    {
        WB_LOG("CCmdMgr::InternalRefreshListResult() Write Data Failed TotalSize=%d dwFirstSize=%d\n",
               (int)dwTotal, (int)m_dwCapacity);
        return CHUNK_DROPPED;
    }
    // Only the list a chunk at position 0 started takes chunks, and only of its own total.
    if (!m_bOpen || dwTotal != m_dwTotal)
    {
        WB_LOG("CCmdMgr::InternalRefreshListResult() chunk of no open list dropped TotalSize=%u dwpos=%u "
               "Datalen=%u list=%u\n",
               (unsigned)dwTotal, (unsigned)dwPos, (unsigned)dwLen, (unsigned)(m_bOpen ? m_dwTotal : 0));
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
    AddRange(dwPos, dwPos + dwLen);
    if (m_dwReceived != dwTotal)
        return CHUNK_KEPT;
    WB_LOG("CCmdMgr::InternalRefreshListResult() total=%d, received=%d begin deal\n", (int)dwTotal,
           (int)m_dwReceived);
    CloseList();
    *ppList = m_pBuffer;
    *pdwSize = dwTotal;
    return LIST_COMPLETE;
}
