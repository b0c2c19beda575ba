// Memory range checks that ask the memory manager instead of touching the bytes.
#include "MemoryProbe.h"

namespace
{
const DWORD READABLE = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                       PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
const DWORD WRITABLE = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Asks the memory manager instead of touching the bytes, so guard pages stay armed.
BOOL HasAccess(const void* p, size_t nBytes, DWORD dwWanted)
{
    if (p == NULL)
        return FALSE;
    const char* pCur = static_cast<const char*>(p);
    const char* pEnd = pCur + nBytes;
    if (pEnd < pCur)
        return FALSE;
    while (pCur < pEnd)
    {
        MEMORY_BASIC_INFORMATION mbi;
        if (VirtualQuery(pCur, &mbi, sizeof(mbi)) == 0)
            return FALSE;
        if (mbi.State != MEM_COMMIT || (mbi.Protect & (PAGE_GUARD | PAGE_NOACCESS)) || !(mbi.Protect & dwWanted))
            return FALSE;
        pCur = static_cast<const char*>(mbi.BaseAddress) + mbi.RegionSize;
    }
    return TRUE;
}
} // namespace

BOOL IsMemoryReadable(const void* p, size_t nBytes)
{
    return HasAccess(p, nBytes, READABLE);
}

BOOL IsMemoryWritable(void* p, size_t nBytes)
{
    return HasAccess(p, nBytes, WRITABLE);
}
