// CToolbarRules: the main toolbar's rules.
#include "ToolbarRules.h"

// Window buttons are placed right to left: each positive width w moves the running x left by w +
// 2, and that x is stored; a width of 0 or less repeats the previous x. For example, width 1280
// with button widths 30, 30, 0 gives 1248, 1216, 1216.
ToolbarLayout CToolbarRules::Layout(int nWidth, int nMenuBarWidth, const int nWindowButtonWidths[3])
{
    ToolbarLayout layout;
    int p = nWidth;
    for (int i = 0; i < 3; i++)
    {
        if (nWindowButtonWidths[i] > 0)
            p -= nWindowButtonWidths[i] + 2;
        layout.nWindowButtonX[i] = p;
    }
    layout.nMenuBarX = nWidth - nMenuBarWidth - MENUBAR_RIGHT_SPACE;
    // At width 1280 the seven buttons are 106 wide with gaps of 10 and start at (1280 - 742 - 60)
    // / 2 = 239. At width 800 they are 650 / 7 = 92 wide with no gap and start at (800 - 644) / 2
    // = 78. MIN_LEFT floors the start.
    layout.nGap = nWidth >= 1280 ? 10 : 0;
    layout.nButtonWidth = nWidth >= 892 ? 106 : (nWidth - 150) / 7;
    int nLeft = (nWidth - 7 * layout.nButtonWidth - 6 * layout.nGap) / 2;
    if (nLeft < MIN_LEFT)
        nLeft = MIN_LEFT;
    for (int i = 0; i < 7; i++)
    {
        layout.nLeft[i] = nLeft;
        nLeft += layout.nButtonWidth + layout.nGap;
    }
    return layout;
}

ToolbarEnables CToolbarRules::Enables(int nConfMode, uint8_t bUserType, uint8_t bLeadState, BOOL bRecordAllowed,
                                      uint8_t bOptions18, int nWallMode)
{
    // Conference mode 0, user type 0 or lead state 2 frees the buttons. The address bar ignores
    // the user type.
    BOOL bFree = nConfMode == 0 || bUserType == 0 || bLeadState == 2;
    BOOL bFreeWithoutChair = nConfMode == 0 || bLeadState == 2;
    ToolbarEnables e;
    e.bSwitchDisplay = bFree;
    e.bChatButton = bFree;
    e.bFullLayout = bFree;
    e.bRecord = (bRecordAllowed || bUserType == 0) && (bOptions18 & 0x02) != 0;
    e.bWindowLayout = nWallMode != 1 && nWallMode != 3 && bFree;
    e.bAddressBar = bFreeWithoutChair;
    return e;
}

// States 0 to 2 each give a key and the numbers 0, -1 and 1; any other state gives FALSE with no
// key.
ToolbarCaption CToolbarRules::SpeakCaption(uint8_t bState)
{
    switch (bState)
    {
    case 0:
        return {TRUE, "IDS_TOOLTIP_SPEAKER", 0};
    case 1:
        return {TRUE, "IDS_TOOLTIP_UNAPPLY", -1};
    case 2:
        return {TRUE, "IDS_TOOLTIP_UNSPEAKER", 1};
    default:
        return {FALSE, NULL, -1};
    }
}

ToolbarCaption CToolbarRules::LeadCaption(uint8_t bState)
{
    switch (bState)
    {
    case 0:
        return {TRUE, "IDS_TOOLTIP_PRE", 0};
    case 1:
        return {TRUE, "IDS_TOOLTIP_UNAPPLY", -1};
    case 2:
        return {TRUE, "IDS_TOOLTIP_UNPRE", 1};
    default:
        return {FALSE, NULL, -1};
    }
}

// Precedence: a full work area wins over a first maximize, which wins over the zoomed state.
ToolbarMaximizeStep CToolbarRules::MaximizeStep(BOOL bFullWorkArea, BOOL bFirstMaximize, BOOL bZoomed)
{
    if (bFullWorkArea)
        return TB_MAX_FIT_920;
    if (bFirstMaximize)
        return TB_MAX_FIRST;
    return bZoomed ? TB_MAX_RESTORE : TB_MAX_MAXIMIZE;
}
