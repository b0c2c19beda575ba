// The call journals of a stand-in DLL: what it was asked to do, kept for the journal exports and, for the
// objects talking to a server, written into a log file beside the DLL.
#pragma once

#include <windows.h>
#include <stdarg.h>

#include <string>
#include <vector>

namespace standin
{
// The module (DLL) this library is linked into.
HMODULE ThisModule();
// That module's folder with a trailing backslash.
std::string ModuleFolder();

// Copies a journal into a caller's buffer of nCapacity bytes (cut to fit, zero-terminated) and returns its
// whole length: the journal exports' contract.
int CopyJournal(const std::string& strJournal, char* pszBuffer, int nCapacity);

// Journal lines in memory, each also appended as "[pid] <name> <line>" to log\<name>.log beside the module
// when that folder exists. Any thread.
class CLogJournal
{
public:
    explicit CLogJournal(const char* pszName);
    ~CLogJournal();
    CLogJournal(const CLogJournal&) = delete;
    CLogJournal& operator=(const CLogJournal&) = delete;

    void Add(const char* pszFormat, va_list args);
    // The lines, each ended by "\n".
    std::string Text();

private:
    const char* m_pszName;
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_lines;
};

// Journal lines in memory only, each tagged with the calling thread as "<line> @<thread id>". Any thread.
class CThreadJournal
{
public:
    CThreadJournal();
    ~CThreadJournal();
    CThreadJournal(const CThreadJournal&) = delete;
    CThreadJournal& operator=(const CThreadJournal&) = delete;

    void Add(const std::string& strLine);
    // The lines, each ended by "\n".
    std::string Text();

private:
    CRITICAL_SECTION m_cs;
    std::string m_strText;
};
} // namespace standin
