// CSharedMem: a named paging-file mapping with a mutex named after it, opened alike by both sides.
#pragma once

#include <afxwin.h>

class CSharedMem
{
public:
    CSharedMem();
    ~CSharedMem();

    // Creates or opens the mutex (the name + "Mutex") and the mapping of that size, and maps it whole.
    BOOL Create(LPCSTR pszName, DWORD dwSize);
    // Waits for the mutex, at most dwTimeout; FALSE when it was not taken.
    BOOL Lock(DWORD dwTimeout = INFINITE);
    void Unlock();

    BOOL IsValid() const { return m_bValid; }
    BOOL ExistedBefore() const { return m_bExisted; }
    BYTE* GetData() const { return m_pView; }
    DWORD GetSize() const { return m_dwSize; }

private:
    void Close();

    HANDLE m_hMapping;
    BYTE* m_pView;
    DWORD m_dwSize;
    BOOL m_bValid;
    BOOL m_bExisted;
    CString m_strMutexName;
    HANDLE m_hMutex;
    CString m_strName;
};
