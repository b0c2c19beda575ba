// Helpers of the core tests: a scratch folder, whole-file reads, and a catcher for debugger output.
#include "TestSupport.h"

#include <stdio.h>

namespace
{
CRITICAL_SECTION* CatcherLock()
{
    // A function-local static runs its initialiser once, so the critical section is set up on
    // first use, whether that comes from a catcher or from the handler.
    static CRITICAL_SECTION cs;
    static bool bInit = (InitializeCriticalSection(&cs), true);
    (void)bInit;
    return &cs;
}
// Shared by every catcher; each new catcher clears it.
std::vector<std::string> g_caught;
// The exception code raised by OutputDebugString (DBG_PRINTEXCEPTION_C).
const DWORD DBG_PRINT_EXCEPTION = 0x40010006;

void RemoveTree(const std::string& strDir)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((strDir + "\\*").c_str(), &fd);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::string strName = fd.cFileName;
            // Skipping "." and ".." keeps the walk from entering the folder itself or its parent.
            if (strName == "." || strName == "..")
                continue;
            std::string strFull = strDir + "\\" + strName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(strFull);
            else
            {
                // The attributes are reset first so that a read-only file can still be deleted.
                SetFileAttributesA(strFull.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(strFull.c_str());
            }
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }
    // The folder itself goes last, once its contents are gone.
    RemoveDirectoryA(strDir.c_str());
}
} // namespace

CScratchDir::CScratchDir()
{
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    static LONG s_nNext = 0;
    for (;;)
    {
        char szDir[MAX_PATH + 64];
        // Names combine the process id with a counter that InterlockedIncrement keeps distinct
        // across threads. A name that already exists makes CreateDirectoryA fail, and the next
        // number is tried.
        snprintf(szDir, sizeof(szDir), "%scoretest_%lu_%ld", szTemp, GetCurrentProcessId(),
                 InterlockedIncrement(&s_nNext));
        if (CreateDirectoryA(szDir, NULL))
        {
            m_strPath = szDir;
            break;
        }
    }
}

CScratchDir::~CScratchDir()
{
    RemoveTree(m_strPath);
}

bool FileExists(const std::string& strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadWholeFile(const std::string& strPath)
{
    std::string strData;
    // FILE_SHARE_WRITE lets the file be read while a log still holds it open for writing. A file
    // that cannot be opened gives an empty string.
    HANDLE hFile = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_EXISTING, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return strData;
    char buf[4096];
    DWORD dwRead = 0;
    while (ReadFile(hFile, buf, sizeof(buf), &dwRead, NULL) && dwRead > 0)
        strData.append(buf, dwRead);
    CloseHandle(hFile);
    return strData;
}

bool WriteWholeFile(const std::string& strPath, const std::string& strData)
{
    // CREATE_ALWAYS replaces any existing content. Success needs every byte written.
    HANDLE hFile = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD dwDone = 0;
    BOOL bOk = WriteFile(hFile, strData.data(), (DWORD)strData.size(), &dwDone, NULL);
    CloseHandle(hFile);
    return bOk && dwDone == strData.size();
}

CDebugOutputCatcher::CDebugOutputCatcher()
{
    EnterCriticalSection(CatcherLock());
    g_caught.clear();
    LeaveCriticalSection(CatcherLock());
    // The first argument, 1, puts the handler ahead of other vectored handlers.
    m_hHandler = AddVectoredExceptionHandler(1, Handler);
}

CDebugOutputCatcher::~CDebugOutputCatcher()
{
    RemoveVectoredExceptionHandler(m_hHandler);
}

LONG CALLBACK CDebugOutputCatcher::Handler(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    // Other exceptions are passed on. For a debug-print exception, the second parameter holds the
    // text's address.
    if (pRecord->ExceptionCode != DBG_PRINT_EXCEPTION || pRecord->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const char* pszText = reinterpret_cast<const char*>(pRecord->ExceptionInformation[1]);
    EnterCriticalSection(CatcherLock());
    g_caught.push_back(pszText != NULL ? pszText : "");
    LeaveCriticalSection(CatcherLock());
    // Marks the exception as handled, so execution continues where it was raised.
    return EXCEPTION_CONTINUE_EXECUTION;
}

std::vector<std::string> CDebugOutputCatcher::Lines() const
{
    EnterCriticalSection(CatcherLock());
    // A copy is taken under the lock, so the caller can read it while the handler may still be
    // adding texts.
    std::vector<std::string> lines = g_caught;
    LeaveCriticalSection(CatcherLock());
    return lines;
}

std::string CDebugOutputCatcher::Joined() const
{
    std::string strAll;
    // The texts are joined as they came, with nothing between them.
    for (const std::string& str : Lines())
        strAll += str;
    return strAll;
}
