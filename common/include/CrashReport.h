// The crash report: an unhandled-exception filter that appends a text report to "<program>.ERR".
#pragma once

#include <windows.h>

// Installs CrashFilter as the process's unhandled-exception filter, without the system's fault dialog.
void InstallCrashFilter();

// Appends one report block for the exception to the report file; returns 1 so the process ends.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* pExceptionInfo);

// The module that holds an address, and the 1-based section number and offset in that section.
BOOL GetLogicalAddress(const void* pAddress, char* pszModule, DWORD dwModuleSize, DWORD& dwSection,
                       DWORD_PTR& dwOffset);

// The report file's name for a program path: the extension replaced by "ERR" when it has more than two
// characters, otherwise ".ERR" appended. FALSE when the name does not fit.
BOOL BuildCrashReportName(const char* pszProgram, char* pszOut, size_t nOutSize);

// The report file in use ("" until a CCrashReport object has been built).
const char* GetCrashReportName();

// A static object of this class installs the filter during static initialisation and fixes the report
// file's name after the process's own executable.
class CCrashReport
{
public:
    CCrashReport();
};
