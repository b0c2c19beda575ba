// Where the chat panel's controls go: the compact arrangement (layout modes 2 and 7) and the normal one.
#pragma once

#include <windows.h>

struct ChatPanelLayout
{
    RECT rcTabChat, rcTabSystem, rcHide; // the top row
    RECT rcPane;                         // both panes, in one place
    RECT rcRecipients, rcColor, rcClap, rcInput, rcSend;
};

enum
{
    CHAT_TAB_WIDTH = 45,
    CHAT_TAB_HEIGHT = 22,
    CHAT_SMALL_BUTTON = 22, // the colour and applause buttons are square
    CHAT_INPUT_HEIGHT = 16,
    CHAT_LIST_WIDTH = 80,
    CHAT_LIST_DROP_HEIGHT = 200, // the recipient list's height with its list dropped
    CHAT_NORMAL_BOTTOM = 55,     // the normal arrangement's bottom area, under the panes
    CHAT_COMPACT_BOTTOM = 26,    // the compact arrangement's bottom row, under the panes
};

// True in the layout modes that give the chat area little room: five windows (2) and training (7).
bool IsCompactChatLayout(int nLayoutMode);

// The controls of a panel cx by cy; the send and hide buttons keep the size given (their skin bitmap's).
ChatPanelLayout LayOutChatPanel(int cx, int cy, bool bCompact, SIZE sizeSend, SIZE sizeHide);
