// Runs the host system's own programs (the document tools of the machine Wine runs on) from a Windows
// process: each argument passed whole, never through a shell string, the end marked by a file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The host path of a Windows path; empty when there is none (not under Wine).
std::string NativePathOf(const std::string& strWindowsPath);
// The Windows path of a host path; empty when there is none.
std::string WindowsPathOf(const std::string& strNativePath);

// The first of the host paths given that exists, or empty.
std::string FindNativeProgram(const std::vector<std::string>& candidates);

// Runs argv (argv[0] a host program's path; the others passed as they are), waits for its end at most
// dwTimeout ms, and answers its exit code; -1 when it could not be started, -2 when it did not end in
// time. strScratchDir (a Windows folder) takes the end-marker file; its standard output goes to
// *pstrOutput when given (else it is dropped).
int RunNative(const std::vector<std::string>& argv, const std::string& strScratchDir, DWORD dwTimeout,
              std::string* pstrOutput = NULL);

// A new empty folder under the Windows temporary folder (prefix + a unique number), and its removal with
// everything in it.
std::string MakeScratchDir(const char* pszPrefix);
void RemoveTree(const std::string& strDir);
