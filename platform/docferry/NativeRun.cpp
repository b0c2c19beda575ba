// Host programs started through Wine: arguments quoted for the command line one by one, a fixed shell
// script that runs them and writes the exit code to a marker file (Wine cannot wait on such a process).
#include "NativeRun.h"

#include <stdio.h>

namespace
{
typedef char*(CDECL* PFN_UNIX_NAME)(LPCWSTR);
typedef WCHAR*(CDECL* PFN_DOS_NAME)(LPCSTR);

std::wstring Widen(const std::string& str)
{
    // n counts the terminator: "abc" gives 4 and a 3-character result, while n of 0 (a failed
    // call) gives an empty string.
    int n = MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, NULL, 0);
    std::wstring w(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, &w[0], n);
    return w;
}

// One argument as the command-line parser reads it back whole: quoted, inner quotes and the
// backslashes before them escaped.
std::string QuoteArgument(const std::string& strArg)
{
    // Backslashes are held back until the next character shows whether they come before a quote.
    std::string strOut = "\"";
    size_t nBackslashes = 0;
    for (char ch : strArg)
    {
        if (ch == '\\')
        {
            nBackslashes++;
            continue;
        }
        if (ch == '"')
            strOut.append(nBackslashes * 2 + 1, '\\');
        else
            strOut.append(nBackslashes, '\\');
        nBackslashes = 0;
        strOut += ch;
    }
    strOut.append(nBackslashes * 2, '\\');
    return strOut + "\"";
}

BOOL Exists(const std::string& strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}
} // namespace

std::string NativePathOf(const std::string& strWindowsPath)
{
    // The export exists only under Wine; elsewhere the lookup fails and every path maps to an
    // empty string.
    PFN_UNIX_NAME pfn = (PFN_UNIX_NAME)(void (*)())GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                                  "wine_get_unix_file_name");
    if (pfn == NULL || strWindowsPath.empty())
        return std::string();
    char* psz = pfn(Widen(strWindowsPath).c_str());
    if (psz == NULL)
        return std::string();
    std::string str = psz;
    // The returned buffer comes from the process heap and is freed once it has been copied.
    HeapFree(GetProcessHeap(), 0, psz);
    return str;
}

std::string WindowsPathOf(const std::string& strNativePath)
{
    PFN_DOS_NAME pfn =
        (PFN_DOS_NAME)(void (*)())GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name");
    if (pfn == NULL || strNativePath.empty())
        return std::string();
    WCHAR* psz = pfn(strNativePath.c_str());
    if (psz == NULL)
        return std::string();
    // Sized the same way as in Widen: n includes the terminator, which the string leaves out.
    int n = WideCharToMultiByte(CP_ACP, 0, psz, -1, NULL, 0, NULL, NULL);
    std::string str(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_ACP, 0, psz, -1, &str[0], n, NULL, NULL);
    HeapFree(GetProcessHeap(), 0, psz);
    return str;
}

std::string FindNativeProgram(const std::vector<std::string>& candidates)
{
    for (const std::string& strCandidate : candidates)
    {
        std::string strWindows = WindowsPathOf(strCandidate);
        // Existence is tested through the Windows-side name, but the native name is returned,
        // since it is what the host runs as argv[0].
        if (!strWindows.empty() && Exists(strWindows))
            return strCandidate;
    }
    return std::string();
}

