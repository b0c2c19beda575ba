// A scratch folder for one test, removed with its contents; its name may hold spaces.
#pragma once

#include <string>

class AppTestDir
{
public:
    explicit AppTestDir(const char* pszPrefix = "apptest");
    ~AppTestDir();
    AppTestDir(const AppTestDir&) = delete;
    AppTestDir& operator=(const AppTestDir&) = delete;

    // The folder with a trailing backslash, as the program directory is given.
    std::string Dir() const { return m_strPath + "\\"; }
    std::string File(const std::string& strName) const { return m_strPath + "\\" + strName; }

private:
    std::string m_strPath;
};

std::string ReadFileText(const std::string& strPath);
bool WriteFileText(const std::string& strPath, const std::string& strText);
bool FileExists(const std::string& strPath);
// The program directory of the test executables (build/bin), with a trailing backslash.
std::string BinDir();
