// A scratch folder for one test, removed with its files and subfolders.
#include "TempDir.h"

#include <windows.h>

#include <stdio.h>

namespace
{
void RemoveTree(const std::string& strDir)
{
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA((strDir + "\\*").c_str(), &fd);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            std::string strName = fd.cFileName;
            if (strName == "." || strName == "..")
                continue;
            std::string strFull = strDir + "\\" + strName;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(strFull);
            else
            {
                SetFileAttributesA(strFull.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(strFull.c_str());
            }
        } while (FindNextFileA(hFind, &fd));
        FindClose(hFind);
    }
    RemoveDirectoryA(strDir.c_str());
}
} // namespace

TempDir::TempDir(const char* pszPrefix)
{
    // Process ids need not differ between programs running at once under Wine: the name takes a
    // high-resolution counter and a per-process sequence, and the folder's creation decides.
    char szTemp[MAX_PATH];
    GetTempPathA(MAX_PATH, szTemp);
    static LONG s_nNext = 0;
    for (;;)
    {
        LARGE_INTEGER counter;
        QueryPerformanceCounter(&counter);
        char szName[96];
        snprintf(szName, sizeof(szName), "%.40s_%llx_%ld", pszPrefix, (unsigned long long)counter.QuadPart,
                 InterlockedIncrement(&s_nNext));
        m_strPath = std::string(szTemp) + szName;
        if (CreateDirectoryA(m_strPath.c_str(), NULL) || GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
}

TempDir::~TempDir()
{
    RemoveTree(m_strPath);
}
