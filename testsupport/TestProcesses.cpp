// Processes a test started, looked at and ended by id.
#include "TestProcesses.h"

bool IsRunning(DWORD dwPid)
{
    // False when the process cannot be opened, because it is gone or access is refused.
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, dwPid);
    if (h == NULL)
        return false;
    bool bRunning = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return bRunning;
}

bool WaitEnded(DWORD dwPid)
{
    // Polls every 25 ms for at most 200 rounds, about five seconds.
    for (int i = 0; i < 200 && IsRunning(dwPid); i++)
        Sleep(25);
    return !IsRunning(dwPid);
}

void EndProcess(DWORD dwPid)
{
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwPid);
    if (h == NULL)
        return;
    // Ends the process with exit code 0 and waits up to five seconds for it to stop.
    TerminateProcess(h, 0);
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
}
