// CHelperProcesses: helper programs started and ended through the handles of their own processes.
#include "HelperProcesses.h"

#include "ProcessControl.h"

CHelperProcesses::~CHelperProcesses()
{
    // Helpers outlive a program that did not end them; only the handles go.
    Forget();
}

DWORD CHelperProcesses::Start(const char* pszPath, const char* pszArgs)
{
    HANDLE hProcess = NULL;
    DWORD dwPid = StartProgram(pszPath, pszArgs, &hProcess);
    if (dwPid == 0)
        return 0;
    // Entries of helpers that have ended meanwhile are dropped, so the list stays short.
    for (size_t i = 0; i < m_entries.size();)
    {
        if (WaitForSingleObject(m_entries[i].hProcess, 0) == WAIT_OBJECT_0)
        {
            CloseHandle(m_entries[i].hProcess);
            m_entries.erase(m_entries.begin() + i);
        }
        else
            i++;
    }
    m_entries.push_back({dwPid, hProcess});
    return dwPid;
}

int CHelperProcesses::EndAll()
{
    int nEnded = 0;
    for (const Entry& e : m_entries)
    {
        if (WaitForSingleObject(e.hProcess, 0) == WAIT_TIMEOUT && TerminateProcess(e.hProcess, 0))
        {
            WaitForSingleObject(e.hProcess, 5000);
            nEnded++;
        }
    }
    Forget();
    return nEnded;
}

int CHelperProcesses::CountRunning() const
{
    int n = 0;
    for (const Entry& e : m_entries)
        n += WaitForSingleObject(e.hProcess, 0) == WAIT_TIMEOUT;
    return n;
}

std::vector<DWORD> CHelperProcesses::GetProcessIds() const
{
    std::vector<DWORD> ids;
    for (const Entry& e : m_entries)
        ids.push_back(e.dwProcessId);
    return ids;
}

void CHelperProcesses::Forget()
{
    for (const Entry& e : m_entries)
        CloseHandle(e.hProcess);
    m_entries.clear();
}
