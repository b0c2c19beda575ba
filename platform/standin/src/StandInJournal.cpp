// The call journals, the module's folder and the journal exports' copy.
#include "StandInJournal.h"

#include <stdio.h>
#include <string.h>

namespace standin
{
HMODULE ThisModule()
{
    HMODULE h = NULL;
    // Looks up the module that contains this function's own address, which is the DLL rather than
    // the executable, and leaves its reference count unchanged.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &h);
    return h;
}

std::string ModuleFolder()
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(ThisModule(), szPath, MAX_PATH);
    // On failure n is 0, and the empty path gives an empty folder.
    std::string s(szPath, n);
    const size_t nSlash = s.find_last_of("\\/");
    return nSlash == std::string::npos ? std::string() : s.substr(0, nSlash + 1);
}

int CopyJournal(const std::string& strJournal, char* pszBuffer, int nCapacity)
{
    if (pszBuffer != NULL && nCapacity > 0)
    {
        // Copies at most nCapacity - 1 bytes: an 11-byte journal copied into 11 bytes gives 10
        // characters and returns 11, telling the caller to retry with 12.
        const size_t n = strJournal.size() < (size_t)nCapacity - 1 ? strJournal.size() : (size_t)nCapacity - 1;
        memcpy(pszBuffer, strJournal.data(), n);
        pszBuffer[n] = 0;
    }
    return (int)strJournal.size();
}

namespace
{
// Appends a line to the log file when its folder exists; the file is opened for each line, so that
// several processes' lines interleave whole.
void AppendLog(const std::string& strFile, const std::string& strLine)
{
    // OPEN_ALWAYS creates the file but not its folder, so without a log folder the open fails and
    // the line is kept in memory only.
    HANDLE h = CreateFileA(strFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    char szHead[64];
    snprintf(szHead, sizeof(szHead), "[%lu] ", (unsigned long)GetCurrentProcessId());
    std::string strOut = szHead + strLine + "\r\n";
    DWORD dwWritten = 0;
    WriteFile(h, strOut.data(), (DWORD)strOut.size(), &dwWritten, NULL);
    CloseHandle(h);
}
} // namespace

CLogJournal::CLogJournal(const char* pszName) : m_pszName(pszName)
{
    InitializeCriticalSection(&m_cs);
}

CLogJournal::~CLogJournal()
{
    DeleteCriticalSection(&m_cs);
}

void CLogJournal::Add(const char* pszFormat, va_list args)
{
    char szLine[512];
    // Lines longer than 511 characters are cut, and the last byte is set to 0 whatever vsnprintf
    // did.
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    szLine[sizeof(szLine) - 1] = 0;
    EnterCriticalSection(&m_cs);
    // The log file is written after the lock is released, so disk access does not hold up other
    // threads' Add or Text.
    m_lines.push_back(szLine);
    LeaveCriticalSection(&m_cs);
    AppendLog(ModuleFolder() + "log\\" + m_pszName + ".log", std::string(m_pszName) + " " + szLine);
}

std::string CLogJournal::Text()
{
    EnterCriticalSection(&m_cs);
    std::string strOut;
    for (const std::string& s : m_lines)
        strOut += s + "\n";
    LeaveCriticalSection(&m_cs);
    return strOut;
}

CThreadJournal::CThreadJournal()
{
    InitializeCriticalSection(&m_cs);
}

CThreadJournal::~CThreadJournal()
{
    DeleteCriticalSection(&m_cs);
}

void CThreadJournal::Add(const std::string& strLine)
{
    EnterCriticalSection(&m_cs);
    // Lines are stored already joined, so Text only has to copy the string.
    m_strText += strLine + " @" + std::to_string(GetCurrentThreadId()) + "\n";
    LeaveCriticalSection(&m_cs);
}

std::string CThreadJournal::Text()
{
    EnterCriticalSection(&m_cs);
    std::string s = m_strText;
    LeaveCriticalSection(&m_cs);
    return s;
}
} // namespace standin
