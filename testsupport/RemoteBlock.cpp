// CRemoteBlock: memory given in another process and written and read there.
#include "RemoteBlock.h"

namespace
{
// Returns the id of the process that owns the window, or 0 when the window gives none.
DWORD OwnerProcess(HWND hWnd)
{
    DWORD dwPid = 0;
    GetWindowThreadProcessId(hWnd, &dwPid);
    return dwPid;
}
} // namespace

// Opens the process with the rights to allocate, read and write its memory, then commits nSize
// read-write bytes there; m_p is assigned only when the process opened.
CRemoteBlock::CRemoteBlock(DWORD dwPid, size_t nSize)
{
    m_hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, dwPid);
    if (m_hProcess != NULL)
        m_p = (BYTE*)VirtualAllocEx(m_hProcess, NULL, nSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

CRemoteBlock::CRemoteBlock(HWND hWnd, size_t nSize) : CRemoteBlock(OwnerProcess(hWnd), nSize)
{
}

// The block is freed before the handle closes because VirtualFreeEx needs that handle.
CRemoteBlock::~CRemoteBlock()
{
    if (m_p != NULL)
        VirtualFreeEx(m_hProcess, m_p, 0, MEM_RELEASE);
    if (m_hProcess != NULL)
        CloseHandle(m_hProcess);
}

// nOffset counts from the start of the block; the call succeeds only when all n bytes were
// written.
bool CRemoteBlock::Write(size_t nOffset, const void* pData, size_t n)
{
    SIZE_T nDone = 0;
    return WriteProcessMemory(m_hProcess, m_p + nOffset, pData, n, &nDone) && nDone == n;
}

bool CRemoteBlock::Read(size_t nOffset, void* pData, size_t n)
{
    SIZE_T nDone = 0;
    // Succeeds only when all n bytes were read.
    return ReadProcessMemory(m_hProcess, m_p + nOffset, pData, n, &nDone) && nDone == n;
}
