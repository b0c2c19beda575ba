// Opening the recording libraries' log file in the program's "log" directory.
#pragma once

// Opens g_Log on "<program directory>log\<name>" (the previous file becomes ".bak"), with debugger and
// file output and every line of level 1 and above.
void OpenLibraryLog(const char* pszName);
