// CSonoveilVideo: the capture part of a media object over the configured fake video devices.
#include "SonoveilVideo.h"

#include <string.h>
#include "DeviceList.h"

// Only nDevice, nWidth and nHeight are used; the other nine arguments are ignored. The size must
// equal one entry of CDeviceList::Sizes() exactly. For example, with sizes 320x240 and 1280x720, a
// request for 704x576 returns 0. Any refusal returns 0 and leaves m_bCapturing and m_onState
// alone.
int CSonoveilVideo::StartCapture(int nDevice, int, int, int, int, int, int, int, int, int nWidth, int nHeight)
{
    bool bSize = false;
    for (const auto& s : CDeviceList::Sizes())
        bSize = bSize || (s.first == nWidth && s.second == nHeight);
    if (CDeviceList::Fails("VideoStartCapture") || nDevice < 0 || size_t(nDevice) >= CDeviceList::Read("VideoDevices", "Stand-in camera").size() ||
        !bSize)
        return 0;
    // A second successful call reports onState(true) again, even while capture is already running.
    m_bCapturing = true;
    if (m_onState)
        m_onState(true);
    return 1;
}

int CSonoveilVideo::GetInputName(int nIndex, char* pszBuffer, int nSize)
{
    const char kName[] = "Camera";
    // nSize must leave room for the name and its terminator, 7 bytes. The returned length, 6,
    // leaves the terminator out.
    if (nIndex != 0 || !pszBuffer || nSize < int(sizeof(kName)))
        return 0;
    memcpy(pszBuffer, kName, sizeof(kName));
    return int(sizeof(kName) - 1);
}

int CSonoveilVideo::GetSizeCount()
{
    return int(CDeviceList::Sizes().size());
}

int CSonoveilVideo::GetSize(int nIndex, int32_t* pnWidth, int32_t* pnHeight)
{
    // The list is read once into a local, so the bounds check and both reads use the same copy. It
    // returns -1 on a bad index or a null pointer and 0 on success, unlike StartCapture's 0 and 1.
    const std::vector<std::pair<int, int>> sizes = CDeviceList::Sizes();
    if (nIndex < 0 || nIndex >= int(sizes.size()) || !pnWidth || !pnHeight)
        return -1;
    *pnWidth = sizes[size_t(nIndex)].first;
    *pnHeight = sizes[size_t(nIndex)].second;
    return 0;
}

void CSonoveilVideo::Stop()
{
    // A second Stop, or a Stop without a start, reports nothing.
    if (!m_bCapturing)
        return;
    m_bCapturing = false;
    if (m_onState)
        m_onState(false);
}
