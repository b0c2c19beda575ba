// TVScreenConfig: one TV-wall screen as the terminal keeps it (202 bytes), its cells, and the checks of a
// report.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "Moothub.h"

const int TV_MAX_SCREENS = 8;
const int TV_CELLS = 64;
const uint8_t TV_LAYOUT_FULL = 100; // one cell enlarged to the whole screen

#pragma pack(push, 1)
struct TVScreenConfig
{
    uint8_t bLayout;
    uint8_t bReserved;          // carried back unchanged
    int32_t nFullIndex;         // the enlarged cell for layout 100, else -1
    uint8_t abyCycle[TV_CELLS]; // nonzero: the cell cycles through videos
    uint16_t awMedia[TV_CELLS]; // media id per cell (user id + camera), 0 empty
    int32_t nCycleTime;         // seconds
};
#pragma pack(pop)
static_assert(sizeof(TVScreenConfig) == 202, "TVScreenConfig is 202 bytes");

// The cells a layout code shows: a code up to 64 is its own count, 65 has 5, 66 has 8, any other 1.
int TVCellCount(uint8_t bLayout);

// The screen count of a report {n, n records} from wSender, or -1 when it is not to be taken: another sender
// than the chosen terminal, a length other than 1 + 202 n, or n outside 1..8 (the dialog holds 8 screens).
int TVReportScreens(uint16_t wSender, uint16_t wChosen, const uint8_t* pData, size_t nLen);

// Whether any cell of the first n screens shows the media id.
bool TVMediaPlaced(const TVScreenConfig* pScreens, int nScreens, uint16_t wMedia);
// Empties every cell of the first n screens that shows the media id.
void TVRemoveMedia(TVScreenConfig* pScreens, int nScreens, uint16_t wMedia);

// The label of a media id: the user's name, "<name>_<camera + 1>" past the first camera; empty when the
// user is not in the list.
std::string TVMediaLabel(const ConfUserInfo* pUsers, int nUsers, uint16_t wMedia);

// The cameras the users send (video mask bit set, below their camera count) that no cell of the first n
// screens shows, in user-list order.
std::vector<uint16_t> TVFreeMedia(const ConfUserInfo* pUsers, int nUsers, const TVScreenConfig* pScreens,
                                  int nScreens);
