// Kernel handle count of a process.
#include "KernelHandles.h"

#include <vector>

namespace
{
// The system's handle list (SystemHandleInformation): a count, then one entry per open handle.
const ULONG kSystemHandleInformation = 16;
// The status the query returns while the buffer is too small for the whole list.
const LONG kInfoLengthMismatch = (LONG)0xC0000004L;

// One entry per open handle; its layout has to match the system's because the entries are read in
// place.
struct HandleEntry
{
    ULONG nProcessId;
    BYTE nObjectType;
    BYTE nFlags;
    USHORT wHandle;
    PVOID pObject;
    ACCESS_MASK access;
};

struct HandleList
{
    ULONG nCount;
    HandleEntry entries[1];
};

typedef LONG(WINAPI* PFN_NtQuerySystemInformation)(ULONG, PVOID, ULONG, PULONG);

// Returns the number of list entries owned by the process, or -1 when the query is missing, the id
// is 0 or the query fails.
int CountListEntries(DWORD dwProcessId)
{
    static PFN_NtQuerySystemInformation pfnQuery =
        reinterpret_cast<PFN_NtQuerySystemInformation>(reinterpret_cast<void (*)()>(
            ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (pfnQuery == NULL || dwProcessId == 0)
        return -1;
    std::vector<BYTE> buffer(256 * 1024);
    LONG status;
    for (;;)
    {
        ULONG nNeeded = 0;
        status = pfnQuery(kSystemHandleInformation, buffer.data(), (ULONG)buffer.size(), &nNeeded);
        // The buffer doubles from 256 KB until the list fits; at 64 MB the loop stops, and a
        // status still failing yields -1.
        if (status != kInfoLengthMismatch || buffer.size() >= 64 * 1024 * 1024)
            break;
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0)
        return -1;
    const HandleList* pList = (const HandleList*)buffer.data();
    int n = 0;
    for (ULONG i = 0; i < pList->nCount; i++)
        n += pList->entries[i].nProcessId == dwProcessId;
    return n;
}
} // namespace

int KernelHandleCount(HANDLE hProcess)
{
    DWORD dwCount = 0;
    // A count of 0 is treated as unknown, and the system list is counted instead.
    if (::GetProcessHandleCount(hProcess, &dwCount) && dwCount != 0)
        return (int)dwCount;
    return CountListEntries(::GetProcessId(hProcess));
}
