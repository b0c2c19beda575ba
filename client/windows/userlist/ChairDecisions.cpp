// The decisions of the user list's clicks, chair commands and context menus.
#include "ChairDecisions.h"

namespace
{
// Fills the fields in declaration order: kind, id, value and then the limit field.
ChairCall Call(ChairCallKind nKind, uint16_t wID, int nValue, int nLimit = 0)
{
    ChairCall call = {nKind, wID, nValue, nLimit};
    return call;
}

// The maximum travels as the value and the kind of limit in the fourth field; the user id is 0
// because the message is not about a user.
ChairCall LimitMessage(int nWhich, int nMax)
{
    return Call(CALL_LIMIT_MESSAGE, 0, nMax, nWhich);
}

// A selection of the own user; receiving is limited only for others, whereas broadcasting is
// limited for everyone.
bool IsOwn(const ChairContext& ctx)
{
    return ctx.wSelected == ctx.wOwnUserID;
}

// Receive camera c of the selected user, or stop receiving it; only other users' cameras are limited.
void ReceiveCamera(const ChairContext& ctx, int c, std::vector<ChairCall>& calls)
{
    const UserNode& n = *ctx.pNode;
    // Callers pass only c from 0 to 7, so the shifted bit fits in the byte mask.
    const uint8_t bit = (uint8_t)(1u << c);
    const bool bHasCamera = (n.bVideoMask & bit) != 0;
    const bool bReceiving = (n.bRecvMask & bit) != 0;
    // The limit is checked only when receiving would start on a camera that exists; stopping a
    // stream or a request without a sink never shows the message.
    if (!IsOwn(ctx) && ctx.bHasSink && bHasCamera && !bReceiving &&
        LimitReached(ctx.nReceived, ctx.limits.nMaxRecv))
    {
        calls.push_back(LimitMessage(LIMIT_RECEIVE, ctx.limits.nMaxRecv));
        return;
    }
    // The media id is the user id plus the camera index (user 16, camera 2 gives 18), and the
    // value is 1 to start or 0 to stop.
    if (ctx.bHasSink && bHasCamera)
        calls.push_back(Call(CALL_RECV_VIDEO, (uint16_t)(n.wUserID + c), bReceiving ? 0 : 1));
}

// Broadcast camera c of the selected user, or stop it; the own cameras are limited too.
void BroadcastCamera(const ChairContext& ctx, int c, std::vector<ChairCall>& calls)
{
    const UserNode& n = *ctx.pNode;
    const uint8_t bit = (uint8_t)(1u << c);
    const bool bHasCamera = (n.bVideoMask & bit) != 0;
    const bool bBroadcast = (n.bBroadcastMask & bit) != 0;
    // Unlike receiving, there is no own-user exception here, so the own cameras also count against
    // the broadcast maximum.
    if (ctx.bHasSink && bHasCamera && !bBroadcast && LimitReached(ctx.nBroadcast, ctx.limits.nMaxBroadcast))
    {
        calls.push_back(LimitMessage(LIMIT_BROADCAST, ctx.limits.nMaxBroadcast));
        return;
    }
    if (ctx.bHasSink && bHasCamera)
        calls.push_back(Call(CALL_BROADCAST_VIDEO, (uint16_t)(n.wUserID + c), bBroadcast ? 0 : 1));
}
} // namespace

// A null options pointer gives zero for every limit and permission.
ChairLimits LimitsFromOptions(const ConfOptions* pOptions)
{
    ChairLimits limits = {};
    if (pOptions != NULL)
    {
        limits.nMaxBroadcast = pOptions->bMaxBroadcast;
        limits.nMaxRecv = pOptions->bMaxRecv;
        limits.nMaxSpeakers = pOptions->wMaxSpeakers;
        // Bits 0x01 and 0x08 of this byte gate screen control; see ScreenControlPermitted.
        limits.bPermissions = pOptions->bFlags17;
    }
    return limits;
}

