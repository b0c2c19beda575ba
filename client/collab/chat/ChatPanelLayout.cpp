// LayOutChatPanel: the chat panel's two arrangements as rectangles.
#include "ChatPanelLayout.h"

namespace
{
RECT Rect(int x, int y, int w, int h)
{
    RECT rc = {x, y, x + (w > 0 ? w : 0), y + (h > 0 ? h : 0)};
    return rc;
}
} // namespace

bool IsCompactChatLayout(int nLayoutMode)
{
    return nLayoutMode == 2 || nLayoutMode == 7;
}

ChatPanelLayout LayOutChatPanel(int cx, int cy, bool bCompact, SIZE sizeSend, SIZE sizeHide)
{
    ChatPanelLayout l;
    const int m = bCompact ? 2 : 4;
    l.rcTabChat = Rect(m, m, CHAT_TAB_WIDTH, CHAT_TAB_HEIGHT);
    l.rcTabSystem = Rect(m + CHAT_TAB_WIDTH, m, CHAT_TAB_WIDTH, CHAT_TAB_HEIGHT);
    l.rcHide = Rect(cx - m - sizeHide.cx, m, sizeHide.cx, sizeHide.cy);
    // The panes start under the line below the tabs (y 25 compact, 27 normal).
    const int nPaneTop = bCompact ? 27 : 29;
    const int b = CHAT_SMALL_BUTTON;
    if (bCompact)
    {
        // One bottom row: list, colour, input line, applause, send.
        l.rcPane = Rect(m, nPaneTop, cx - 2 * m, cy - nPaneTop - CHAT_COMPACT_BOTTOM - 2);
        const int y = cy - CHAT_COMPACT_BOTTOM + 2;
        l.rcRecipients = Rect(m, y, CHAT_LIST_WIDTH, CHAT_LIST_DROP_HEIGHT);
        l.rcColor = Rect(m + CHAT_LIST_WIDTH + 2, y, b, b);
        l.rcSend = Rect(cx - m - sizeSend.cx, y, sizeSend.cx, sizeSend.cy);
        l.rcClap = Rect(l.rcSend.left - 2 - b, y, b, b);
        const int nInputLeft = l.rcColor.right + 2;
        l.rcInput = Rect(nInputLeft, y + (b - CHAT_INPUT_HEIGHT) / 2, l.rcClap.left - 2 - nInputLeft, CHAT_INPUT_HEIGHT);
    }
    else
    {
        // Two bottom rows: list, colour and applause; under them the input line and send.
        l.rcPane = Rect(m, nPaneTop, cx - 2 * m, cy - nPaneTop - CHAT_NORMAL_BOTTOM - 2);
        const int y1 = cy - CHAT_NORMAL_BOTTOM + 4;
        l.rcRecipients = Rect(m, y1, CHAT_LIST_WIDTH, CHAT_LIST_DROP_HEIGHT);
        l.rcColor = Rect(m + CHAT_LIST_WIDTH + 4, y1, b, b);
        l.rcClap = Rect(l.rcColor.right + 2, y1, b, b);
        const int y2 = cy - m - sizeSend.cy;
        l.rcSend = Rect(cx - m - sizeSend.cx, y2, sizeSend.cx, sizeSend.cy);
        l.rcInput = Rect(m, y2 + (sizeSend.cy - CHAT_INPUT_HEIGHT) / 2, l.rcSend.left - 4 - m, CHAT_INPUT_HEIGHT);
    }
    return l;
}
