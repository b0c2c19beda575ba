// A scratch folder for one test under the system's temporary folder, removed with its contents.
#pragma once

#include <string>

class TempDir
{
public:
    // The folder's name starts with the prefix (which may hold spaces); it is new (never shared with a
    // program running at once).
    explicit TempDir(const char* pszPrefix = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_strPath; }
    // The folder with a trailing backslash, as a program directory is given.
    std::string Dir() const { return m_strPath + "\\"; }
    // The full path of a name inside the folder.
    std::string File(const std::string& strName) const { return m_strPath + "\\" + strName; }

private:
    std::string m_strPath;
};