bool ScreenControlPermitted(uint8_t bPermissions)
{
    // Both bits must be set: 0x0B passes, while 0x08 or 0x01 alone fails.
    return (bPermissions & 0x09) == 0x09;
}

// Returns zero or one call: a camera menu for users with several cameras, or otherwise a toggle of
// receiving camera 0.
std::vector<ChairCall> DecideLeftClick(const ChairContext& ctx)
{
    std::vector<ChairCall> calls;
    if (ctx.wSelected == 0 || ctx.pNode == NULL)
        return calls;
    // Other users' cameras can be clicked only by an operator.
    if (!IsOwn(ctx) && !ctx.bOperator)
        return calls;
    const UserNode& n = *ctx.pNode;
    // With more than one camera, the click opens the camera menu instead of toggling anything.
    if (n.bVideoCount > 1)
    {
        calls.push_back(Call(CALL_CAMERA_MENU, ctx.wSelected, 0));
        return calls;
    }
    // Only camera 0 (bit 1) is considered for a single-camera user.
    const bool bReceiving = (n.bRecvMask & 1) != 0;
    // At the receive limit the click does nothing, without a message.
    if (!IsOwn(ctx) && !bReceiving && LimitReached(ctx.nReceived, ctx.limits.nMaxRecv))
        return calls;
    // The call goes out without a sink check for the limit, but only when a sink exists and camera
    // 0 is present.
    if (ctx.bHasSink && (n.bVideoMask & 1) != 0)
        calls.push_back(Call(CALL_RECV_VIDEO, ctx.wSelected, bReceiving ? 0 : 1));
    return calls;
}

