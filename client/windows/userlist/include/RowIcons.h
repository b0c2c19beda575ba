// Which skin bitmaps a user row of the user-list tree shows, chosen from the user's state alone.
#pragma once

#include <windows.h>

#include "Moothub.h"
#include "UserNode.h"

// Skin bitmap numbers of the tree; each receiving variant is the normal one + 1.
enum
{
    IDB_TREE_ROW = 343,
    IDB_TREE_CHAIR = 327,
    IDB_TREE_USER = 317,
    IDB_TREE_OTHER_TYPE = 329,
    IDB_TREE_LEAD_WAIT = 333,
    IDB_TREE_LEAD = 331,
    IDB_TREE_SPEAK = 335,
    IDB_TREE_SPEAK_APPLY = 337,
    IDB_TREE_SPEAK_PRIVATE = 339,
    IDB_TREE_BROADCAST_ONE = 321,
    IDB_TREE_BROADCAST_MANY = 325,
    IDB_TREE_VIDEO_ONE = 319,
    IDB_TREE_VIDEO_MANY = 323,
};

// Left edges of the state icons in client coordinates (not shifted by the depth).
enum
{
    TREE_LEAD_ICON_X = 105,
    TREE_SPEECH_ICON_X = 130,
    TREE_VIDEO_ICON_X = 155,
};

// The bitmaps of one user row; 0 where the row shows nothing.
struct RowIcons
{
    UINT nBackground;
    UINT nType;
    UINT nLead;
    UINT nSpeech;
    UINT nVideo;
};

// pUserSpeak and pOwnSpeak are the session's private-speak blocks of the drawn and the own user (either may
// be null: then no speech icon). Receiving any camera of the user switches every bitmap to its variant.
RowIcons ChooseRowIcons(const UserNode& node, const PrivateSpeakBlock* pUserSpeak,
                        const PrivateSpeakBlock* pOwnSpeak);
