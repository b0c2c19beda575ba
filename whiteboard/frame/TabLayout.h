// The tab bar's geometry as plain functions: overflow, the visible run of tabs, the arrows, the buttons
// and the tabs' places.
#pragma once

#include <windows.h>

#include <vector>

// The visible tabs: a contiguous run [nFirst, nFirst + nCount) of the tabs.
struct TabRun
{
    int nFirst;
    int nCount;
};

// The tabs are wider than the bar leaves them (client width less 61).
bool TabsOverflow(int cxClient, const std::vector<int>& widths);
// Width the visible tabs may take.
int TabAreaWidth(int cxClient, bool bOverflow);
// Tabs in order, each appended while it fits; a tab that does not fit ends the run when the current tab is
// already in it, else tabs leave the front until it fits. A tab wider than the whole area shows alone, and
// an empty run stops the dropping, so a tiny bar never hangs.
TabRun ComputeVisible(const std::vector<int>& widths, int nCurrent, int nAvail);
// The arrows: one more tab at the front (left) or the end (right), then tabs leave the other end while the
// run is wider than the area; at least the new tab stays.
TabRun ScrollTabsLeft(const std::vector<int>& widths, TabRun run, int nAvail);
TabRun ScrollTabsRight(const std::vector<int>& widths, TabRun run, int nAvail);
// Whether each arrow may be pressed: the run does not start at the first tab, does not end at the last.
void ArrowStates(int nTabs, TabRun run, bool& bLeft, bool& bRight);

// The buttons: left arrow, right arrow (empty without overflow), maximise, close.
struct TabButtonRects
{
    RECT rcLeft;
    RECT rcRight;
    RECT rcMax;
    RECT rcClose;
};
TabButtonRects LayoutButtons(int cxClient, bool bOverflow);

// Where the visible tabs go (27 high from the top) and which of them draws a separator at its right edge:
// every one but the last visible tab, the current tab and the tab just before it.
struct TabPlace
{
    int nTab;
    RECT rc;
    bool bSeparator;
};
std::vector<TabPlace> LayoutTabs(const std::vector<int>& widths, TabRun run, int nCurrent, bool bOverflow);
// Left edge of the first tab (and of the blank item).
int TabsLeft(bool bOverflow);
