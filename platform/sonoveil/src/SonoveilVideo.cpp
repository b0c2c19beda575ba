// CSonoveilVideo: the capture part of a media object over the configured fake video devices.
#include "SonoveilVideo.h"

#include <string.h>
#include "DeviceList.h"

namespace
{
// The picture sizes every fake camera offers.
const int kSizes[][2] = {{176, 144}, {352, 288}, {640, 480}, {704, 576}};
const int kSizeCount = int(sizeof(kSizes) / sizeof(kSizes[0]));
} // namespace

int CSonoveilVideo::StartCapture(int nDevice, int, int, int, int, int, int, int, int, int nWidth, int nHeight)
{
    bool bSize = false;
    for (const auto& s : kSizes)
        bSize = bSize || (s[0] == nWidth && s[1] == nHeight);
    if (nDevice < 0 || size_t(nDevice) >= CDeviceList::Read("VideoDevices", "Stand-in camera").size() ||
        !bSize)
        return 0;
    m_bCapturing = true;
    if (m_onState)
        m_onState(true);
    return 1;
}

int CSonoveilVideo::GetInputName(int nIndex, char* pszBuffer, int nSize)
{
    const char kName[] = "Camera";
    if (nIndex != 0 || !pszBuffer || nSize < int(sizeof(kName)))
        return 0;
    memcpy(pszBuffer, kName, sizeof(kName));
    return int(sizeof(kName) - 1);
}

int CSonoveilVideo::GetSizeCount()
{
    return kSizeCount;
}

int CSonoveilVideo::GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight)
{
    if (nIndex < 0 || nIndex >= kSizeCount || !pnWidth || !pnHeight)
        return -1;
    *pnWidth = kSizes[nIndex][0];
    *pnHeight = kSizes[nIndex][1];
    return 0;
}

void CSonoveilVideo::Stop()
{
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    if (m_onState)
        m_onState(false);
}
