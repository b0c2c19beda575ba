// CDeviceList: the stand-in engine's device lists, read from Sonoveil.ini at every call.
#pragma once

#include <string>
#include <utility>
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
    // [Fail] key of the call (for instance VideoStartCapture): non-zero makes that call fail, for tests.
    static bool Fails(const char* pszCall);
    // [Devices] VideoSizes: the capture sizes every fake camera takes, "WxH;WxH"; a missing key gives
    // 176x144, 352x288, 640x480 and 704x576.
    static std::vector<std::pair<int, int>> Sizes();
    // [Video] PictureSize: the size of the pictures the renderers hand to a frame sink, "WxH", read at
    // every picture (a test changes it while a recorder runs); missing or outside 16x16..1920x1088 gives
    // 320x240.
    static std::pair<int, int> PictureSize();
};
