// CSharedMem: a named paging-file mapping guarded by a named mutex.
#include "SharedMem.h"

CSharedMem::CSharedMem()
    : m_hMapping(NULL), m_pView(NULL), m_dwSize(0), m_bValid(FALSE), m_bExisted(FALSE), m_hMutex(NULL),
      m_strName("SharedMemory")
{
}

// The destructor releases the view and both handles through Close.
CSharedMem::~CSharedMem()
{
    Close();
}

void CSharedMem::Close()
{
    // The view is unmapped before the mapping handle is closed. Every member is cleared, so a
    // second Close does nothing, as happens when Create and then the destructor both call it.
    if (m_pView != NULL)
        ::UnmapViewOfFile(m_pView);
    if (m_hMapping != NULL)
        ::CloseHandle(m_hMapping);
    if (m_hMutex != NULL)
        ::CloseHandle(m_hMutex);
    m_pView = NULL;
    m_hMapping = m_hMutex = NULL;
    m_bValid = FALSE;
}

BOOL CSharedMem::Create(LPCSTR pszName, DWORD dwSize)
{
    // Close runs first, so a second Create releases the earlier view and handles.
    Close();
    m_strName = pszName;
    m_strMutexName = m_strName + "Mutex";
    m_dwSize = dwSize;
    // This creates the mutex, or opens the one the other side made; no one owns it at first.
    m_hMutex = ::CreateMutexA(NULL, FALSE, m_strMutexName);
    if (m_hMutex == NULL)
        return FALSE;
    m_hMapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, dwSize, m_strName);
    if (m_hMapping == NULL)
        return FALSE;
    // The last error is read right after CreateFileMappingA, before another call can change it.
    m_bExisted = ::GetLastError() == ERROR_ALREADY_EXISTS;
    m_pView = (BYTE*)::MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, dwSize);
    // A failed view closes the mapping; the mutex stays open until Close.
    if (m_pView == NULL)
    {
        ::CloseHandle(m_hMapping);
        m_hMapping = NULL;
        return FALSE;
    }
    m_bValid = TRUE;
    return TRUE;
}

BOOL CSharedMem::Lock(DWORD dwTimeout)
{
    if (m_hMutex == NULL)
        return FALSE;
    // A timeout or a failed wait gives FALSE.
    DWORD dw = ::WaitForSingleObject(m_hMutex, dwTimeout);
    // A mutex its holder left by ending is ours now; the record it guarded is read as it stands.
    return dw == WAIT_OBJECT_0 || dw == WAIT_ABANDONED;
}

void CSharedMem::Unlock()
{
    if (m_hMutex != NULL)
        ::ReleaseMutex(m_hMutex);
}