// Turns a menu command into the calls to make, which may be none, one, or two for the combined
// audio-and-video award.
std::vector<ChairCall> DecideCommand(UINT nID, const ChairContext& ctx)
{
    std::vector<ChairCall> calls;
    const UserNode* pNode = ctx.pNode;
    const uint16_t wID = ctx.wSelected;

    // Commands that need no node.
    switch (nID)
    {
    // Kicking only asks for confirmation first; the kick itself is not a call made here.
    case ID_CHAIR_KICK_USER:
        if (ctx.bHasSink && wID != 0)
            calls.push_back(Call(CALL_CONFIRM_KICK, wID, 0));
        return calls;
    case ID_CHAIR_REMOTE_SET:
        if (wID != 0)
            calls.push_back(Call(CALL_DEVICE_SETTINGS, wID, 0));
        return calls;
    // Toggles: 0 removes the user from the screen set and 1 adds them.
    case ID_CHAIR_AWARD_SCREEN:
        if (wID != 0)
            calls.push_back(Call(CALL_SCREEN_CONTROL, wID, ctx.bInScreenSet ? 0 : 1));
        return calls;
    default:
        break;
    }
    // The value is the offset from the first transfer id, so the first entry gives 0.
    if (nID >= ID_CHAIR_TRANSFER_FIRST && nID <= ID_CHAIR_TRANSFER_LAST)
    {
        if (ctx.bHasSink && wID != 0)
            calls.push_back(Call(CALL_TRANSFER, wID, (int)(nID - ID_CHAIR_TRANSFER_FIRST)));
        return calls;
    }

    // Every command below reads the node, so without a node or a selection nothing is done.
    if (pNode == NULL || wID == 0)
        return calls;
    const UserNode& n = *pNode;
    // Acts on the whole user: the limit applies only when nothing is received yet, and any
    // received camera makes this a stop (value 0).
    if (nID == ID_CHAIR_RECEIVE_VIDEO)
    {
        if (!IsOwn(ctx) && ctx.bHasSink && n.bVideoMask != 0 && n.bRecvMask == 0 &&
            LimitReached(ctx.nReceived, ctx.limits.nMaxRecv))
            calls.push_back(LimitMessage(LIMIT_RECEIVE, ctx.limits.nMaxRecv));
        else if (ctx.bHasSink && n.bVideoMask != 0)
            calls.push_back(Call(CALL_RECV_VIDEO, wID, n.bRecvMask == 0 ? 1 : 0));
    }
    else if (nID >= ID_MENU_RV1 && nID < ID_MENU_RV1 + 8)
        ReceiveCamera(ctx, (int)(nID - ID_MENU_RV1), calls);
    else if (nID == ID_CHAIR_BC_VIDEO)
    {
        // As with per-camera broadcasting, the own user is not exempt from the broadcast limit.
        if (ctx.bHasSink && n.bVideoMask != 0 && n.bBroadcastMask == 0 &&
            LimitReached(ctx.nBroadcast, ctx.limits.nMaxBroadcast))
            calls.push_back(LimitMessage(LIMIT_BROADCAST, ctx.limits.nMaxBroadcast));
        else if (ctx.bHasSink && n.bVideoMask != 0)
            calls.push_back(Call(CALL_BROADCAST_VIDEO, wID, n.bBroadcastMask == 0 ? 1 : 0));
    }
    else if (nID >= ID_CHAIR_BC_VIDEO1 && nID < ID_CHAIR_BC_VIDEO1 + 8)
        BroadcastCamera(ctx, (int)(nID - ID_CHAIR_BC_VIDEO1), calls);
    else if (nID == ID_CHAIR_AWARD_SPEEK)
    {
        // Speak state 2 means speaking, so the new state is 0 to take the floor away or 2 to grant
        // it; only granting is limited.
        const int s = n.bSpeakState == 2 ? 0 : 2;
        if (ctx.bHasSink && n.bAudio != 0 && s == 2 && LimitReached(ctx.nSpeakers, ctx.limits.nMaxSpeakers))
            calls.push_back(LimitMessage(LIMIT_SPEAKERS, ctx.limits.nMaxSpeakers));
        else if (ctx.bHasSink && n.bAudio != 0)
            calls.push_back(Call(CALL_AWARD_SPEEK, wID, s));
    }
    else if (nID == ID_CHAIR_AWARD_AUDIO_VIDEO)
    {
        // Only switches on: the video unless channel 0 alone is broadcast already, then the speech.
        if (!ctx.bHasSink)
            return calls;
        // A mask other than exactly 1, even 0x02, still sends a start, and a limit message here
        // does not prevent the speech step below.
        if (n.bBroadcastMask != 1 && n.bVideoMask != 0)
        {
            if (LimitReached(ctx.nBroadcast, ctx.limits.nMaxBroadcast))
                calls.push_back(LimitMessage(LIMIT_BROADCAST, ctx.limits.nMaxBroadcast));
            else
                calls.push_back(Call(CALL_BROADCAST_VIDEO, wID, 1));
        }
        // Speech is granted only when it is not already on and the user has audio, giving up to
        // two calls or messages in total.
        if (n.bSpeakState != 2 && n.bAudio != 0)
        {
            if (LimitReached(ctx.nSpeakers, ctx.limits.nMaxSpeakers))
                calls.push_back(LimitMessage(LIMIT_SPEAKERS, ctx.limits.nMaxSpeakers));
            else
                calls.push_back(Call(CALL_AWARD_SPEEK, wID, 2));
        }
    }
    else if (nID == ID_CHAIR_AWARD_LEADING)
    {
        // Sends 1 to award leading unless the lead state is already 2, in which case it sends 0 to
        // withdraw it.
        if (ctx.bHasSink)
            calls.push_back(Call(CALL_AWARD_LEADING, wID, n.bLeadState != 2 ? 1 : 0));
    }
    else if (nID == ID_CHAIR_REQUEST_CONTROL)
        calls.push_back(Call(CALL_REMOTE_CONTROL, wID, ctx.bRemoteControlActive ? 0 : 1));
    // Unknown commands fall through with an empty list.
    return calls;
}

// --- Menus ---------------------------------------------------------------------------------------------

