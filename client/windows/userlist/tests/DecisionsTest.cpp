// The user list's decisions without windows: left click, commands with the room's limits, menus, row icons,
// group labels and the keyed record copies.
#include <gtest/gtest.h>

#include <string.h>

#include "ChairDecisions.h"
#include "ChairMenu.h"
#include "GroupLabel.h"
#include "RowIcons.h"
#include "UserListFakes.h"
#include "UserNode.h"

namespace
{
// User ids are multiples of 8, so id + channel names a user's camera, e.g. OTHER + 2 = 18 for
// camera 3.
const uint16_t OWN = 8;
const uint16_t OTHER = 16;

// An attendee with audio. By default it has one camera at bit 0 that is not received; each case
// overrides the masks and the count.
UserNode Node(uint16_t wID, uint8_t bVideoMask = 1, uint8_t bRecv = 0, uint8_t bCount = 1)
{
    UserNode n = {};
    n.wUserID = wID;
    n.bUserType = 1;
    n.bVideoMask = bVideoMask;
    n.bRecvMask = bRecv;
    n.bVideoCount = bCount;
    n.bAudio = 1;
    return n;
}

// Everything is permitted (sink, operator, limits of 4), so each case changes only what it tests.
ChairContext Context(const UserNode* pNode, uint16_t wSelected)
{
    ChairContext ctx = {};
    ctx.pNode = pNode;
    ctx.wSelected = wSelected;
    ctx.wOwnUserID = OWN;
    ctx.bHasSink = true;
    ctx.bOperator = true;
    ctx.limits.nMaxBroadcast = 4;
    ctx.limits.nMaxRecv = 4;
    ctx.limits.nMaxSpeakers = 4;
    return ctx;
}

// The expected call. nLimit stays 0 except for limit messages, where it names which limit
// (LIMIT_RECEIVE and the like) and v carries that limit's maximum.
ChairCall C(ChairCallKind k, uint16_t w, int v, int nLimit = 0)
{
    return ChairCall{k, w, v, nLimit};
}

std::vector<ChairCall> None()
{
    return std::vector<ChairCall>();
}
} // namespace

// --- Left click --------------------------------------------------------------------------------------------

TEST(LeftClick, DecisionTable)
{
    // One row of the left-click table: who is clicked, the operator and sink flags, the user's
    // cameras, and the receive count against its maximum.
    struct Case
    {
        const char* what;
        uint16_t wSelected;
        bool bOperator;
        bool bSink;
        uint8_t bVideo, bRecv, bCount;
        int nReceived, nMaxRecv;
        std::vector<ChairCall> expected;
    };
    // Only an operator receives others' cameras, but the own camera passes for anyone and past any
    // limit. Switching off passes even at the limit, while switching on at the limit or with
    // maximum 0 does nothing and shows no message. A count of 2 or more opens the camera menu,
    // even at the limit. A mask without bit 0 gives nothing.
    const Case cases[] = {
        {"attendee on another user", OTHER, false, true, 1, 0, 1, 0, 4, None()},
        {"operator starts receiving", OTHER, true, true, 1, 0, 1, 0, 4, {C(CALL_RECV_VIDEO, OTHER, 1)}},
        {"operator stops receiving at the limit", OTHER, true, true, 1, 1, 1, 4, 4, {C(CALL_RECV_VIDEO, OTHER, 0)}},
        {"at the receive limit: nothing, no message", OTHER, true, true, 1, 0, 1, 4, 4, None()},
        {"maximum 0 refuses", OTHER, true, true, 1, 0, 1, 0, 0, None()},
        {"own camera is never limited", OWN, false, true, 1, 0, 1, 9, 0, {C(CALL_RECV_VIDEO, OWN, 1)}},
        {"camera count 0 still toggles channel 0", OTHER, true, true, 1, 0, 0, 0, 4, {C(CALL_RECV_VIDEO, OTHER, 1)}},
        {"several cameras open the camera menu", OTHER, true, true, 3, 0, 2, 4, 4, {C(CALL_CAMERA_MENU, OTHER, 0)}},
        {"no camera 0", OTHER, true, true, 2, 0, 1, 0, 4, None()},
        {"no command interface", OTHER, true, false, 1, 0, 1, 0, 4, None()},
        {"no selected user", 0, true, true, 1, 0, 1, 0, 4, None()},
    };
    for (const Case& c : cases)
    {
        // The node always belongs to the selected user, so each row tests a click on that user's
        // own row.
        UserNode n = Node(c.wSelected, c.bVideo, c.bRecv, c.bCount);
        ChairContext ctx = Context(&n, c.wSelected);
        ctx.bOperator = c.bOperator;
        ctx.bHasSink = c.bSink;
        ctx.nReceived = c.nReceived;
        ctx.limits.nMaxRecv = c.nMaxRecv;
        EXPECT_EQ(c.expected, DecideLeftClick(ctx)) << c.what;
    }
}

