// Process start with quoted paths, and process ends checked against the full program path.
#include "ProcessControl.h"

#include <tlhelp32.h>
#include <string.h>
#include <string>
#include <vector>

namespace
{
// The path in its long form, for comparing; the path itself when it cannot be resolved.
std::string LongPath(const char* pszPath)
{
    // GetFullPathNameA makes a relative path absolute. A return of 0 means failure, and a return
    // as large as the buffer means the needed size; in both cases the path is kept exactly as it
    // was given.
    char szFull[MAX_PATH * 2] = {0};
    DWORD n = GetFullPathNameA(pszPath, sizeof(szFull), szFull, NULL);
    std::string strPath = (n > 0 && n < sizeof(szFull)) ? szFull : pszPath;
    char szLong[MAX_PATH * 2] = {0};
    // GetLongPathNameA expands short 8.3 names, so two spellings of one file compare alike. It
    // fails for a path that does not exist, and the full form from the step before is kept then.
    n = GetLongPathNameA(strPath.c_str(), szLong, sizeof(szLong));
    if (n > 0 && n < sizeof(szLong))
        strPath = szLong;
    return strPath;
}

// Takes the text after whichever separator comes last, backslash or slash. For example,
// "C:\a/b\c.exe" gives "c.exe", and a bare "c.exe" is returned whole.
const char* FileNamePart(const char* pszPath)
{
    const char* p = strrchr(pszPath, '\\');
    const char* q = strrchr(pszPath, '/');
    if (q != NULL && (p == NULL || q > p))
        p = q;
    return p != NULL ? p + 1 : pszPath;
}
} // namespace

DWORD StartProgram(const char* pszPath, const char* pszArgs, HANDLE* phProcess, BOOL bHidden)
{
    if (phProcess != NULL)
        *phProcess = NULL;
    // A quote inside the path would close the quoted first word early and let the rest of the path
    // be read as further words, so such a path is refused.
    if (pszPath == NULL || *pszPath == 0 || strchr(pszPath, '"') != NULL)
        return 0;
    std::string strCommand = std::string("\"") + pszPath + "\"";
    if (pszArgs != NULL && *pszArgs != 0)
        strCommand += std::string(" ") + pszArgs;
    // CreateProcessA may write into its command-line buffer, so it gets a writable,
    // zero-terminated copy of the string.
    std::vector<char> command(strCommand.begin(), strCommand.end());
    command.push_back(0);
    STARTUPINFOA si;
    memset(&si, 0, sizeof(si));
    si.cb = sizeof(si);
    if (bHidden)
    {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION pi;
    memset(&pi, 0, sizeof(pi));
    if (!CreateProcessA(pszPath, command.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 0;
    // The thread handle is never needed. The process handle either goes to the caller or is closed
    // here, so neither branch leaves a handle open.
    CloseHandle(pi.hThread);
    if (phProcess != NULL)
        *phProcess = pi.hProcess;
    else
        CloseHandle(pi.hProcess);
    return pi.dwProcessId;
}

BOOL OpenFolderWindow(const char* pszFolder)
{
    if (pszFolder == NULL || *pszFolder == 0 || strchr(pszFolder, '"') != NULL)
        return FALSE;
    char szWindows[MAX_PATH] = {0};
    UINT n = GetWindowsDirectoryA(szWindows, MAX_PATH);
    // Keeping 16 characters free leaves room for "\explorer.exe" (13 characters) and the
    // terminator.
    if (n == 0 || n >= MAX_PATH - 16)
        return FALSE;
    std::string strExplorer = std::string(szWindows) + "\\explorer.exe";
    std::string strArgs = std::string("\"") + pszFolder + "\"";
    return StartProgram(strExplorer.c_str(), strArgs.c_str()) != 0;
}

BOOL GetProcessProgramPath(DWORD dwProcessId, char* pszPath, DWORD cchPath)
{
    if (pszPath == NULL || cchPath == 0)
        return FALSE;
    *pszPath = 0;
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcessId);
    if (h == NULL)
        return FALSE;
    // n goes in as the buffer size in characters and comes back as the length written, without the
    // terminator.
    DWORD n = cchPath;
    BOOL bOk = QueryFullProcessImageNameA(h, 0, pszPath, &n);
    CloseHandle(h);
    return bOk && n > 0;
}

BOOL IsSameProgramPath(const char* pszA, const char* pszB)
{
    if (pszA == NULL || pszB == NULL || *pszA == 0 || *pszB == 0)
        return FALSE;
    return lstrcmpiA(LongPath(pszA).c_str(), LongPath(pszB).c_str()) == 0;
}

int EndOtherInstances(const char* pszProgramPath)
{
    if (pszProgramPath == NULL || *pszProgramPath == 0)
        return 0;
    const char* pszName = FileNamePart(pszProgramPath);
    const DWORD dwSelf = GetCurrentProcessId();
    std::vector<DWORD> candidates;
    // The first pass only gathers ids, skipping id 0 and the caller. The snapshot is closed before
    // any process is opened.
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnap == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32 pe;
    memset(&pe, 0, sizeof(pe));
    pe.dwSize = sizeof(pe);
    for (BOOL bMore = Process32First(hSnap, &pe); bMore; bMore = Process32Next(hSnap, &pe))
    {
        // The name narrows the list; the full path decides.
        if (pe.th32ProcessID != 0 && pe.th32ProcessID != dwSelf &&
            lstrcmpiA(FileNamePart(pe.szExeFile), pszName) == 0)
            candidates.push_back(pe.th32ProcessID);
    }
    CloseHandle(hSnap);

    int nEnded = 0;
    for (DWORD dwPid : candidates)
    {
        // A process that cannot be opened with both rights, such as one owned by another user, is
        // skipped and not counted.
        HANDLE h = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwPid);
        if (h == NULL)
            continue;
        char szPath[MAX_PATH * 2] = {0};
        DWORD n = sizeof(szPath);
        // The path is read through the same handle that ends the process: no other process can take its id
        // in between.
        if (QueryFullProcessImageNameA(h, 0, szPath, &n) && IsSameProgramPath(szPath, pszProgramPath) &&
            TerminateProcess(h, 0))
            nEnded++;
        CloseHandle(h);
    }
    return nEnded;
}