namespace
{
// Both key tables are indexed by camera, 0 to 7, matching the eight ids that follow ID_MENU_RV1
// and ID_CHAIR_BC_VIDEO1.
const char* const g_apszReceiveKeys[8] = {"IDS_MENU_RV1", "IDS_MENU_RV2", "IDS_MENU_RV3", "IDS_MENU_RV4",
                                          "IDS_MENU_RV5", "IDS_MENU_RV6", "IDS_MENU_RV7", "IDS_MENU_RV8"};
const char* const g_apszBroadcastKeys[8] = {"IDS_CHAIR_BCVIDEO1", "IDS_CHAIR_BCVIDEO2", "IDS_CHAIR_BCVIDEO3",
                                            "IDS_CHAIR_BCVIDEO4", "IDS_CHAIR_BCVIDEO5", "IDS_CHAIR_BCVIDEO6",
                                            "IDS_CHAIR_BCVIDEO7", "IDS_CHAIR_BCVIDEO8"};

MenuItemModel Item(UINT nID, const char* pszKey, bool bChecked = false, bool bGrayed = false)
{
    // The field order is id, key, separator, submenu, checked and greyed.
    MenuItemModel item = {nID, pszKey, false, false, bChecked, bGrayed};
    return item;
}

MenuItemModel Separator()
{
    MenuItemModel item = {0, NULL, true, false, false, false};
    return item;
}

int MenuCameraItems(const MenuContext& ctx)
{
    // The number of camera entries depends on the setting rather than on the user: 8 when the
    // setting is 8 and 4 otherwise.
    return ctx.nVideoCountSetting == 8 ? 8 : 4;
}

// One item per camera: below the user's camera count enabled with a camera and checked when its bit of
// the mask is set; beyond it greyed and unchecked.
void AppendCameraItems(std::vector<MenuItemModel>& items, const MenuContext& ctx, UINT nFirstID,
                       const char* const* ppszKeys, uint8_t bCheckMask)
{
    const UserNode* n = ctx.pNode;
    for (int c = 0; c < MenuCameraItems(ctx); c++)
    {
        const uint8_t bit = (uint8_t)(1u << c);
        // Entries at or beyond the user's camera count, or every entry when there is no node, are
        // greyed and unchecked.
        if (n != NULL && c < n->bVideoCount)
            items.push_back(Item(nFirstID + c, ppszKeys[c], (bCheckMask & bit) != 0, (n->bVideoMask & bit) == 0));
        else
            items.push_back(Item(nFirstID + c, ppszKeys[c], false, true));
    }
}

void AppendKick(MenuModel& menu, const MenuContext& ctx, int nOwnType)
{
    // Greyed when the own user is not type 0 or when the selected user is oneself.
    menu.items.push_back(Item(ID_CHAIR_KICK_USER, "IDS_CHAIR_KICKUSER", false,
                              nOwnType != 0 || ctx.wSelected == ctx.wOwnUserID));
}
} // namespace

// Searches top-level items first, skipping separators and submenu headers that carry id 0, then
// the submenu entries; the pointer is valid only while the vectors are unchanged.
const MenuItemModel* MenuModel::Find(UINT nID) const
{
    for (const MenuItemModel& item : items)
        if (!item.bSeparator && !item.bSubMenu && item.nID == nID)
            return &item;
    for (const MenuItemModel& item : subItems)
        if (item.nID == nID)
            return &item;
    return NULL;
}

MenuModel BuildCameraMenu(const MenuContext& ctx)
{
    MenuModel menu;
    menu.nKind = MENU_CAMERA;
    // Checks follow the receive mask, and without a node all entries end up greyed.
    AppendCameraItems(menu.items, ctx, ID_MENU_RV1, g_apszReceiveKeys, ctx.pNode ? ctx.pNode->bRecvMask : 0);
    return menu;
}

