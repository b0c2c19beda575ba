// The tab bar's geometry as plain functions.
#include "TabLayout.h"

namespace
{
int RunWidth(const std::vector<int>& widths, TabRun run)
{
    // The caller keeps the run inside widths.
    int sum = 0;
    for (int i = run.nFirst; i < run.nFirst + run.nCount; i++)
        sum += widths[i];
    return sum;
}

RECT Box(int x, int y, int cx, int cy)
{
    RECT rc = {x, y, x + cx, y + cy};
    return rc;
}
} // namespace

bool TabsOverflow(int cxClient, const std::vector<int>& widths)
{
    int sum = 0;
    for (int w : widths)
        sum += w;
    // Overflow means the tabs need more than cxClient - 61 pixels. With cxClient = 400 the limit
    // is 339, so tabs of 90, 90 and 160 (340 in all) overflow.
    return cxClient - 61 < sum;
}

int TabAreaWidth(int cxClient, bool bOverflow)
{
    // 124 pixels are reserved with the arrows and 61 without them. For cxClient = 400 with
    // overflow the area is 276.
    return cxClient - 124 + (bOverflow ? 0 : 63);
}

TabRun ComputeVisible(const std::vector<int>& widths, int nCurrent, int nAvail)
{
    TabRun run = {0, 0};
    for (int i = 0; i < (int)widths.size(); i++)
    {
        if (run.nCount == 0)
            run.nFirst = i;
        int sum = RunWidth(widths, run);
        if (sum + widths[i] < nAvail)
        {
            run.nCount++;
            continue;
        }
        if (nCurrent >= run.nFirst && nCurrent < run.nFirst + run.nCount)
            break;
        while (run.nCount > 0 && widths[i] + RunWidth(widths, run) > nAvail)
        {
            run.nFirst++;
            run.nCount--;
        }
        if (run.nCount == 0)
            run.nFirst = i;
        run.nCount++;
    }
    return run;
}

TabRun ScrollTabsLeft(const std::vector<int>& widths, TabRun run, int nAvail)
{
    if (run.nCount == 0 || run.nFirst == 0)
        return run;
    // One tab is added on the left, then tabs are trimmed from the right until the run fits,
    // keeping at least one tab.
    run.nFirst--;
    run.nCount++;
    while (run.nCount > 1 && RunWidth(widths, run) > nAvail)
        run.nCount--;
    return run;
}

TabRun ScrollTabsRight(const std::vector<int>& widths, TabRun run, int nAvail)
{
    if (run.nCount == 0 || run.nFirst + run.nCount >= (int)widths.size())
        return run;
    // One tab is added on the right, then tabs are dropped from the left until the run fits,
    // keeping at least one tab.
    run.nCount++;
    while (run.nCount > 1 && RunWidth(widths, run) > nAvail)
    {
        run.nFirst++;
        run.nCount--;
    }
    return run;
}

void ArrowStates(int nTabs, TabRun run, bool& bLeft, bool& bRight)
{
    bLeft = run.nCount > 0 && run.nFirst > 0;
    bRight = run.nCount > 0 && run.nFirst + run.nCount < nTabs;
}

TabButtonRects LayoutButtons(int cxClient, bool bOverflow)
{
    TabButtonRects r;
    RECT rcEmpty = {0, 0, 0, 0};
    // The arrow buttons get empty rectangles unless the tabs overflow. The maximise and close
    // buttons always sit at the right edge.
    r.rcLeft = bOverflow ? Box(4, 3, 23, 21) : rcEmpty;
    r.rcRight = bOverflow ? Box(cxClient - 75, 3, 23, 21) : rcEmpty;
    r.rcMax = Box(cxClient - 50, 3, 23, 21);
    r.rcClose = Box(cxClient - 27, 3, 23, 21);
    return r;
}

int TabsLeft(bool bOverflow)
{
    return bOverflow ? 38 : 0;
}

std::vector<TabPlace> LayoutTabs(const std::vector<int>& widths, TabRun run, int nCurrent, bool bOverflow)
{
    std::vector<TabPlace> places;
    int x = TabsLeft(bOverflow);
    int nLast = run.nFirst + run.nCount - 1;
    for (int i = run.nFirst; i <= nLast; i++)
    {
        TabPlace place;
        place.nTab = i;
        place.rc = Box(x, 0, widths[i], 27);
        // No separator is drawn on the last visible tab, on the current tab, or on the tab just
        // left of it, so the active tab has no separator beside it.
        place.bSeparator = i != nLast && i != nCurrent && i + 1 != nCurrent;
        places.push_back(place);
        x += widths[i];
    }
    return places;
}
