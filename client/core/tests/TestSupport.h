// Helpers of the core tests: a scratch folder, whole-file reads, and a catcher for debugger output.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A fresh folder under the system's temp folder, removed with its files at the end of the scope.
class CScratchDir
{
public:
    CScratchDir();
    ~CScratchDir();
    const std::string& Path() const { return m_strPath; }
    std::string File(const char* pszName) const { return m_strPath + "\\" + pszName; }

private:
    std::string m_strPath;
};

bool FileExists(const std::string& strPath);
std::string ReadWholeFile(const std::string& strPath);
bool WriteWholeFile(const std::string& strPath, const std::string& strData);

// Collects what the process passes to OutputDebugString while it exists: OutputDebugString raises
// DBG_PRINTEXCEPTION_C, which a vectored handler sees first.
class CDebugOutputCatcher
{
public:
    CDebugOutputCatcher();
    ~CDebugOutputCatcher();
    std::vector<std::string> Lines() const;
    std::string Joined() const;

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* pInfo);
    void* m_hHandler;
};
