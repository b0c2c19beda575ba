// The command panel's rules as plain functions: its pages' buttons and places, enables and focus.
#pragma once

#include <windows.h>

// What the panel reads of the main window when it shows a page.
struct CmdPanelState
{
    BOOL bOperator;      // the own user may operate shared views
    int nLayoutMode;     // 0..13
    int nMainDisplay;    // 2 video, 4 documents, 8 media, 16 screen broadcast, 18 co-browsing
    int nWallMode;       // the second display's mode (0 none)
    int nScreenState;    // the screen broadcast's state (0 none)
    BOOL bMediaShare;    // media sharing runs
    BOOL bWebShare;      // co-browsing runs
    BOOL bDocumentShare; // the room's document-sharing option (byte 12 of the room options)
    BOOL bChatShown;     // the chat area is shown
};

// One button of a page: its command, its language key and its place in the panel (pixels).
struct CmdPanelButton
{
    UINT nID;
    const char* pszKey;
    int x, y;
};

namespace CmdPanelRules
{
enum
{
    PAGE1_CX = 518,
    PAGE1_CY = 308,
    PAGE2_CX = 256,
    PAGE2_CY = 343,
    PAGE2_Y = 80,
    BUTTON_COUNT = 24,
};
// Every button of the panel, in the template's order.
extern const UINT kAllButtons[BUTTON_COUNT];
// The buttons a page shows, placed; their number through pnCount. Pages 1 and 2; none for others.
const CmdPanelButton* PageButtons(int nPage, int* pnCount);
// Whether the button is shown on the page.
BOOL IsOnPage(int nPage, UINT nID);
// Whether the button is enabled on the page (the document-sharing option overrides the page's rule).
BOOL IsEnabled(int nPage, UINT nID, const CmdPanelState& s);
// The button that takes the focus when the page shows.
UINT FocusFor(int nPage, const CmdPanelState& s);
// The language key of the button's text (the chat button's follows the chat area).
const char* TextKey(UINT nID, BOOL bChatShown);
} // namespace CmdPanelRules
