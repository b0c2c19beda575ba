// The Flumecast DLL's own module handle and folder.
#pragma once

#include <windows.h>
#include <string>

inline HMODULE FlumecastModule()
{
    HMODULE h = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&FlumecastModule), &h);
    return h;
}

// The DLL's folder with a trailing backslash.
inline std::string FlumecastFolder()
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(FlumecastModule(), szPath, MAX_PATH);
    std::string s(szPath, n);
    const size_t nSlash = s.find_last_of("\\/");
    return nSlash == std::string::npos ? std::string() : s.substr(0, nSlash + 1);
}
