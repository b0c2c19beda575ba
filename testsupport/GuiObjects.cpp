// GDI and USER object counts of a process.
#include "GuiObjects.h"

#include <winternl.h>

namespace
{
// Where the PEB keeps the address of the GDI handle table.
#ifdef _WIN64
const SIZE_T kPebGdiTableOffset = 0xF8;
#else
const SIZE_T kPebGdiTableOffset = 0x94;
#endif
// The table's entries as Wine lays them out for every process (64-bit fields throughout): 24 bytes, the
// object's type at byte 14, 0 for a free entry.
const SIZE_T kEntrySize = 24;
const SIZE_T kTypeOffset = 14;
const SIZE_T kEntryCount = 0x10000;

typedef LONG(WINAPI* PFN_NtQueryInformationProcess)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

int CountTableEntries(HANDLE hProcess)
{
    static PFN_NtQueryInformationProcess pfnQuery = (PFN_NtQueryInformationProcess)::GetProcAddress(
        ::GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess");
    if (pfnQuery == NULL)
        return -1;
    PROCESS_BASIC_INFORMATION info = {};
    if (pfnQuery(hProcess, ProcessBasicInformation, &info, sizeof info, NULL) != 0 || info.PebBaseAddress == NULL)
        return -1;
    void* pTable = NULL;
    SIZE_T nRead = 0;
    if (!::ReadProcessMemory(hProcess, (const BYTE*)info.PebBaseAddress + kPebGdiTableOffset, &pTable,
                             sizeof pTable, &nRead) ||
        pTable == NULL)
        return -1;
    // Read a block of entries at a time: the table is 1.5 MB.
    const SIZE_T kBlock = 4096;
    static BYTE buffer[kBlock * kEntrySize];
    int nInUse = 0;
    for (SIZE_T first = 0; first < kEntryCount; first += kBlock)
    {
        if (!::ReadProcessMemory(hProcess, (const BYTE*)pTable + first * kEntrySize, buffer, sizeof buffer, &nRead) ||
            nRead != sizeof buffer)
            return -1;
        for (SIZE_T i = 0; i < kBlock; i++)
            nInUse += buffer[i * kEntrySize + kTypeOffset] != 0;
    }
    return nInUse;
}
} // namespace

int GdiObjectCount(HANDLE hProcess)
{
    DWORD n = ::GetGuiResources(hProcess, GR_GDIOBJECTS);
    return n != 0 ? (int)n : CountTableEntries(hProcess);
}

int UserObjectCount(HANDLE hProcess)
{
    return (int)::GetGuiResources(hProcess, GR_USEROBJECTS);
}
