// CBuffer: the capture library's growable byte buffer (growing does not keep the contents).
#pragma once

#include <windows.h>

namespace lensgrab
{

class CBuffer
{
public:
    // Allocates nCapacity bytes when it is not 0; a failed allocation leaves a capacity of 0.
    explicit CBuffer(int nCapacity = 0);
    virtual ~CBuffer();

    BYTE* GetData() const { return m_pData; }
    int GetLength() const { return m_nLength; }
    int GetCapacity() const { return m_nCapacity; }
    int SetLength(int nLength)
    {
        m_nLength = nLength;
        return m_nLength;
    }
    // 1 when the capacity is at least n; otherwise reallocates n bytes without keeping the contents:
    // 1, or 0 with a capacity (and length) of 0 when the allocation fails.
    int Reserve(int n);
    // Reserve(n) when the capacity is below n; the data pointer, NULL after a failed growth.
    BYTE* EnsureCapacity(int n);

private:
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    int m_nCapacity;
    int m_nLength;
    BYTE* m_pData;
};

} // namespace lensgrab