MenuModel BuildContextMenu(const MenuContext& ctx)
{
    MenuModel menu;
    menu.nKind = MENU_NONE;
    // Without an own node, the user is treated as type 1 with lead state 0 and so takes the
    // attendee branch below.
    const int nOwnType = ctx.pOwnNode ? ctx.pOwnNode->bUserType : 1;
    const int nOwnLead = ctx.pOwnNode ? ctx.pOwnNode->bLeadState : 0;
    const UserNode* n = ctx.pNode;
    const bool bSelf = ctx.wSelected == ctx.wOwnUserID;
    if (ctx.wSelected == 0 || n == NULL)
        return menu;

    // A user who is not type 0 and does not lead gets at most the own camera menu and no chair
    // items.
    if (nOwnType != 0 && nOwnLead != 2)
    {
        // An attendee without presenter role: only the own cameras, when there are several.
        if (n->bVideoCount > 1 && bSelf)
            return BuildCameraMenu(ctx);
        return menu;
    }

    const bool bSingle = n->bVideoCount <= 1;
    const bool bOwnChair = ctx.pOwnNode != NULL && ctx.pOwnNode->bUserType == 0;
    const bool bPermitted = ScreenControlPermitted(ctx.bPermissions);
    // The screen item needs screen broadcasting in state 1, own leading, another user, and either
    // several cameras or both permission bits.
    const bool bScreenItem = ctx.nScreenBroadcastState == 1 && nOwnLead == 2 && !bSelf && (!bSingle || bPermitted);
    const bool bControlItem = nOwnType == 0 && !ctx.bRemoteControlActive && !bSelf && (!bSingle || bPermitted);

    menu.nKind = bSingle ? MENU_SINGLE_CHAIR : MENU_MULTI_CHAIR;
    menu.items.push_back(Item(ID_CHAIR_REMOTE_SET, "IDS_CHAIR_REMOTESET"));
    menu.items.push_back(Separator());
    // Checked while the user speaks; greyed only for a single-camera user without audio.
    menu.items.push_back(Item(ID_CHAIR_AWARD_SPEEK, "IDS_CHAIR_AWARDLSPEEK", n->bSpeakState == 2,
                              bSingle && n->bAudio == 0));
    menu.items.push_back(Item(ID_CHAIR_AWARD_LEADING, "IDS_CHAIR_AWARDLEADING", n->bLeadState == 2));
    if (bScreenItem)
        menu.items.push_back(Item(ID_CHAIR_AWARD_SCREEN, "IDS_CHAIR_AWARDSCREEN", ctx.bInScreenSet));
    // The request-control entry and its separator appear only when the own node is type 0.
    if (bOwnChair)
    {
        if (bControlItem)
            menu.items.push_back(Item(ID_CHAIR_REQUEST_CONTROL, "IDS_CHAIR_REQUESTCONTROL"));
        menu.items.push_back(Separator());
    }
    if (bSingle)
    {
        // Whole-user entries are checked only when the mask is exactly camera 0, and greyed when
        // the user has no camera.
        menu.items.push_back(Item(ID_CHAIR_RECEIVE_VIDEO, "IDS_CHAIR_RECEIVEVIDEO", n->bRecvMask == 1,
                                  n->bVideoMask == 0));
        menu.items.push_back(Item(ID_CHAIR_BC_VIDEO, "IDS_CHAIR_BCVIDEO", n->bBroadcastMask == 1,
                                  n->bVideoMask == 0));
    }
    else
    {
        // For several cameras, the receive entries go at the top level and the broadcast entries
        // go into subItems under a submenu header.
        AppendCameraItems(menu.items, ctx, ID_MENU_RV1, g_apszReceiveKeys, n->bRecvMask);
        menu.items.push_back(Separator());
        MenuItemModel sub = {0, "IDS_CHAIR_BCVIDEO", false, true, false, false};
        menu.items.push_back(sub);
        AppendCameraItems(menu.subItems, ctx, ID_CHAIR_BC_VIDEO1, g_apszBroadcastKeys, n->bBroadcastMask);
    }
    menu.items.push_back(Item(ID_CHAIR_AWARD_AUDIO_VIDEO, "IDS_CHAIR_AWARD_AUDIO_VIDEO"));
    menu.items.push_back(Separator());
    // Kick always comes last and is added even when greyed.
    AppendKick(menu, ctx, nOwnType);
    return menu;
}
