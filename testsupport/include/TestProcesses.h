// Processes a test started, looked at and ended by id.
#pragma once

#include <windows.h>

// True while the process runs.
bool IsRunning(DWORD dwPid);
// Waits up to 5 s for the process to end; true when it has.
bool WaitEnded(DWORD dwPid);
// Terminates the process and waits up to 5 s for it to end.
void EndProcess(DWORD dwPid);
