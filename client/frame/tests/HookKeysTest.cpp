// The hook decisions as tables: the special keys, the order of the Escape rules, the viewer's control bar.
#include <gtest/gtest.h>

#include <string.h>
#include "HookKeys.h"

// Each row pairs a key with what IsSpecialHookKey should answer, first without Ctrl and then with
// Ctrl held. Rows whose two columns differ are keys that count only with Ctrl. Codes just outside
// such a run of keys are listed too, so both ends of each accepted range are checked.
TEST(HookKeysTest, SpecialKeysAndTheirCtrlCondition)
{
    const struct
    {
        UINT nKey;
        BOOL bAlone;
        BOOL bWithCtrl;
    } kCases[] = {
        {0x6F, FALSE, FALSE}, {0x70, TRUE, TRUE},   {0x77, TRUE, TRUE},   {0x79, TRUE, TRUE},
        {0x7A, FALSE, FALSE}, {0xA5, FALSE, FALSE}, {0xA6, TRUE, TRUE},   {0xB6, TRUE, TRUE},
        {0xB7, FALSE, FALSE}, {0x24, FALSE, FALSE}, {0x25, FALSE, TRUE},  {0x28, FALSE, TRUE},
        {0x29, FALSE, FALSE}, {0x60, FALSE, FALSE}, {0x61, FALSE, TRUE},  {0x63, FALSE, TRUE},
        {0x64, FALSE, FALSE}, {0x30, FALSE, FALSE}, {0x31, FALSE, TRUE},  {0x32, FALSE, TRUE},
        {0x33, FALSE, FALSE}, {0x1B, FALSE, FALSE}, {0x22, FALSE, FALSE},
    };
    for (const auto& c : kCases)
    {
        // std::hex makes a failure print the key in the same hex form the table uses.
        EXPECT_EQ(c.bAlone, IsSpecialHookKey(c.nKey, FALSE)) << std::hex << c.nKey;
        EXPECT_EQ(c.bWithCtrl, IsSpecialHookKey(c.nKey, TRUE)) << std::hex << c.nKey;
    }
}

namespace
{
HookKeyState State(BOOL bCmd, BOOL bAv, BOOL bOperator, BOOL bVideoFs, BOOL bLayoutFs, BOOL bSingle)
{
    HookKeyState s;
    // Zeroing first leaves every field not passed in, such as bWhiteboardMain and bCtrlDown,
    // FALSE. A case turns them on only by setting them afterwards, as KeyEventsBeforeEscape does
    // on copies.
    memset(&s, 0, sizeof(s));
    s.bCmdPanelVisible = bCmd;
    s.bAvSettingsVisible = bAv;
    s.bOperator = bOperator;
    s.bVideoFullScreen = bVideoFs;
    s.bLayoutFullScreen = bLayoutFs;
    s.bSingleView = bSingle;
    return s;
}

// The actions as letters: W whiteboard, C command panel, A A/V settings, V video full screen, S single view,
// L layout full screen.
std::string Letters(const HookKeyActions& a)
{
    // Letters are added in this fixed order whatever rule set them, so an expected "SL" means both
    // flags are set.
    std::string s;
    s += a.bToWhiteboard ? "W" : "";
    s += a.bHideCmdPanel ? "C" : "";
    s += a.bHideAvSettings ? "A" : "";
    s += a.bLeaveVideoFullScreen ? "V" : "";
    s += a.bEndSingleView ? "S" : "";
    s += a.bLeaveLayoutFullScreen ? "L" : "";
    return s;
}
} // namespace

// Each row clears the flag that won in the row before. All set gives only C; clearing C gives A,
// then V. Single view and layout full screen together give SL. Without bOperator, and for keys
// other than Escape, the answer is empty.
TEST(HookKeysTest, EscapeTakesTheFirstRuleThatMatches)
{
    const struct
    {
        UINT nKey;
        HookKeyState state;
        const char* pszActions;
    } kCases[] = {
        {VK_ESCAPE, State(1, 1, 1, 1, 1, 1), "C"}, {VK_ESCAPE, State(0, 1, 1, 1, 1, 1), "A"},
        {VK_ESCAPE, State(0, 0, 1, 1, 1, 1), "V"}, {VK_ESCAPE, State(0, 0, 1, 0, 1, 1), "SL"},
        {VK_ESCAPE, State(0, 0, 1, 0, 1, 0), "L"}, {VK_ESCAPE, State(0, 0, 1, 0, 0, 1), ""},
        {VK_ESCAPE, State(0, 0, 0, 1, 1, 1), ""},  {VK_RETURN, State(1, 1, 1, 1, 1, 1), ""},
        {VK_F8, State(1, 1, 1, 1, 1, 1), ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.pszActions, Letters(DecideEscape(c.nKey, c.state))) << &c - kCases;
}

// Only wParam 2 produces actions. With Ctrl down, VK_LEFT hides the A/V settings. The page keys go
// to the whiteboard only when bWhiteboardMain is set.
TEST(HookKeysTest, KeyEventsBeforeEscape)
{
    HookKeyState both = State(1, 1, 1, 1, 1, 0);
    HookKeyState board = both;
    board.bWhiteboardMain = TRUE;
    HookKeyState ctrl = both;
    ctrl.bCtrlDown = TRUE;
    const struct
    {
        WPARAM wParam;
        UINT nKey;
        HookKeyState state;
        const char* pszActions;
    } kCases[] = {
        {2, VK_F8, both, "C"},
        {2, VK_F9, both, "A"},
        {2, VK_F8, State(0, 1, 0, 0, 0, 0), ""}, // F8 never hides the A/V settings
        {2, VK_LEFT, both, ""},
        {2, VK_LEFT, ctrl, "A"},
        {2, VK_NEXT, board, "W"},
        {2, VK_PRIOR, board, "W"},
        {2, VK_NEXT, both, ""},
        {2, VK_F9, board, "A"},
        {2, VK_ESCAPE, both, ""}, // Escape's own rules come after
        {1, VK_F8, both, ""},
        {0, VK_NEXT, board, ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.pszActions, Letters(DecideHookKey(c.wParam, c.nKey, c.state))) << &c - kCases;
}

// The result depends on y - nTop. Below 20, and for negative y, it is 1; above 20 it is 0. It is
// -1 at exactly 20, when bApplies is FALSE, or for WM_LBUTTONDOWN. For example, nTop 10 with y 25
// gives an offset of 15, so 1; y 31 gives 21, so 0.
TEST(HookKeysTest, TheControlBarFollowsTheTopTwentyPixels)
{
    const struct
    {
        WPARAM wParam;
        int y;
        int nTop;
        BOOL bApplies;
        int nResult;
    } kCases[] = {
        {WM_MOUSEMOVE, 0, 0, TRUE, 1},    {WM_MOUSEMOVE, 19, 0, TRUE, 1},  {WM_MOUSEMOVE, 20, 0, TRUE, -1},
        {WM_MOUSEMOVE, 21, 0, TRUE, 0},   {WM_MOUSEMOVE, -5, 0, TRUE, 1},  {WM_MOUSEMOVE, 5, 0, FALSE, -1},
        {WM_LBUTTONDOWN, 5, 0, TRUE, -1}, {WM_MOUSEMOVE, 25, 10, TRUE, 1}, {WM_MOUSEMOVE, 31, 10, TRUE, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.nResult, DecideControlBar(c.wParam, c.y, c.nTop, c.bApplies)) << &c - kCases;
}
