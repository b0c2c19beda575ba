// The command panel's rules as plain functions: its pages' buttons and places, enables and focus.
#include "CmdPanelRules.h"

namespace CmdPanelRules
{
// Each index here is also the index of the dialog's button object for that ID. The list holds IDs
// that neither page shows, such as 32910, 32902 and 32904, so they are still subclassed and given
// text.
const UINT kAllButtons[BUTTON_COUNT] = {32926, 32927, 32907, 33000, 32911, 32901, 32908, 32909,
                                        32900, 32903, 32905, 32906, 32902, 32904, 32910, 32842,
                                        32843, 32844, 32912, 32913, 32914, 32915, 32845, 32846};

namespace
{
// Page 1: the layouts, four by three; exactly these twelve are shown.
const CmdPanelButton kPage1[] = {
    {32926, "IDS_MENU_WINMODE_NORMAL", 20, 15},
    {32927, "IDS_MENU_WINMODE_VIDEO", 142, 15},
    {32907, "IDS_MENU_WINMODE_TRAIN", 264, 15},
    {33000, "IDS_MENU_WINMODE_DATA", 386, 15},
    {32911, "IDS_MENU_2V", 20, 111},
    {32901, "IDS_MENU_4V", 142, 111},
    {32908, "IDS_MENU_9V", 264, 111},
    {32909, "IDS_MENU_16V", 386, 111},
    {32900, "IDS_MENU_1V", 20, 207},
    {32903, "IDS_MENU_6V", 142, 207},
    {32905, "IDS_MENU_10V", 264, 207},
    {32906, "IDS_MENU_13V", 386, 207},
};
// Page 2: the main display's contents, one column.
const CmdPanelButton kPage2[] = {
    {32842, "IDS_MENU_MAINVIDEO", 20, 15}, {32843, "IDS_MENU_MAINDOC", 20, 79},
    {32844, "IDS_MENU_SCREEN", 20, 143},   {32845, "IDS_MENU_MEDIA", 20, 207},
    {32846, "IDS_MENU_WEBSHARE", 20, 271},
};
// The texts of the buttons no page shows.
const CmdPanelButton kHidden[] = {{32902, "IDS_MENU_5V", 0, 0}, {32904, "IDS_MENU_8V", 0, 0}};

// The main display code each page-2 button stands for.
const struct
{
    // This is matched against CmdPanelState::nMainDisplay by FocusFor. For example, a main display
    // of 16 focuses 32844.
    int nDisplay;
    UINT nID;
} kDisplayFocus[] = {{2, 32842}, {4, 32843}, {16, 32844}, {8, 32845}, {18, 32846}};
} // namespace

// The comma operator stores the count and then returns the table. Any page other than 1 or 2 gives
// NULL with a count of 0, so callers' loops run zero times. pnCount must not be NULL.
const CmdPanelButton* PageButtons(int nPage, int* pnCount)
{
    if (nPage == 1)
        return *pnCount = (int)(sizeof(kPage1) / sizeof(kPage1[0])), kPage1;
    if (nPage == 2)
        return *pnCount = (int)(sizeof(kPage2) / sizeof(kPage2[0])), kPage2;
    *pnCount = 0;
    return NULL;
}

// This is a linear search over the page's table. On any page other than 1 or 2, and for ID 0, it
// returns FALSE.
BOOL IsOnPage(int nPage, UINT nID)
{
    int n = 0;
    const CmdPanelButton* p = PageButtons(nPage, &n);
    for (int i = 0; i < n; i++)
        if (p[i].nID == nID)
            return TRUE;
    return FALSE;
}

// The document-share rule comes first and applies on every page. On page 1 only IDs from 32900 to
// 32911 need an operator, so 32926, 32927 and 33000 stay enabled. For example, page 1, ID 32905
// and bOperator FALSE gives FALSE.
BOOL IsEnabled(int nPage, UINT nID, const CmdPanelState& s)
{
    if (!s.bDocumentShare && (nID == 32907 || nID == 33000 || nID == 32843))
        return FALSE;
    if (nPage == 1)
        return nID >= 32900 && nID <= 32911 ? s.bOperator : TRUE;
    if (nPage != 2)
        return TRUE;
    switch (nID)
    {
    case 32842:
        return s.bOperator && s.nLayoutMode != 7;
    case 32843:
        return s.bOperator && s.nWallMode != 4;
    case 32844:
        return s.nScreenState != 0 && s.bOperator && s.nWallMode != 6;
    case 32845:
        return s.bMediaShare && s.bOperator && s.nWallMode != 5;
    case 32846:
        return s.bWebShare && s.bOperator;
    default:
        return TRUE;
    }
}

// Page 2 returns 0 when no entry matches. Page 1 maps layout 2 to 32926 and layout 4 to 32927, and
// otherwise uses 32900 plus the layout, so layout 6 gives 32906. The result may be an ID the page
// does not show, which is why the dialog checks IsOnPage before focusing it.
UINT FocusFor(int nPage, const CmdPanelState& s)
{
    if (nPage == 2)
    {
        for (const auto& f : kDisplayFocus)
            if (f.nDisplay == s.nMainDisplay)
                return f.nID;
        return 0;
    }
    if (nPage != 1)
        return 0;
    if (s.nMainDisplay != 2 && s.nLayoutMode == 0)
        return 33000;
    if (s.nLayoutMode == 2)
        return 32926;
    if (s.nLayoutMode == 4)
        return 32927;
    return (UINT)(32900 + s.nLayoutMode);
}

// 32910 takes its key from bChatShown. Other IDs are searched on page 1, then page 2, then among
// the hidden buttons. An unknown ID gives NULL, which UpdateLangText skips.
const char* TextKey(UINT nID, BOOL bChatShown)
{
    if (nID == 32910)
        return bChatShown ? "IDS_HIDECHAT" : "IDS_SHOWCHAT";
    for (int nPage = 1; nPage <= 2; nPage++)
    {
        int n = 0;
        const CmdPanelButton* p = PageButtons(nPage, &n);
        for (int i = 0; i < n; i++)
            if (p[i].nID == nID)
                return p[i].pszKey;
    }
    for (const CmdPanelButton& b : kHidden)
        if (b.nID == nID)
            return b.pszKey;
    return NULL;
}
} // namespace CmdPanelRules