// Without a node there is nothing to read the cameras from, so even an operator's click decides
// nothing.
TEST(LeftClick, NoNodeDoesNothing)
{
    ChairContext ctx = Context(NULL, OTHER);
    EXPECT_TRUE(DecideLeftClick(ctx).empty());
}

// --- Commands and limits ---------------------------------------------------------------------------------

TEST(ChairCommand, TableWithLimits)
{
    // nMax sets all three maxima at once; each row's counts decide which of them matters.
    struct Case
    {
        const char* what;
        UINT nID;
        uint16_t wSelected;
        uint8_t bVideo, bRecv, bBroadcast, bSpeak, bAudio, bLead;
        int nReceived, nBroadcast, nSpeakers;
        int nMax; // every maximum of the case
        std::vector<ChairCall> expected;
    };
    // At a limit, a start gives a limit message and a stop always passes. Broadcasting the own
    // camera is limited, unlike receiving it. Audio-and-video grants speech only where it is
    // missing and broadcasts channel 0 only where that is not broadcast. When both are refused,
    // the two messages come in the order broadcast, then speakers.
    const Case cases[] = {
        {"receive: at the limit the message", ID_CHAIR_RECEIVE_VIDEO, OTHER, 1, 0, 0, 0, 1, 0, 2, 0, 0, 2,
         {C(CALL_LIMIT_MESSAGE, 0, 2, LIMIT_RECEIVE)}},
        {"receive: below the limit", ID_CHAIR_RECEIVE_VIDEO, OTHER, 1, 0, 0, 0, 1, 0, 1, 0, 0, 2,
         {C(CALL_RECV_VIDEO, OTHER, 1)}},
        {"receive: switching off always passes", ID_CHAIR_RECEIVE_VIDEO, OTHER, 1, 1, 0, 0, 1, 0, 9, 0, 0, 0,
         {C(CALL_RECV_VIDEO, OTHER, 0)}},
        {"receive: own camera not limited", ID_CHAIR_RECEIVE_VIDEO, OWN, 1, 0, 0, 0, 1, 0, 9, 0, 0, 0,
         {C(CALL_RECV_VIDEO, OWN, 1)}},
        {"receive: no camera", ID_CHAIR_RECEIVE_VIDEO, OTHER, 0, 0, 0, 0, 1, 0, 0, 0, 0, 4, None()},
        {"broadcast: own camera is limited", ID_CHAIR_BC_VIDEO, OWN, 1, 0, 0, 0, 1, 0, 0, 1, 0, 1,
         {C(CALL_LIMIT_MESSAGE, 0, 1, LIMIT_BROADCAST)}},
        {"broadcast: maximum 0 refuses", ID_CHAIR_BC_VIDEO, OTHER, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
         {C(CALL_LIMIT_MESSAGE, 0, 0, LIMIT_BROADCAST)}},
        {"broadcast: stop at the limit", ID_CHAIR_BC_VIDEO, OTHER, 1, 0, 1, 0, 1, 0, 0, 5, 0, 1,
         {C(CALL_BROADCAST_VIDEO, OTHER, 0)}},
        {"camera 3 receive at the limit", ID_MENU_RV1 + 2, OTHER, 0x05, 0, 0, 0, 1, 0, 4, 0, 0, 4,
         {C(CALL_LIMIT_MESSAGE, 0, 4, LIMIT_RECEIVE)}},
        {"camera 3 receive", ID_MENU_RV1 + 2, OTHER, 0x05, 0x01, 0, 0, 1, 0, 1, 0, 0, 4,
         {C(CALL_RECV_VIDEO, OTHER + 2, 1)}},
        {"camera 2 missing", ID_MENU_RV1 + 1, OTHER, 0x05, 0, 0, 0, 1, 0, 0, 0, 0, 4, None()},
        {"broadcast camera 2 stop", ID_CHAIR_BC_VIDEO1 + 1, OTHER, 0x03, 0, 0x02, 0, 1, 0, 0, 9, 0, 0,
         {C(CALL_BROADCAST_VIDEO, OTHER + 1, 0)}},
        {"broadcast camera 2 start", ID_CHAIR_BC_VIDEO1 + 1, OTHER, 0x03, 0, 0x01, 0, 1, 0, 0, 1, 0, 4,
         {C(CALL_BROADCAST_VIDEO, OTHER + 1, 1)}},
        {"speech: grant at the limit", ID_CHAIR_AWARD_SPEEK, OTHER, 1, 0, 0, 0, 1, 0, 0, 0, 3, 3,
         {C(CALL_LIMIT_MESSAGE, 0, 3, LIMIT_SPEAKERS)}},
        {"speech: an applicant is granted", ID_CHAIR_AWARD_SPEEK, OTHER, 1, 0, 0, 1, 1, 0, 0, 0, 1, 3,
         {C(CALL_AWARD_SPEEK, OTHER, 2)}},
        {"speech: withdraw at the limit", ID_CHAIR_AWARD_SPEEK, OTHER, 1, 0, 0, 2, 1, 0, 0, 0, 9, 0,
         {C(CALL_AWARD_SPEEK, OTHER, 0)}},
        {"speech: no audio", ID_CHAIR_AWARD_SPEEK, OTHER, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3, None()},
        {"audio and video: a speaker only gets the video", ID_CHAIR_AWARD_AUDIO_VIDEO, OTHER, 1, 0, 0, 2, 1, 0, 0,
         0, 1, 3, {C(CALL_BROADCAST_VIDEO, OTHER, 1)}},
        {"audio and video: channel 0 broadcast alone gets speech", ID_CHAIR_AWARD_AUDIO_VIDEO, OTHER, 1, 0, 1, 0,
         1, 0, 0, 1, 0, 3, {C(CALL_AWARD_SPEEK, OTHER, 2)}},
        {"audio and video: channel 1 broadcast, channel 0 added", ID_CHAIR_AWARD_AUDIO_VIDEO, OTHER, 3, 0, 2, 0,
         1, 0, 0, 1, 0, 3, {C(CALL_BROADCAST_VIDEO, OTHER, 1), C(CALL_AWARD_SPEEK, OTHER, 2)}},
        {"audio and video: both limits", ID_CHAIR_AWARD_AUDIO_VIDEO, OTHER, 1, 0, 0, 0, 1, 0, 0, 2, 2, 2,
         {C(CALL_LIMIT_MESSAGE, 0, 2, LIMIT_BROADCAST), C(CALL_LIMIT_MESSAGE, 0, 2, LIMIT_SPEAKERS)}},
        {"presenter granted", ID_CHAIR_AWARD_LEADING, OTHER, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0,
         {C(CALL_AWARD_LEADING, OTHER, 1)}},
        {"presenter withdrawn", ID_CHAIR_AWARD_LEADING, OTHER, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0,
         {C(CALL_AWARD_LEADING, OTHER, 0)}},
        {"kick asks first", ID_CHAIR_KICK_USER, OTHER, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
         {C(CALL_CONFIRM_KICK, OTHER, 0)}},
        {"device settings", ID_CHAIR_REMOTE_SET, OTHER, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
         {C(CALL_DEVICE_SETTINGS, OTHER, 0)}},
        {"transfer to row 2", ID_CHAIR_TRANSFER_FIRST + 2, OTHER, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
         {C(CALL_TRANSFER, OTHER, 2)}},
        {"remote control request", ID_CHAIR_REQUEST_CONTROL, OTHER, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0,
         {C(CALL_REMOTE_CONTROL, OTHER, 1)}},
    };
    // The camera count stays 1 in every row. Menu ids such as ID_MENU_RV1 + 2 choose the channel
    // directly, and the result is the media id OTHER + 2.
    for (const Case& c : cases)
    {
        UserNode n = Node(c.wSelected, c.bVideo, c.bRecv, 1);
        n.bBroadcastMask = c.bBroadcast;
        n.bSpeakState = c.bSpeak;
        n.bAudio = c.bAudio;
        n.bLeadState = c.bLead;
        ChairContext ctx = Context(&n, c.wSelected);
        ctx.nReceived = c.nReceived;
        ctx.nBroadcast = c.nBroadcast;
        ctx.nSpeakers = c.nSpeakers;
        ctx.limits.nMaxBroadcast = ctx.limits.nMaxRecv = ctx.limits.nMaxSpeakers = c.nMax;
        EXPECT_EQ(c.expected, DecideCommand(c.nID, ctx)) << c.what;
    }
}

