// The records of the user-list tree: one node per appearance of a user, the data of every tree item, and the
// copies of the conference's records that the tree is filled from.
#pragma once

#include <stdint.h>

#include "Moothub.h"

// One appearance of a user in the tree; every appearance has its own copy.
struct UserNode
{
    uint16_t wUserID; // a multiple of 8
    char szName[64];
    uint8_t bUserType; // 0 chair, anything else attendee
    int32_t nGroupKey; // organisation id + 10
    int32_t nOrder;
    uint8_t bLeadState;     // 0 none, 1 waiting for the presenter role, 2 presenter
    uint8_t bSpeakState;    // 0 silent, 1 applying, 2 speaking
    uint8_t bBroadcastMask; // bit n: camera n of this user is broadcast
    uint8_t bRecvMask;      // bit n: this client receives camera n of this user
    uint8_t bAudio;
    uint8_t bVideoMask;
    uint8_t bVideoCount;
    uint8_t bDevice;
    uint8_t abyPrivateSpeak[32]; // starts with the private-speak group id (0 = public conference)
};

enum
{
    TREE_ITEM_USER = 0,
    TREE_ITEM_GROUP = 1,
    REQUEST_GROUP_KEY = 4,    // the fixed group of active users
    TOP_GROUP_PARENT_KEY = 9, // parent key of a top-level organisation (parent id -1 + 10)
    GROUP_KEY_OFFSET = 10,    // organisation ids become keys by adding this
    TREE_NAME_SIZE = 64,
};

// What every tree item owns: the kind and its node (UserNode* or OrgNode*).
struct TreeItemData
{
    uint8_t bKind;
    void* pNode;
};

// Fills a node from a user record whose group id already holds the group key; the received mask starts at 0.
void UserNodeFromInfo(const ConfUserInfo& info, UserNode* pNode);
// What a later record of the user changes in its node: type, speech and presenter states, broadcasts, media
// devices and the private-speak block (not the id, name, group or order).
void UserNodeStateFromInfo(const ConfUserInfo& info, UserNode* pNode);

// Chair, presenter (or waiting for it) or speaker (or applying): shown under the request group as well.
bool IsActiveUser(const UserNode& node);

// The private-speak group id at the start of the node's block.
int32_t NodePrivateSpeakGroup(const UserNode& node);

// The tree's copies of the conference's records: the group id (user) or the id and parent id
// (organisation) turned into keys. The library's own records are never changed, so building the tree
// again from the same records gives the same keys.
ConfUserInfo UserRecordForTree(const ConfUserInfo& libraryRecord);
OrgNode OrgRecordForTree(const OrgNode& libraryRecord);
