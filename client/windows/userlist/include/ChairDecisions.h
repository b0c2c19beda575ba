// What the user list's clicks and chair commands do, decided without windows: the left click, each command
// with the room's limits, and the contents and states of the context menus.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <vector>

#include "Moothub.h"
#include "UserNode.h"

// Command ids of the user-list menus.
enum
{
    ID_CHAIR_AWARD_SPEEK = 32771,
    ID_CHAIR_BC_VIDEO = 32772,
    ID_CHAIR_AWARD_LEADING = 32773,
    ID_CHAIR_RECEIVE_VIDEO = 32774,
    ID_CHAIR_KICK_USER = 32775,
    ID_CHAIR_AWARD_AUDIO_VIDEO = 32801,
    ID_CHAIR_REMOTE_SET = 32828,
    ID_MENU_RV1 = 32833, // 32833..32840: receive camera 1..8
    ID_CHAIR_AWARD_SCREEN = 32868,
    ID_CHAIR_REQUEST_CONTROL = 32869,
    ID_CHAIR_TRANSFER_FIRST = 32923, // 32923..32932: transfer the user to room row 0..9
    ID_CHAIR_TRANSFER_LAST = 32932,
    ID_CHAIR_BC_VIDEO1 = 33100, // 33100..33107: broadcast camera 1..8
};

// The room's limits as the commands read them from the room options (all 0 without options).
struct ChairLimits
{
    int nMaxBroadcast;
    int nMaxRecv;
    int nMaxSpeakers;
    uint8_t bPermissions; // byte 17: bits 0 and 3 gate screen and remote control
};
ChairLimits LimitsFromOptions(const ConfOptions* pOptions);
// Bits 0 and 3 of the permission byte.
bool ScreenControlPermitted(uint8_t bPermissions);

// Switching on is refused once the count has reached the maximum (a maximum of 0 refuses every switch-on).
inline bool LimitReached(int nCount, int nMax)
{
    return nCount >= nMax;
}

// One thing a click or a command does.
enum ChairCallKind
{
    CALL_RECV_VIDEO,       // IConfCommand::RecvVideo(wID = media id, nValue = on)
    CALL_BROADCAST_VIDEO,  // IConfCommand::BroadcastVideo(wID = media id, nValue = on)
    CALL_AWARD_SPEEK,      // IConfCommand::AwardSpeek(wID, nValue = 2 or 0)
    CALL_AWARD_LEADING,    // IConfCommand::AwardLeading(wID, nValue = 1 or 0)
    CALL_CONFIRM_KICK,     // ask, then IConfCommand::KickUser(wID, 5, reason)
    CALL_LIMIT_MESSAGE,    // the limit message: nValue the limit, nLimit which one (LIMIT_*)
    CALL_DEVICE_SETTINGS,  // the device dialog for user wID, camera 0
    CALL_SCREEN_CONTROL,   // grant (nValue 1) or withdraw (0) screen control of wID
    CALL_REMOTE_CONTROL,   // request remote control of wID (nValue 1) or end it (0)
    CALL_TRANSFER,         // transfer wID to room row nValue
    CALL_CAMERA_MENU,      // show the camera menu of wID
};
enum
{
    LIMIT_RECEIVE,
    LIMIT_BROADCAST,
    LIMIT_SPEAKERS,
};

struct ChairCall
{
    ChairCallKind nKind;
    uint16_t wID;
    int nValue;
    int nLimit;
    bool operator==(const ChairCall& o) const
    {
        return nKind == o.nKind && wID == o.wID && nValue == o.nValue && nLimit == o.nLimit;
    }
};

// What the tree knows when a click or a command is decided.
struct ChairContext
{
    const UserNode* pNode;     // first node of the selected user, or null
    uint16_t wSelected;        // the selected user id (0: none)
    uint16_t wOwnUserID;
    bool bHasSink;             // a command interface is set
    bool bOperator;            // the own user may act on others (left click)
    int nReceived;             // received videos (other users' channels)
    int nBroadcast;            // broadcast videos (everybody's channels)
    int nSpeakers;             // users whose speak state is non-zero
    ChairLimits limits;
    bool bInScreenSet;         // screen control was granted to the selected user
    bool bRemoteControlActive;
};

// The left click on a user item.
std::vector<ChairCall> DecideLeftClick(const ChairContext& ctx);

// A menu command on the selected user.
std::vector<ChairCall> DecideCommand(UINT nID, const ChairContext& ctx);

// --- Menus ---------------------------------------------------------------------------------------------

struct MenuItemModel
{
    UINT nID;            // command id; 0 for a separator or the sub-menu
    const char* pszKey;  // language key of the caption (null for a separator)
    bool bSeparator;
    bool bSubMenu;       // the broadcast sub-menu (its items are MenuModel::subItems)
    bool bChecked;
    bool bGrayed;
};

enum MenuKind
{
    MENU_NONE,
    MENU_CAMERA,
    MENU_SINGLE_CHAIR,
    MENU_MULTI_CHAIR,
};

struct MenuModel
{
    MenuKind nKind;
    std::vector<MenuItemModel> items;
    std::vector<MenuItemModel> subItems;
    const MenuItemModel* Find(UINT nID) const;
};

struct MenuContext
{
    const UserNode* pNode;    // first node of the selected user, or null
    const UserNode* pOwnNode; // the own node, or null (an attendee without presenter role)
    uint16_t wSelected;
    uint16_t wOwnUserID;
    int nVideoCountSetting;   // configuration nvideocount: 8 gives eight camera items, anything else four
    int nScreenBroadcastState;
    bool bInScreenSet;
    bool bRemoteControlActive;
    uint8_t bPermissions;
};

// The menu of the selected user's cameras (left click on a user of several cameras, or the own entry of an
// attendee).
MenuModel BuildCameraMenu(const MenuContext& ctx);
// The context menu of a right click, with its checks, greyed items and removed items; MENU_NONE when none.
MenuModel BuildContextMenu(const MenuContext& ctx);
