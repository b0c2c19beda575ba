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

namespace
{
// USER handles as Wine makes them: the low word is 0x20 plus twice the table index, and a handle given by its
// low word alone stands for whatever the entry holds now.
const UINT kFirstUserHandle = 0x0020;
const UINT kLastUserHandle = 0xffef;

struct WindowCount
{
    DWORD dwPid;
    int nWindows;
};

BOOL CALLBACK CountChildWindow(HWND hWnd, LPARAM lParam)
{
    WindowCount* pCount = (WindowCount*)lParam;
    DWORD dwPid = 0;
    ::GetWindowThreadProcessId(hWnd, &dwPid);
    pCount->nWindows += dwPid == pCount->dwPid;
    return TRUE;
}

BOOL CALLBACK CountWindow(HWND hWnd, LPARAM lParam)
{
    CountChildWindow(hWnd, lParam);
    // Every descendant, whichever process made it.
    ::EnumChildWindows(hWnd, CountChildWindow, lParam);
    return TRUE;
}

// The windows of a process: top-level ones, message-only ones and all their descendants.
int CountWindows(DWORD dwPid)
{
    WindowCount count = {dwPid, 0};
    ::EnumWindows(CountWindow, (LPARAM)&count);
    for (HWND hWnd = ::FindWindowExA(HWND_MESSAGE, NULL, NULL, NULL); hWnd != NULL;
         hWnd = ::FindWindowExA(HWND_MESSAGE, hWnd, NULL, NULL))
        CountWindow(hWnd, (LPARAM)&count);
    return count.nWindows;
}

typedef HCURSOR(WINAPI* PFN_GetCursorFrameInfo)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);

// The calling process's menus, cursors and icons, and accelerator tables: each USER handle is asked whether
// it is one of them, which only the process that made it can answer.
int CountOwnClientObjects()
{
    static PFN_GetCursorFrameInfo pfnFrameInfo =
        (PFN_GetCursorFrameInfo)::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetCursorFrameInfo");
    int nObjects = 0;
    for (UINT nLow = kFirstUserHandle; nLow <= kLastUserHandle; nLow += 2)
    {
        HANDLE h = (HANDLE)(UINT_PTR)nLow;
        DWORD dwRate = 0, dwSteps = 0;
        if (::IsMenu((HMENU)h) ||
            (pfnFrameInfo != NULL && pfnFrameInfo((HCURSOR)h, 0, 0, &dwRate, &dwSteps) != NULL) ||
            ::CopyAcceleratorTableA((HACCEL)h, NULL, 0) > 0)
            nObjects++;
    }
    return nObjects;
}
} // namespace

int UserObjectCount(HANDLE hProcess)
{
    DWORD n = ::GetGuiResources(hProcess, GR_USEROBJECTS);
    if (n != 0)
        return (int)n;
    const DWORD dwPid = ::GetProcessId(hProcess);
    if (dwPid == 0)
        return -1;
    int nObjects = CountWindows(dwPid);
    if (dwPid == ::GetCurrentProcessId())
        nObjects += CountOwnClientObjects();
    return nObjects;
}
