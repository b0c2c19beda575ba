// VideoLayout: the geometry of the main window's fourteen layout modes and the plans derived from it
// (window assignment, main display, training column, chat-area flags), as plain functions without windows.
#pragma once

#include <windows.h>
#include <stdint.h>
#include <utility>
#include <vector>

namespace VideoLayout
{
enum
{
    RECT_TOOLBAR = 0,
    RECT_LEFT_COLUMN = 1,
    RECT_INFO_BAR = 2,
    RECT_CHAT = 3,
    RECT_DATA = 4, // cell 0: the main display
    RECT_FIRST_CELL = 5, // video cells 1-36 are rectangles 5-40
    RECT_LAST_CELL = 40,
    RECT_AUDIO = 41,
    RECT_COUNT = 42,

    MODE_SINGLE = 0,
    MODE_1PLUS4 = 2,
    MODE_TRAINING = 7,
    MODE_1PLUS3 = 10,
    MODE_TWO = 11,
    MODE_COUNT = 14,

    DISPLAY_VIDEO = 2,
    DISPLAY_DOCUMENTS = 4,
    DISPLAY_MEDIA = 8,
    DISPLAY_SCREEN = 16,
    DISPLAY_WEB = 18,

    VIDEO_WINDOWS = 37,
    CHAT_STRIP = 33,        // height of the hidden chat panel in the left column
    CHAT_STRIP_BELOW = 25,  // height of the hidden chat panel below the data area (modes 2 and 7)
};

// The main window's margins: toolbar, info bar, audio panel, left column width and chat panel height.
struct LayoutMargins
{
    int nTop;
    int nBottom;
    int nAudio;
    int nLeft;
    int nChat;
};

struct LayoutInput
{
    int cx; // client width W
    int cy; // client height H
    LayoutMargins margins;
    int nMode;
    bool bChatHidden;
    // Training mode only: busy windows in the first two slots (0, 1 or 2); two give a second tile.
    int nTrainingTiles;
};

struct LayoutGeometry
{
    RECT rc[RECT_COUNT];
    int nAreaWidth;  // VW
    int nAreaHeight; // VH
};

// The 42 rectangles of a mode; false (and nothing computed) for a client of zero or negative width or
// height or a mode above 13.
bool ComputeLayout(const LayoutInput& in, LayoutGeometry& out);

// The layout command of each mode (0 for mode 10, which has none) and the mode of a layout command (-1
// when the id is not a numbered-layout command).
int LayoutCommandOfMode(int nMode);
int ModeOfLayoutCommand(unsigned nID);

// The rectangle index of a video window's slot: with video window 0 in the data area (bVideoInData)
// windows 1-36 take rectangles 5-40; otherwise windows 0-35 do and window 36 stays where it is (-1).
int RectIndexOfSlot(int nSlot, bool bVideoInData);

// What PlaceMainDisplay does for a main display code.
enum MainWindowKind
{
    WND_NONE = 0,
    WND_VIDEO0 = 1,
    WND_WHITEBOARD = 2,
    WND_SHARE_AREA = 4,
    WND_MEDIA = 8,
    WND_WEB = 16,
};
struct MainDisplayPlan
{
    int nHide;   // WND_* bits of the windows hidden or stopped (the share area: ShowArea 0, tracking off)
    int nPlaced; // the WND_* window put into the data area and shown (WND_NONE: nothing placed)
    bool bMediaMovedHidden; // co-browsing: the media page moves to the data area but stays hidden
    bool bVideoInData;      // the result: video window 0 took the data area
};
MainDisplayPlan PlanMainDisplay(int nMainDisplay);

// The training column: which busy windows (of the first slots) move into slots 0 and 1. busy[k] says
// whether slot k shows a media id; it is updated as the swaps are made. Returns the swaps in order and
// sets nTiles to the number of busy windows found (at most 2).
std::vector<std::pair<int, int>> PlanTrainingSwaps(bool busy[VIDEO_WINDOWS], int& nTiles);

// The video windows to repaint after a change: with the video main display every empty window right after
// a busy one (slots 0-35), and window 1 when windows 0 and 1 are both empty; otherwise every empty window
// right before a busy one (slots 1-36).
std::vector<int> EmptyWindowsToRepaint(const bool busy[VIDEO_WINDOWS], int nMainDisplay);

// The chat-area switch: flag and user's choice flip together (0 -> 1, 1 -> 0).
void ToggleChatFlags(uint8_t& bChatHidden, uint8_t& bChatChoice);
} // namespace VideoLayout
