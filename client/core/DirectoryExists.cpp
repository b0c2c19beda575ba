// DirectoryExists: the short forms of a path from a table, every other path through FindFirstFile.
#include "DirectoryExists.h"

#include <ctype.h>
#include <string.h>
#include <string>

namespace
{
// Paths that are always there: roots, the current and the parent folder.
const char* const kAlwaysThere[] = {"\\", "/", ".", "..", "\\\\", ".\\", "..\\", "../", "\\.\\", "/./"};

bool IsDriveLetter(char c)
{
    const int n = toupper((unsigned char)c);
    return n >= 'A' && n <= 'Z';
}
} // namespace

BOOL DirectoryExists(const char* pszPath)
{
    if (pszPath == NULL || pszPath[0] == '\0')
        return FALSE;
    for (const char* pszShort : kAlwaysThere)
        if (strcmp(pszPath, pszShort) == 0)
            return TRUE;
    const size_t nLen = strlen(pszPath);
    if (nLen == 2 && pszPath[1] == ':')
        return IsDriveLetter(pszPath[0]);
    if (nLen == 3 && pszPath[1] == ':')
        return IsDriveLetter(pszPath[0]) && (pszPath[2] == '\\' || pszPath[2] == '/');
    std::string strPath(pszPath);
    if (strPath.back() == '\\')
        strPath.pop_back();
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(strPath.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(h);
    return TRUE;
}