// The kick confirmation and screen control need only the selected id; screen control sends 0 once
// the user is in the screen set. Speech and remote control need the node. Without the sink, every
// listed command, including the kick, decides nothing.
TEST(ChairCommand, WhatNeedsNoNodeAndWhatNeedsTheSink)
{
    ChairContext ctx = Context(NULL, OTHER);
    EXPECT_EQ(std::vector<ChairCall>{C(CALL_CONFIRM_KICK, OTHER, 0)}, DecideCommand(ID_CHAIR_KICK_USER, ctx));
    EXPECT_EQ(std::vector<ChairCall>{C(CALL_SCREEN_CONTROL, OTHER, 1)}, DecideCommand(ID_CHAIR_AWARD_SCREEN, ctx));
    ctx.bInScreenSet = true;
    EXPECT_EQ(std::vector<ChairCall>{C(CALL_SCREEN_CONTROL, OTHER, 0)}, DecideCommand(ID_CHAIR_AWARD_SCREEN, ctx));
    EXPECT_TRUE(DecideCommand(ID_CHAIR_AWARD_SPEEK, ctx).empty());
    EXPECT_TRUE(DecideCommand(ID_CHAIR_REQUEST_CONTROL, ctx).empty());

    UserNode n = Node(OTHER);
    ChairContext noSink = Context(&n, OTHER);
    noSink.bHasSink = false;
    for (UINT nID : {(UINT)ID_CHAIR_KICK_USER, (UINT)ID_CHAIR_AWARD_SPEEK, (UINT)ID_CHAIR_BC_VIDEO,
                     (UINT)ID_CHAIR_RECEIVE_VIDEO, (UINT)ID_CHAIR_AWARD_AUDIO_VIDEO, (UINT)ID_CHAIR_AWARD_LEADING,
                     (UINT)ID_CHAIR_TRANSFER_FIRST})
        EXPECT_TRUE(DecideCommand(nID, noSink).empty()) << nID;
}

