// How many kernel handles (files, events, threads, keys, ...) a process holds, for tests that a piece of work
// gives back every handle it opened.
#pragma once

#include <windows.h>

// GetProcessHandleCount where it answers; otherwise (Wine answers 0) the entries of the system's handle list
// that belong to the process. -1 when neither can be read. The process handle needs
// PROCESS_QUERY_INFORMATION.
int KernelHandleCount(HANDLE hProcess = ::GetCurrentProcess());
