// CDeviceList: the stand-in engine's device lists, read from Sonoveil.ini at every call.
#include "DeviceList.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

std::string CDeviceList::Path()
{
    char sz[MAX_PATH];
    // GetEnvironmentVariableA returns 0 when the variable is unset, and the needed size (at least
    // MAX_PATH) when the value does not fit, so only a value that fits whole is used.
    DWORD n = GetEnvironmentVariableA("SONOVEIL_INI", sz, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        return sz;
    HMODULE hSelf = NULL;
    // Looks up the module that holds this function's code, which is this DLL rather than the host
    // executable; the unchanged-refcount flag means the handle needs no release.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&CDeviceList::Path), &hSelf);
    n = GetModuleFileNameA(hSelf, sz, MAX_PATH);
    std::string path(sz, n);
    size_t slash = path.find_last_of("\\/");
    // Keeps the directory with its trailing separator, so C:\app\Sonoveil.dll gives
    // C:\app\Sonoveil.ini; with no separator the bare file name is used.
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "Sonoveil.ini";
}

std::vector<std::string> CDeviceList::Read(const char* pszKey, const char* pszDefault)
{
    // Passed as the default so that a missing key comes back as this value and can be told apart
    // from a key set to an empty string.
    const char kMissing[] = "\x01";
    char sz[4096];
    GetPrivateProfileStringA("Devices", pszKey, kMissing, sz, sizeof(sz), Path().c_str());
    std::vector<std::string> list;
    if (strcmp(sz, kMissing) == 0)
    {
        list.push_back(pszDefault);
        return list;
    }
    std::string s = sz;
    size_t start = 0;
    // Splits at each ';' and trims spaces only: " a ; ;b" gives "a" and "b", blank items are
    // dropped, and a trailing ';' ends the loop because start reaches the end.
    while (start < s.size())
    {
        size_t end = s.find(';', start);
        std::string item = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t b = item.find_first_not_of(' '), e = item.find_last_not_of(' ');
        if (b != std::string::npos)
            list.push_back(item.substr(b, e - b + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return list;
}

int CDeviceList::Name(const char* pszKey, const char* pszDefault, int nIndex, char* pszBuffer, int nSize)
{
    std::vector<std::string> list = Read(pszKey, pszDefault);
    // An out-of-range index, a null buffer or a non-positive size copies nothing and returns 0.
    if (!pszBuffer || nSize <= 0 || nIndex < 0 || nIndex >= int(list.size()))
        return 0;
    int n = int(list[size_t(nIndex)].size());
    // Truncates to leave room for the terminator: "Camera" with nSize 4 gives "Cam" and returns 3.
    if (n > nSize - 1)
        n = nSize - 1;
    memcpy(pszBuffer, list[size_t(nIndex)].data(), size_t(n));
    pszBuffer[n] = 0;
    return n;
}

bool CDeviceList::Fails(const char* pszCall)
{
    // Any non-zero integer in [Fail] counts; a missing key or file reads as 0.
    return GetPrivateProfileIntA("Fail", pszCall, 0, Path().c_str()) != 0;
}

std::vector<std::pair<int, int>> CDeviceList::Sizes()
{
    char sz[1024];
    GetPrivateProfileStringA("Devices", "VideoSizes", "176x144;352x288;640x480;704x576", sz, sizeof(sz),
                             Path().c_str());
    std::vector<std::pair<int, int>> sizes;
    for (const char* p = sz; *p;)
    {
        int nWidth = 0, nHeight = 0;
        // The leading space in the format skips blanks, and entries that do not parse are skipped:
        // "640x480; bad;1280x720" gives two sizes, and a present but empty value gives none.
        if (sscanf(p, " %dx%d", &nWidth, &nHeight) == 2)
            sizes.push_back(std::make_pair(nWidth, nHeight));
        const char* pszNext = strchr(p, ';');
        if (!pszNext)
            break;
        p = pszNext + 1;
    }
    return sizes;
}

std::pair<int, int> CDeviceList::PictureSize()
{
    const std::pair<int, int> kDefault(320, 240);
    char sz[64];
    GetPrivateProfileStringA("Video", "PictureSize", "", sz, sizeof(sz), Path().c_str());
    int nWidth = 0, nHeight = 0;
    char chEnd = 0;
    // The %c only converts when something follows the size, which makes the count 3, so "640x480p"
    // falls back to the default just as "8x8" does.
    if (sscanf(sz, " %dx%d %c", &nWidth, &nHeight, &chEnd) != 2 || nWidth < 16 || nWidth > 1920 ||
        nHeight < 16 || nHeight > 1088)
        return kDefault;
    return std::make_pair(nWidth, nHeight);
}