TEST(ChairCommand, LimitsComeFromTheRoomOptions)
{
    ConfOptions options = {};
    options.bMaxBroadcast = 3;
    options.bMaxRecv = 7;
    // 300 exceeds a byte, so the speaker maximum is kept wider than the other two. Null options
    // give zero limits, which refuse every limited start.
    options.wMaxSpeakers = 300;
    options.bFlags17 = 0x09;
    ChairLimits limits = LimitsFromOptions(&options);
    EXPECT_EQ(3, limits.nMaxBroadcast);
    EXPECT_EQ(7, limits.nMaxRecv);
    EXPECT_EQ(300, limits.nMaxSpeakers);
    EXPECT_TRUE(ScreenControlPermitted(limits.bPermissions));
    EXPECT_FALSE(ScreenControlPermitted(0x01));
    EXPECT_FALSE(ScreenControlPermitted(0x08));
    ChairLimits none = LimitsFromOptions(NULL);
    EXPECT_EQ(0, none.nMaxRecv);
}

// Only %d is replaced with the number; other % sequences stay literal. A language text therefore
// never makes the formatter read arguments that were not passed, and a text without %d stays
// unchanged.
TEST(ChairCommand, LimitTextIsNeverAFormatString)
{
    EXPECT_STREQ("At most 4 videos.", FormatLimitText("At most %d videos.", 4));
    EXPECT_STREQ("%s %n 0 left", FormatLimitText("%s %n %d left", 0));
    EXPECT_STREQ("no number", FormatLimitText("no number", 3));
}

// --- Menus -------------------------------------------------------------------------------------------------

namespace
{
// Separators become 0 and the submenu entry 1, so a whole menu compares as one id list. This works
// only while no command id is 0 or 1.
std::vector<UINT> Ids(const MenuModel& menu)
{
    std::vector<UINT> ids;
    for (const MenuItemModel& item : menu.items)
        ids.push_back(item.bSeparator ? 0 : item.bSubMenu ? 1 : item.nID);
    return ids;
}

// Permissions 0x09 let both the screen-control and remote-control items appear. The screen
// broadcast state starts at 0 and no remote control is active, so those items depend on each case.
MenuContext MenuCtx(const UserNode* pNode, const UserNode* pOwn, uint16_t wSelected)
{
    MenuContext ctx = {};
    ctx.pNode = pNode;
    ctx.pOwnNode = pOwn;
    ctx.wSelected = wSelected;
    ctx.wOwnUserID = OWN;
    ctx.bPermissions = 0x09;
    return ctx;
}
} // namespace

// The single-camera chair menu in its fixed order, with separators at 0. The kick is active for a
// chair acting on someone else.
TEST(ChairMenuModel, SingleCameraMenuOfAChair)
{
    UserNode own = Node(OWN);
    own.bUserType = 0;
    UserNode n = Node(OTHER);
    MenuModel menu = BuildContextMenu(MenuCtx(&n, &own, OTHER));
    EXPECT_EQ(MENU_SINGLE_CHAIR, menu.nKind);
    const std::vector<UINT> expected = {ID_CHAIR_REMOTE_SET, 0, ID_CHAIR_AWARD_SPEEK, ID_CHAIR_AWARD_LEADING,
                                        ID_CHAIR_REQUEST_CONTROL, 0, ID_CHAIR_RECEIVE_VIDEO, ID_CHAIR_BC_VIDEO,
                                        ID_CHAIR_AWARD_AUDIO_VIDEO, 0, ID_CHAIR_KICK_USER};
    EXPECT_EQ(expected, Ids(menu));
    EXPECT_FALSE(menu.Find(ID_CHAIR_KICK_USER)->bGrayed);
    EXPECT_STREQ("IDS_CHAIR_KICKUSER", menu.Find(ID_CHAIR_KICK_USER)->pszKey);
}

