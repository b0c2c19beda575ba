// Building user nodes from user records, and the tree's keyed copies of the conference's records.
#include "UserNode.h"

#include <string.h>

void UserNodeFromInfo(const ConfUserInfo& info, UserNode* pNode)
{
    // The whole node is zeroed first, so every field not set below starts at 0.
    memset(pNode, 0, sizeof(*pNode));
    pNode->wUserID = info.wUserID;
    // The full name buffer is copied, then its last byte is forced to 0, so a name that fills the
    // buffer loses its final character.
    memcpy(pNode->szName, info.szUserName, sizeof(pNode->szName));
    pNode->szName[sizeof(pNode->szName) - 1] = 0;
    pNode->nGroupKey = info.nGroupID;
    pNode->nOrder = info.nOrder;
    // The state fields are filled in by the same function that refreshes them later, so updating a
    // user keeps its id, name, group key and order.
    UserNodeStateFromInfo(info, pNode);
}

void UserNodeStateFromInfo(const ConfUserInfo& info, UserNode* pNode)
{
    pNode->bUserType = info.bUserType;
    pNode->bSpeakState = info.bSpeakState;
    pNode->bLeadState = info.bLeadState;
    pNode->bBroadcastMask = info.bBroadcastMask;
    pNode->bAudio = info.bAudio;
    pNode->bVideoMask = info.bVideoMask;
    pNode->bVideoCount = info.bVideoCount;
    pNode->bDevice = info.bDevice;
    memcpy(pNode->abyPrivateSpeak, info.abyUserData, sizeof(pNode->abyPrivateSpeak));
}

bool IsActiveUser(const UserNode& node)
{
    // A user counts as active when it is a chair (type 0), is waiting for or holds the lead, or
    // has asked for or been given speech.
    return node.bUserType == 0 || node.bLeadState == 1 || node.bLeadState == 2 || node.bSpeakState == 1 ||
           node.bSpeakState == 2;
}

int32_t NodePrivateSpeakGroup(const UserNode& node)
{
    int32_t nGroup;
    // memcpy reads the first four bytes in host byte order without needing aligned storage.
    memcpy(&nGroup, node.abyPrivateSpeak, sizeof(nGroup));
    return nGroup;
}

ConfUserInfo UserRecordForTree(const ConfUserInfo& libraryRecord)
{
    ConfUserInfo copy = libraryRecord;
    // Moves the group id into the tree's key space; the caller's record stays unchanged.
    copy.nGroupID += GROUP_KEY_OFFSET;
    return copy;
}

OrgNode OrgRecordForTree(const OrgNode& libraryRecord)
{
    OrgNode copy = libraryRecord;
    copy.nGroupID += GROUP_KEY_OFFSET;
    // The parent is shifted as well, so a root's parent of -1 becomes GROUP_KEY_OFFSET - 1; the
    // name's last byte is then forced to 0.
    copy.nParentID += GROUP_KEY_OFFSET;
    copy.szName[sizeof(copy.szName) - 1] = 0;
    return copy;
}
