// The chat splitter's geometry as plain functions: the bands over the chat panel's top edge, the drag limits
// and the drag positions they allow.
#pragma once

#include <windows.h>

namespace SplitterRules
{
const int HOVER_BAND = 8;   // the cursor turns into the sizing arrow this far above the chat panel
const int DRAG_BAND = 4;    // the band drawn while dragging
const int LIMIT_MARGIN = 10; // the data area and the chat panel keep at least this much
const int MIN_CHAT = 60;    // the chat panel keeps this much more below the bottom limit

struct Limits
{
    int nTop;    // the data area's top + 10 (client coordinates)
    int nBottom; // the chat panel's bottom - 10 (client coordinates)
};

// The band of the given height directly above the chat panel's rectangle (same coordinates).
inline RECT BandAbove(const RECT& rcChat, int nHeight)
{
    RECT rc = {rcChat.left, rcChat.top - nHeight, rcChat.right, rcChat.top};
    return rc;
}

inline Limits DragLimits(const RECT& rcData, const RECT& rcChat)
{
    Limits l = {rcData.top + LIMIT_MARGIN, rcChat.bottom - LIMIT_MARGIN};
    return l;
}

// Whether a drag may put the band at y (client coordinates): below the data area's top limit and at least
// 70 pixels above the chat panel's bottom.
inline bool MayDragTo(int y, const Limits& l)
{
    return y >= l.nTop && y <= l.nBottom - MIN_CHAT;
}

// The band at drag start moved vertically by the drag so far.
inline RECT MovedBand(const RECT& rcStart, int nDeltaY)
{
    RECT rc = rcStart;
    rc.top += nDeltaY;
    rc.bottom += nDeltaY;
    return rc;
}
} // namespace SplitterRules