TEST(ChairMenuModel, SingleCameraChecksAndGreys)
{
    UserNode own = Node(OWN);
    own.bUserType = 0;
    struct Case
    {
        uint8_t bRecv, bBroadcast, bVideo, bAudio, bSpeak, bLead;
        bool bRecvChecked, bBcChecked, bVideoGrey, bSpeakChecked, bSpeakGrey, bLeadChecked;
    };
    // A check needs the exact value: receiving or broadcasting is checked only for mask 1, speech
    // and presenter only for state 2 (not 1). No video greys both camera items, and no audio greys
    // speech.
    const Case cases[] = {
        {1, 1, 1, 1, 2, 2, true, true, false, true, false, true},
        {3, 2, 3, 1, 1, 1, false, false, false, false, false, false}, // "exactly 1" only
        {0, 0, 0, 0, 0, 0, false, false, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        UserNode n = Node(OTHER, c.bVideo, c.bRecv, 1);
        n.bBroadcastMask = c.bBroadcast;
        n.bAudio = c.bAudio;
        n.bSpeakState = c.bSpeak;
        n.bLeadState = c.bLead;
        MenuModel menu = BuildContextMenu(MenuCtx(&n, &own, OTHER));
        EXPECT_EQ(c.bRecvChecked, menu.Find(ID_CHAIR_RECEIVE_VIDEO)->bChecked);
        EXPECT_EQ(c.bBcChecked, menu.Find(ID_CHAIR_BC_VIDEO)->bChecked);
        EXPECT_EQ(c.bVideoGrey, menu.Find(ID_CHAIR_RECEIVE_VIDEO)->bGrayed);
        EXPECT_EQ(c.bVideoGrey, menu.Find(ID_CHAIR_BC_VIDEO)->bGrayed);
        EXPECT_EQ(c.bSpeakChecked, menu.Find(ID_CHAIR_AWARD_SPEEK)->bChecked);
        EXPECT_EQ(c.bSpeakGrey, menu.Find(ID_CHAIR_AWARD_SPEEK)->bGrayed);
        EXPECT_EQ(c.bLeadChecked, menu.Find(ID_CHAIR_AWARD_LEADING)->bChecked);
    }
}

TEST(ChairMenuModel, ScreenAndRemoteControlItems)
{
    UserNode n = Node(OTHER);
    UserNode multi = Node(OTHER, 3, 0, 2);
    UserNode presenter = Node(OWN);
    presenter.bLeadState = 2;
    UserNode chair = Node(OWN);
    chair.bUserType = 0;
    UserNode chairPresenter = chair;
    chairPresenter.bLeadState = 2;

    // Screen control: own screen broadcast by the presenter, another user; the single menu needs the bits.
    MenuContext ctx = MenuCtx(&n, &presenter, OTHER);
    ctx.nScreenBroadcastState = 1;
    ctx.bInScreenSet = true;
    ASSERT_NE(nullptr, BuildContextMenu(ctx).Find(ID_CHAIR_AWARD_SCREEN));
    EXPECT_TRUE(BuildContextMenu(ctx).Find(ID_CHAIR_AWARD_SCREEN)->bChecked);
    // With only 0x01 the single-camera menu drops the item, but the multi-camera menu still shows
    // it. Switching the screen broadcast off removes it from both.
    ctx.bPermissions = 0x01;
    EXPECT_EQ(nullptr, BuildContextMenu(ctx).Find(ID_CHAIR_AWARD_SCREEN));
    ctx.pNode = &multi;
    EXPECT_NE(nullptr, BuildContextMenu(ctx).Find(ID_CHAIR_AWARD_SCREEN));
    ctx.nScreenBroadcastState = 0;
    EXPECT_EQ(nullptr, BuildContextMenu(ctx).Find(ID_CHAIR_AWARD_SCREEN));
    // A presenter who is no chair: no remote control item, its separator neither, kick greyed.
    MenuModel presenterMenu = BuildContextMenu(MenuCtx(&n, &presenter, OTHER));
    EXPECT_EQ(nullptr, presenterMenu.Find(ID_CHAIR_REQUEST_CONTROL));
    EXPECT_TRUE(presenterMenu.Find(ID_CHAIR_KICK_USER)->bGrayed);
    const std::vector<UINT> presenterIds = {ID_CHAIR_REMOTE_SET, 0, ID_CHAIR_AWARD_SPEEK, ID_CHAIR_AWARD_LEADING,
                                            ID_CHAIR_RECEIVE_VIDEO, ID_CHAIR_BC_VIDEO, ID_CHAIR_AWARD_AUDIO_VIDEO,
                                            0, ID_CHAIR_KICK_USER};
    EXPECT_EQ(presenterIds, Ids(presenterMenu));

    // Remote control: a chair, nothing under way, another user; the single menu needs the bits.
    MenuContext chairCtx = MenuCtx(&n, &chair, OTHER);
    EXPECT_NE(nullptr, BuildContextMenu(chairCtx).Find(ID_CHAIR_REQUEST_CONTROL));
    chairCtx.bRemoteControlActive = true;
    EXPECT_EQ(nullptr, BuildContextMenu(chairCtx).Find(ID_CHAIR_REQUEST_CONTROL));
    chairCtx.bRemoteControlActive = false;
    chairCtx.bPermissions = 0x08;
    EXPECT_EQ(nullptr, BuildContextMenu(chairCtx).Find(ID_CHAIR_REQUEST_CONTROL));
    chairCtx.pNode = &multi;
    EXPECT_NE(nullptr, BuildContextMenu(chairCtx).Find(ID_CHAIR_REQUEST_CONTROL));

    // On one's own entry: neither item, and the kick greyed even for a chair.
    UserNode self = Node(OWN);
    // Even a chair who presents gets neither item on its own row, and cannot kick itself.
    MenuContext selfCtx = MenuCtx(&self, &chairPresenter, OWN);
    selfCtx.nScreenBroadcastState = 1;
    MenuModel selfMenu = BuildContextMenu(selfCtx);
    EXPECT_EQ(nullptr, selfMenu.Find(ID_CHAIR_AWARD_SCREEN));
    EXPECT_EQ(nullptr, selfMenu.Find(ID_CHAIR_REQUEST_CONTROL));
    EXPECT_TRUE(selfMenu.Find(ID_CHAIR_KICK_USER)->bGrayed);
}

TEST(ChairMenuModel, AttendeesGetOnlyTheirOwnCameras)
{
    // Own cameras are mask 3 with camera 2 received (recv 2). On other users an attendee gets
    // MENU_NONE, as when the own node is null. A single own camera also gives no menu.
    UserNode ownAttendee = Node(OWN, 3, 2, 2);
    UserNode other = Node(OTHER, 3, 0, 2);
    EXPECT_EQ(MENU_NONE, BuildContextMenu(MenuCtx(&other, &ownAttendee, OTHER)).nKind);
    EXPECT_EQ(MENU_NONE, BuildContextMenu(MenuCtx(&other, NULL, OTHER)).nKind) << "no own node: an attendee";
    UserNode single = Node(OWN);
    EXPECT_EQ(MENU_NONE, BuildContextMenu(MenuCtx(&single, &single, OWN)).nKind);

    MenuModel menu = BuildContextMenu(MenuCtx(&ownAttendee, &ownAttendee, OWN));
    ASSERT_EQ(MENU_CAMERA, menu.nKind);
    ASSERT_EQ(4u, menu.items.size());
    // Cameras 1 and 2 exist (video mask 3), camera 2 is received; 3 and 4 are beyond the count.
    EXPECT_FALSE(menu.items[0].bGrayed);
    EXPECT_FALSE(menu.items[0].bChecked);
    EXPECT_TRUE(menu.items[1].bChecked);
    EXPECT_TRUE(menu.items[2].bGrayed);
    EXPECT_TRUE(menu.items[3].bGrayed);
    EXPECT_EQ((UINT)ID_MENU_RV1 + 3, menu.items[3].nID);

    // Only a video-count setting of 8 widens the camera menu to eight entries; 6 keeps the default
    // four.
    MenuContext eight = MenuCtx(&ownAttendee, &ownAttendee, OWN);
    eight.nVideoCountSetting = 8;
    EXPECT_EQ(8u, BuildContextMenu(eight).items.size());
    eight.nVideoCountSetting = 6;
    EXPECT_EQ(4u, BuildContextMenu(eight).items.size());
}

TEST(ChairMenuModel, MultiCameraMenuWithBroadcastSubMenu)
{
    UserNode own = Node(OWN);
    own.bUserType = 0;
    // Mask 0x05 gives cameras 1 and 3, so entries 2 and 4–8 are greyed. Recv 0x04 checks receive
    // entry 2, and broadcast 0x01 checks submenu entry 0. Audio 0 does not grey speech here,
    // unlike the single-camera menu.
    UserNode n = Node(OTHER, 0x05, 0x04, 3); // cameras 1 and 3 of 3; camera 3 received
    n.bBroadcastMask = 0x01;
    n.bAudio = 0;
    MenuContext ctx = MenuCtx(&n, &own, OTHER);
    ctx.nVideoCountSetting = 8;
    MenuModel menu = BuildContextMenu(ctx);
    ASSERT_EQ(MENU_MULTI_CHAIR, menu.nKind);
    EXPECT_FALSE(menu.Find(ID_CHAIR_AWARD_SPEEK)->bGrayed) << "no audio test in the multi-camera menu";
    EXPECT_EQ(nullptr, menu.Find(ID_CHAIR_RECEIVE_VIDEO));
    ASSERT_EQ(8u, menu.subItems.size());
    const bool abRecvGrey[8] = {false, true, false, true, true, true, true, true};
    for (int c = 0; c < 8; c++)
    {
        const MenuItemModel* pRecv = menu.Find(ID_MENU_RV1 + c);
        ASSERT_NE(nullptr, pRecv);
        EXPECT_EQ(abRecvGrey[c], pRecv->bGrayed) << c;
        EXPECT_EQ(c == 2, pRecv->bChecked) << c;
        EXPECT_EQ(abRecvGrey[c], menu.subItems[c].bGrayed) << c;
        EXPECT_EQ(c == 0, menu.subItems[c].bChecked) << c;
        EXPECT_EQ((UINT)ID_CHAIR_BC_VIDEO1 + c, menu.subItems[c].nID);
    }
    int nSubMenus = 0;
    for (const MenuItemModel& item : menu.items)
        nSubMenus += item.bSubMenu ? 1 : 0;
    EXPECT_EQ(1, nSubMenus);
    EXPECT_EQ((UINT)ID_CHAIR_KICK_USER, menu.items.back().nID);
}

// --- Row icons ------------------------------------------------------------------------------------------------

TEST(RowIconChoice, Table)
{
    // One row of the icon table: the user's states, the private-speak groups of the drawn and the
    // own user, and whether those blocks exist at all.
    struct Case
    {
        const char* what;
        uint8_t bType, bLead, bSpeak, bAudio, bBroadcast, bVideo, bCount, bRecv;
        int32_t nUserGroup, nOwnGroup;
        bool bBlocks;
        RowIcons expected;
    };
    // The base bitmaps are 343 background, 317 attendee, 327 chair and 329 other types. Any
    // received camera adds 1 to every bitmap, e.g. 343 → 344, 321 → 322. Speech icons need audio
    // and both blocks: in public (group 0) 337 applying or 335 speaking, in the same private group
    // only speaking (339). A broadcast takes the video slot before the camera icons, and two or
    // more cameras pick the "many" variant.
    const Case cases[] = {
        {"plain listener row", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, {343, 317, 0, 0, 0}},
        {"chair", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, {343, 327, 0, 0, 0}},
        {"other user type", 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, true, {343, 329, 0, 0, 0}},
        {"receiving switches every bitmap", 0, 2, 2, 1, 1, 1, 1, 1, 0, 0, true, {344, 328, 332, 336, 322}},
        {"waiting for the presenter role", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, true, {343, 317, 333, 0, 0}},
        {"applying in public", 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, true, {343, 317, 0, 337, 0}},
        {"speaking in public", 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, true, {343, 317, 0, 335, 0}},
        {"speaking in the same private group", 1, 0, 2, 1, 0, 0, 0, 0, 5, 5, true, {343, 317, 0, 339, 0}},
        {"applying in a private group: nothing", 1, 0, 1, 1, 0, 0, 0, 0, 5, 5, true, {343, 317, 0, 0, 0}},
        {"another private group: nothing", 1, 0, 2, 1, 0, 0, 0, 0, 5, 0, true, {343, 317, 0, 0, 0}},
        {"no audio: nothing", 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, true, {343, 317, 0, 0, 0}},
        {"no private-speak blocks: nothing", 1, 0, 2, 1, 0, 0, 0, 0, 0, 0, false, {343, 317, 0, 0, 0}},
        {"broadcast, one camera", 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, true, {343, 317, 0, 0, 321}},
        {"broadcast, two cameras", 1, 0, 0, 0, 2, 3, 2, 0, 0, 0, true, {343, 317, 0, 0, 325}},
        {"camera, one", 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, true, {343, 317, 0, 0, 319}},
        {"cameras, several, receiving", 1, 0, 0, 0, 0, 3, 2, 2, 0, 0, true, {344, 318, 0, 0, 324}},
    };
    for (const Case& c : cases)
    {
        UserNode n = {};
        n.bUserType = c.bType;
        n.bLeadState = c.bLead;
        n.bSpeakState = c.bSpeak;
        n.bAudio = c.bAudio;
        n.bBroadcastMask = c.bBroadcast;
        n.bVideoMask = c.bVideo;
        n.bVideoCount = c.bCount;
        n.bRecvMask = c.bRecv;
        // Only the leading group id of each block matters here; the other fields stay 0.
        PrivateSpeakBlock user = {c.nUserGroup, 0, 0}, own = {c.nOwnGroup, 0, 0};
        RowIcons got = ChooseRowIcons(n, c.bBlocks ? &user : NULL, c.bBlocks ? &own : NULL);
        EXPECT_EQ(c.expected.nBackground, got.nBackground) << c.what;
        EXPECT_EQ(c.expected.nType, got.nType) << c.what;
        EXPECT_EQ(c.expected.nLead, got.nLead) << c.what;
        EXPECT_EQ(c.expected.nSpeech, got.nSpeech) << c.what;
        EXPECT_EQ(c.expected.nVideo, got.nVideo) << c.what;
    }
}

// --- Group labels -------------------------------------------------------------------------------------------

TEST(GroupLabels, BaseNameAndCount)
{
    // The base ends at the first "(", so a name that contains one loses the rest, and the space
    // before it stays.
    char sz[64];
    GroupLabelBase("Sales(12)", sz, sizeof(sz));
    EXPECT_STREQ("Sales", sz);
    GroupLabelBase("R&D (east)(3)", sz, sizeof(sz));
    EXPECT_STREQ("R&D ", sz);
    GroupLabelBase("Plain", sz, sizeof(sz));
    EXPECT_STREQ("Plain", sz);
    FormatGroupLabel("Sales", 0, sz, sizeof(sz));
    EXPECT_STREQ("Sales(0)", sz);
    FormatGroupLabel("Sales", 123, sz, sizeof(sz));
    EXPECT_STREQ("Sales(123)", sz);
}

TEST(GroupLabels, LongNamesAreCutToKeepTheCount)
{
    char sz[64];
    // The field is pre-filled with 'Z' so that a label missing its terminator would fail strlen.
    // 63 usable bytes minus the 4 of "(12)" leave 59 letters.
    memset(sz, 'Z', sizeof(sz));
    std::string strLong(63, 'a');
    FormatGroupLabel(strLong.c_str(), 12, sz, sizeof(sz));
    EXPECT_EQ(63u, strlen(sz));
    EXPECT_EQ(std::string(59, 'a') + "(12)", sz);

    // 31 Chinese characters (62 bytes): the cut never splits one.
    std::string strChinese;
    // 62 bytes of two-byte characters plus "(5)" exceed the 63 usable bytes. The base is cut to an
    // even byte count, so no character is split.
    for (int i = 0; i < 31; i++)
        strChinese += "\xB2\xBF"; // "部" in code page 936
    FormatGroupLabel(strChinese.c_str(), 5, sz, sizeof(sz));
    std::string strGot = sz;
    ASSERT_GE(strGot.size(), 3u);
    EXPECT_EQ("(5)", strGot.substr(strGot.size() - 3));
    EXPECT_EQ(0u, (strGot.size() - 3) % 2) << "a whole number of double-byte characters";
    EXPECT_LE(strGot.size(), 63u);

    // Six bytes hold five characters: "(99)" leaves room for one letter. CopyTreeText gets 5
    // usable bytes and keeps 4, the two whole two-byte characters that fit.
    char small[6];
    FormatGroupLabel("abcdef", 99, small, sizeof(small));
    EXPECT_STREQ("a(99)", small);
    CopyTreeText(strChinese.c_str(), small, sizeof(small));
    EXPECT_EQ(4u, strlen(small));
}

// --- Records -------------------------------------------------------------------------------------------------

TEST(TreeRecords, KeysAreAddedToCopiesOnly)
{
    // Keying only the copy keeps the library's group 3 unchanged, so every copy gets 3 + 10 = 13,
    // however often the tree is rebuilt. Organisation 0 becomes 10, and parent -1 becomes
    // TOP_GROUP_PARENT_KEY.
    ConfUserInfo lib = MakeUser(24, "Wang", 1, 3);
    ConfUserInfo first = UserRecordForTree(lib);
    ConfUserInfo second = UserRecordForTree(lib);
    EXPECT_EQ(3, lib.nGroupID);
    EXPECT_EQ(13, first.nGroupID);
    EXPECT_EQ(13, second.nGroupID);

    OrgNode org = MakeOrg(0, -1, "Head office");
    OrgNode keyed = OrgRecordForTree(org);
    EXPECT_EQ(10, keyed.nGroupID);
    EXPECT_EQ(TOP_GROUP_PARENT_KEY, keyed.nParentID);
    EXPECT_EQ(0, org.nGroupID);
}

TEST(TreeRecords, NodeFromRecordAndActiveUsers)
{
    // Group 12 is taken as a key already, because UserNodeFromInfo adds nothing. The first
    // user-data byte (9) becomes the node's private-speak group.
    ConfUserInfo info = MakeUser(40, "Li", 1, 12);
    info.bSpeakState = 1;
    info.bVideoMask = 3;
    info.bVideoCount = 2;
    info.bDevice = 7;
    info.abyUserData[0] = 9;
    UserNode n;
    UserNodeFromInfo(info, &n);
    EXPECT_EQ(40, n.wUserID);
    EXPECT_STREQ("Li", n.szName);
    EXPECT_EQ(12, n.nGroupKey);
    EXPECT_EQ(0, n.bRecvMask);
    EXPECT_EQ(7, n.bDevice);
    EXPECT_EQ(9, NodePrivateSpeakGroup(n));
    // Applying for speech, waiting for the presenter role and being a chair each make a user
    // active on their own.
    EXPECT_TRUE(IsActiveUser(n));
    n.bSpeakState = 0;
    EXPECT_FALSE(IsActiveUser(n));
    n.bLeadState = 1;
    EXPECT_TRUE(IsActiveUser(n));
    n.bLeadState = 0;
    n.bUserType = 0;
    EXPECT_TRUE(IsActiveUser(n));
}
