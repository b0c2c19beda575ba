// A scratch folder for one test and small file helpers.
#include "AppTestDir.h"

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>

// The folder name joins the temp path (which GetTempPathA ends with a backslash), the prefix, the
// process id and a per-process counter. Two instances in one run, or two test processes at once,
// therefore get different names. For example, the second instance with prefix "apptest" in process
// 1200 gives "<temp>apptest 1200 2".
AppTestDir::AppTestDir(const char* pszPrefix)
{
    char szTemp[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, szTemp);
    // Shared by every instance in the process; InterlockedIncrement keeps the numbers distinct
    // even when instances are built on several threads at once.
    static LONG s_nCounter = 0;
    char szName[MAX_PATH + 64];
    snprintf(szName, sizeof(szName), "%s%s %lu %ld", szTemp, pszPrefix, GetCurrentProcessId(),
             InterlockedIncrement(&s_nCounter));
    m_strPath = szName;
    CreateDirectoryA(m_strPath.c_str(), NULL);
}

AppTestDir::~AppTestDir()
{
    // The std::string's own terminator supplies the second null that SHFileOperationA needs after
    // the embedded one.
    std::string strFrom = m_strPath + std::string(1, '\0'); // double-terminated list
    SHFILEOPSTRUCTA op = {};
    // FO_DELETE removes the folder together with everything written into it.
    op.wFunc = FO_DELETE;
    op.pFrom = strFrom.c_str();
    // FOF_NO_UI shows no confirmation, progress or error dialog, so a test run never waits for
    // input.
    op.fFlags = FOF_NO_UI;
    SHFileOperationA(&op);
}

std::string ReadFileText(const std::string& strPath)
{
    std::string strText;
    // Binary mode keeps "\r\n" as two bytes. A file that cannot be opened gives the same empty
    // result as an empty file.
    FILE* f = fopen(strPath.c_str(), "rb");
    if (f == NULL)
        return strText;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        strText.append(buffer, n);
    fclose(f);
    return strText;
}

bool WriteFileText(const std::string& strPath, const std::string& strText)
{
    // "wb" truncates an existing file first.
    FILE* f = fopen(strPath.c_str(), "wb");
    if (f == NULL)
        return false;
    // True only when every byte was written, so a short write reports false.
    bool bOk = fwrite(strText.data(), 1, strText.size(), f) == strText.size();
    fclose(f);
    return bOk;
}

bool FileExists(const std::string& strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string BinDir()
{
    char szPath[MAX_PATH] = {0};
    GetModuleFileNameA(NULL, szPath, MAX_PATH);
    std::string strPath = szPath;
    // Keeps everything up to and including the last backslash. With no backslash, rfind gives
    // npos, npos + 1 wraps to 0, and the result is empty.
    return strPath.substr(0, strPath.rfind('\\') + 1);
}
