// CToolbarRules: the main toolbar's layout, enable, caption and choice rules as functions of their inputs.
#pragma once

#include <afx.h>
#include <stdint.h>

// Where the toolbar puts its controls for a client width.
struct ToolbarLayout
{
    int nGap;          // between the seven main buttons
    int nButtonWidth;  // of each main button (height 46, top 31)
    int nLeft[7];      // left edges in the order speak, presenter, share, switch, record, full, window layout
    int nMenuBarX;     // menu bar left edge (top 0)
    int nWindowButtonX[3]; // close, maximise, minimise left edges (top 2)
};

// Which controls the own state enables.
struct ToolbarEnables
{
    BOOL bSwitchDisplay; // 1007
    BOOL bChatButton;    // the chat panel's hide/show button
    BOOL bFullLayout;    // 1087
    BOOL bRecord;        // 1014
    BOOL bWindowLayout;  // 1086
    BOOL bAddressBar;    // the co-browse frame's address bar
};

// A speak or presenter button change: the caption key, and the check (-1 leaves it as it is).
struct ToolbarCaption
{
    BOOL bChange; // FALSE: the state value is unknown, nothing changes
    const char* pszKey;
    int nCheck;
};

// What the maximise button (or a double click) does next.
enum ToolbarMaximizeStep
{
    TB_MAX_FIT_920,      // 920x690 centred, leave the full-work-area state
    TB_MAX_FIRST,        // the first maximise
    TB_MAX_RESTORE,
    TB_MAX_MAXIMIZE,
};

class CToolbarRules
{
public:
    enum
    {
        BUTTON_TOP = 31,
        BUTTON_HEIGHT = 46,
        WINDOW_BUTTON_TOP = 2,
        MENUBAR_RIGHT_SPACE = 112,
        MIN_LEFT = 150,
    };
    // Widths of the close, maximise and minimise buttons (0 when the button does not exist).
    static ToolbarLayout Layout(int nWidth, int nMenuBarWidth, const int nWindowButtonWidths[3]);
    // M conference mode (0 free), T own user type (0 chair), P presenter state (2 presenting), the
    // session's record permission, byte 18 of the room options, the second-display wall's mode (-1 none).
    static ToolbarEnables Enables(int nConfMode, uint8_t bUserType, uint8_t bLeadState, BOOL bRecordAllowed,
                                  uint8_t bOptions18, int nWallMode);
    static ToolbarCaption SpeakCaption(uint8_t bState);
    static ToolbarCaption LeadCaption(uint8_t bState);
    // The presenter button asks for the role when the own record's presenter byte is 0, else gives it up.
    static BOOL ShouldObtainLeading(uint8_t bOwnLeadState) { return bOwnLeadState == 0; }
    // The document-open dialog offers the whiteboard unless the room is chair-controlled and the own
    // login record does not present.
    static BOOL WhiteboardAllowed(uint8_t bConfMode, uint8_t bLoginLeadState)
    {
        return !(bConfMode == 1 && bLoginLeadState != 2);
    }
    // Leaving a private chat group of two ends it for the other member too: ask first.
    static BOOL AskBeforeLeavingGroup(int nGroupSize) { return nGroupSize == 2; }
    static ToolbarMaximizeStep MaximizeStep(BOOL bFullWorkArea, BOOL bFirstMaximize, BOOL bZoomed);
};