int RunNative(const std::vector<std::string>& argv, const std::string& strScratchDir, DWORD dwTimeout,
              std::string* pstrOutput)
{
    static LONG s_nRun = 0;
    if (argv.empty())
        return -1;
    char szMarker[64];
    // The process id and a per-process counter keep the markers of concurrent runs apart, giving
    // names like run-1234-7.end.
    snprintf(szMarker, sizeof szMarker, "\\run-%lu-%ld.end", GetCurrentProcessId(),
             InterlockedIncrement(&s_nRun));
    std::string strMarker = strScratchDir + szMarker;
    std::string strNativeMarker = NativePathOf(strMarker);
    if (strNativeMarker.empty())
        return -1;
    // An old marker with the same name would end the wait at once.
    DeleteFileA(strMarker.c_str());
    // The script is fixed; the marker and the program's arguments reach it as positional parameters.
    static const char kScript[] = "m=\"$1\"; shift; \"$@\" </dev/null >\"$m.out\" 2>/dev/null; echo $? "
                                  ">\"$m.part\"; mv \"$m.part\" \"$m\"";
    // The program's stdout goes to <marker>.out. The exit code is written to <marker>.part and
    // then renamed to the marker, so the marker appears only when it is complete. "sh" fills $0,
    // which makes the marker $1.
    std::string strCommand = "/bin/sh -c " + QuoteArgument(kScript) + " sh " + QuoteArgument(strNativeMarker);
    for (const std::string& strArg : argv)
        strCommand += " " + QuoteArgument(strArg);

    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    PROCESS_INFORMATION pi;
    std::vector<char> buffer(strCommand.begin(), strCommand.end());
    buffer.push_back('\0');
    // The process is never waited on: its handles are closed at once, and completion is seen only
    // through the marker.
    if (!CreateProcessA(NULL, &buffer[0], NULL, NULL, FALSE, CREATE_NO_WINDOW, NULL, NULL, &si, &pi))
        return -1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    DWORD dwStart = GetTickCount();
    // Polls every 20 ms, so kPopplerTimeout of 60000 ms allows about 3000 checks.
    while (!Exists(strMarker))
    {
        if (GetTickCount() - dwStart > dwTimeout)
        {
            DeleteFileA((strMarker + ".out").c_str());
            // Returns -2 on timeout, kept apart from -1, which means a launch failure or an
            // unreadable exit code.
            return -2;
        }
        Sleep(20);
    }
    int nCode = -1;
    FILE* pFile = fopen(strMarker.c_str(), "r");
    if (pFile != NULL)
    {
        if (fscanf(pFile, "%d", &nCode) != 1)
            nCode = -1;
        fclose(pFile);
    }
    // The marker and the output file are deleted whether or not the caller asked for the output.
    DeleteFileA(strMarker.c_str());
    std::string strOutputFile = strMarker + ".out";
    if (pstrOutput != NULL)
    {
        pstrOutput->clear();
        pFile = fopen(strOutputFile.c_str(), "rb");
        if (pFile != NULL)
        {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, pFile)) > 0)
                pstrOutput->append(buf, n);
            fclose(pFile);
        }
    }
    DeleteFileA(strOutputFile.c_str());
    return nCode;
}

std::string MakeScratchDir(const char* pszPrefix)
{
    static LONG s_nDir = 0;
    char szTemp[MAX_PATH];
    // GetTempPathA's result ends in a backslash, so names look like <temp>doctools-1234-1.
    DWORD n = GetTempPathA(MAX_PATH, szTemp);
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    // A name that already exists is skipped in favour of the next counter value, for up to 100
    // tries.
    for (int nTry = 0; nTry < 100; nTry++)
    {
        char szName[MAX_PATH + 64];
        snprintf(szName, sizeof szName, "%s%s%lu-%ld", szTemp, pszPrefix, GetCurrentProcessId(),
                 InterlockedIncrement(&s_nDir));
        if (CreateDirectoryA(szName, NULL))
            return szName;
    }
    return std::string();
}

void RemoveTree(const std::string& strDir)
{
    if (strDir.empty())
        return;
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA((strDir + "\\*").c_str(), &data);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::string strName = data.cFileName;
            if (strName == "." || strName == "..")
                continue;
            std::string strPath = strDir + "\\" + strName;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(strPath);
            else
            {
                // Read-only files would refuse deletion, so their attributes are reset first.
                SetFileAttributesA(strPath.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(strPath.c_str());
            }
        } while (FindNextFileA(hFind, &data));
        FindClose(hFind);
    }
    // The folder itself is removed last, after its contents; failures along the way are not
    // reported.
    RemoveDirectoryA(strDir.c_str());
}
