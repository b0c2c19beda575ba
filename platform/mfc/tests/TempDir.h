// A private directory under the Windows temporary directory for one test, removed with its files.
#pragma once

#include <afx.h>

#include <string>
#include <vector>

class TempDir
{
public:
    TempDir()
    {
        char szTemp[MAX_PATH];
        GetTempPathA(MAX_PATH, szTemp);
        // This counter is shared by all instances and incremented atomically, so each TempDir gets
        // its own name, for example <temp>mfc_tests_<pid>_1, then _2.
        static LONG s_nNext = 0;
        char szName[MAX_PATH];
        snprintf(szName, sizeof szName, "%smfc_tests_%lu_%ld", szTemp, GetCurrentProcessId(),
                 InterlockedIncrement(&s_nNext));
        m_path = szName;
        CreateDirectoryA(m_path.c_str(), NULL);
    }
    ~TempDir()
    {
        WIN32_FIND_DATAA fd;
        // Only files directly inside the directory are deleted; the "." and ".." entries make
        // DeleteFileA fail without effect.
        HANDLE h = FindFirstFileA((m_path + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            do
                DeleteFileA((m_path + "\\" + fd.cFileName).c_str());
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        // RemoveDirectoryA only removes a directory that is already empty.
        RemoveDirectoryA(m_path.c_str());
    }
    std::string File(const char* name) const { return m_path + "\\" + name; }
    const std::string& Path() const { return m_path; }

    static void WriteBytes(const std::string& path, const std::vector<BYTE>& bytes)
    {
        // CREATE_ALWAYS replaces any existing file, so the file ends up holding exactly these
        // bytes.
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD n = 0;
        // An empty vector writes nothing and leaves a zero-length file.
        if (!bytes.empty())
            WriteFile(h, bytes.data(), (DWORD)bytes.size(), &n, NULL);
        CloseHandle(h);
    }
    static std::vector<BYTE> ReadBytes(const std::string& path)
    {
        std::vector<BYTE> bytes;
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
        // A missing or unopenable file reads as an empty vector.
        if (h == INVALID_HANDLE_VALUE)
            return bytes;
        bytes.resize(GetFileSize(h, NULL));
        DWORD n = 0;
        if (!bytes.empty())
            ReadFile(h, bytes.data(), (DWORD)bytes.size(), &n, NULL);
        // The vector is trimmed to the byte count actually read, which can be fewer than the size
        // reported.
        bytes.resize(n);
        CloseHandle(h);
        return bytes;
    }

private:
    std::string m_path;
};
