// CHelperProcesses: the helper programs this program started, so that it can end exactly those.
#pragma once

#include <windows.h>
#include <vector>

class CHelperProcesses
{
public:
    CHelperProcesses() {}
    ~CHelperProcesses();
    CHelperProcesses(const CHelperProcesses&) = delete;
    CHelperProcesses& operator=(const CHelperProcesses&) = delete;

    // Starts the program (full path, quoted on the command line) and records its process; the process id,
    // 0 when it did not start.
    DWORD Start(const char* pszPath, const char* pszArgs);
    // Ends every recorded process that still runs and forgets them all; the number ended. Other processes
    // of the same program, started by someone else, are not touched.
    int EndAll();
    // Recorded processes that still run.
    int CountRunning() const;
    // The recorded process ids, in start order.
    std::vector<DWORD> GetProcessIds() const;

private:
    struct Entry
    {
        DWORD dwProcessId;
        HANDLE hProcess; // kept open: the id cannot go to another process while it is held
    };
    std::vector<Entry> m_entries;
    void Forget();
};
