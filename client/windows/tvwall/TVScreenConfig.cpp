// The TV-wall record's cell counts, report checks and media lookups.
#include "TVScreenConfig.h"

#include <stdio.h>
#include <string.h>

int TVCellCount(uint8_t bLayout)
{
    // Codes 65 and 66 are the four-by-two frames with 5 and 8 cells. Codes 1..64 count themselves,
    // so 0, 100 (the enlarged layout) and any other code count one cell.
    if (bLayout == 65)
        return 5;
    if (bLayout == 66)
        return 8;
    if (bLayout >= 1 && bLayout <= 64)
        return bLayout;
    return 1;
}

int TVReportScreens(uint16_t wSender, uint16_t wChosen, const uint8_t* pData, size_t nLen)
{
    // An unset choice (0), another sender or empty data is refused before the count byte is read,
    // so sender 0 never matches.
    if (wChosen == 0 || wSender != wChosen || pData == NULL || nLen < 1)
        return -1;
    const int n = pData[0];
    // The length must match exactly. For n = 3 that is 1 + 202 * 3 = 607 bytes; one byte short or
    // extra refuses the whole report.
    if (n < 1 || n > TV_MAX_SCREENS || nLen != 1 + sizeof(TVScreenConfig) * (size_t)n)
        return -1;
    return n;
}

bool TVMediaPlaced(const TVScreenConfig* pScreens, int nScreens, uint16_t wMedia)
{
    for (int s = 0; s < nScreens; s++)
        for (int c = 0; c < TV_CELLS; c++)
            if (pScreens[s].awMedia[c] == wMedia)
                return true;
    return false;
}

void TVRemoveMedia(TVScreenConfig* pScreens, int nScreens, uint16_t wMedia)
{
    for (int s = 0; s < nScreens; s++)
        for (int c = 0; c < TV_CELLS; c++)
            if (pScreens[s].awMedia[c] == wMedia)
                pScreens[s].awMedia[c] = 0;
}

std::string TVMediaLabel(const ConfUserInfo* pUsers, int nUsers, uint16_t wMedia)
{
    // The user is the id rounded down to a multiple of 8 and the camera is the remainder. For
    // example, id 9 gives user 8, camera 1, and the label suffix "_2".
    const int nChannel = wMedia % 8;
    const uint16_t wUser = (uint16_t)(wMedia - nChannel);
    for (int i = 0; i < nUsers; i++)
    {
        if (pUsers[i].wUserID != wUser)
            continue;
        // The name array need not hold a terminator; strnlen stops at the array's size.
        std::string strName(pUsers[i].szUserName,
                            strnlen(pUsers[i].szUserName, sizeof(pUsers[i].szUserName)));
        if (nChannel == 0)
            return strName;
        char sz[96];
        snprintf(sz, sizeof(sz), "%s_%d", strName.c_str(), nChannel + 1);
        return sz;
    }
    return std::string();
}

std::vector<uint16_t> TVFreeMedia(const ConfUserInfo* pUsers, int nUsers, const TVScreenConfig* pScreens,
                                  int nScreens)
{
    std::vector<uint16_t> ids;
    for (int i = 0; i < nUsers; i++)
    {
        const ConfUserInfo& u = pUsers[i];
        if (u.bVideoMask == 0)
            continue;
        // At most 8 cameras are looked at, even when bVideoCount is larger. A camera is free only
        // when its mask bit is set and no cell of the given screens holds its id.
        for (int j = 0; j < u.bVideoCount && j < 8; j++)
        {
            const uint16_t wMedia = (uint16_t)(u.wUserID + j);
            if ((u.bVideoMask & (1 << j)) != 0 && !TVMediaPlaced(pScreens, nScreens, wMedia))
                ids.push_back(wMedia);
        }
    }
    return ids;
}
