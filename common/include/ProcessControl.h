// Starting outside programs with unambiguous paths, and ending processes only when they run a given program.
#pragma once

#include <windows.h>

// Starts the program at its full path with the arguments (may be NULL or empty). The path goes to
// CreateProcess as the application name and, quoted, as the first word of the command line, so a folder
// name with spaces can neither split the path nor start another program. Returns the process id (0 on
// failure); *phProcess, when given, receives the process handle (the caller closes it). bHidden starts its
// first window hidden.
DWORD StartProgram(const char* pszPath, const char* pszArgs, HANDLE* phProcess = NULL, BOOL bHidden = FALSE);

// Opens the folder in the shell's file browser ("explorer.exe" with the folder quoted); FALSE on failure.
BOOL OpenFolderWindow(const char* pszFolder);

// The full path of the program a running process runs; FALSE when the process cannot be asked.
BOOL GetProcessProgramPath(DWORD dwProcessId, char* pszPath, DWORD cchPath);

// TRUE when the two paths name the same file (case-insensitive, long and short names alike).
BOOL IsSameProgramPath(const char* pszA, const char* pszB);

// Ends every process that runs the program at this full path, except the calling process. A process whose
// path cannot be read is left alone. Returns the number of processes ended.
int EndOtherInstances(const char* pszProgramPath);
