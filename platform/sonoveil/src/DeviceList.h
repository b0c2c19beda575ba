// CDeviceList: the stand-in engine's device lists, read from Sonoveil.ini at every call.
#pragma once

#include <string>
#include <vector>

class CDeviceList
{
public:
    // The entries of [Devices] key, split at ';'.  A missing key gives the one default entry, an empty
    // value none.
    static std::vector<std::string> Read(const char* pszKey, const char* pszDefault);
    // Copies entry nIndex of the list into the buffer; its length, or 0 when there is no such entry.
    static int Name(const char* pszKey, const char* pszDefault, int nIndex, char* pszBuffer, int nSize);
    // SONOVEIL_INI, else Sonoveil.ini next to this DLL.
    static std::string Path();
};
