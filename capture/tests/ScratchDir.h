// A scratch directory for one test, removed with its files when the test ends, and whole-file helpers.
#pragma once

#include <windows.h>

#include <stdio.h>
#include <string>

class ScratchDir
{
public:
    ScratchDir()
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        for (;;)
        {
            // Process ids may repeat between programs under Wine; the directory's creation decides.
            LARGE_INTEGER counter;
            QueryPerformanceCounter(&counter);
            char szName[64];
            snprintf(szName, sizeof(szName), "capture_tests_%llx", (unsigned long long)counter.QuadPart);
            m_strPath = std::string(szTemp) + szName;
            if (CreateDirectoryA(m_strPath.c_str(), NULL) || GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
    }
    ~ScratchDir()
    {
        WIN32_FIND_DATAA fd;
        HANDLE hFind = FindFirstFileA((m_strPath + "\\*").c_str(), &fd);
        if (hFind != INVALID_HANDLE_VALUE)
        {
            do
            {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((m_strPath + "\\" + fd.cFileName).c_str());
            } while (FindNextFileA(hFind, &fd));
            FindClose(hFind);
        }
        RemoveDirectoryA(m_strPath.c_str());
    }
    std::string File(const char* pszName) const { return m_strPath + "\\" + pszName; }

private:
    std::string m_strPath;
};

// The whole content of a file (which a writer may still hold open), or "<missing>".
inline std::string ReadWholeFile(const std::string& strPath)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string s;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof(buf), &n, NULL) && n)
        s.append(buf, n);
    CloseHandle(h);
    return s;
}

inline void WriteWholeFile(const std::string& strPath, const std::string& strData)
{
    HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD n = 0;
    WriteFile(h, strData.data(), (DWORD)strData.size(), &n, NULL);
    CloseHandle(h);
}
