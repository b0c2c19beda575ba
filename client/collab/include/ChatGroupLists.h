// The chat-group dialogs' lists, derived from a copy of the user list: free users, groups, members, limits.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>
#include "Moothub.h"

enum
{
    CHAT_GROUP_MIN_USERS = 2,
    CHAT_GROUP_MAX_USERS = 8,
};

struct ChatGroupUser
{
    uint16_t wUserID;
    std::string strName;
};

// The users in no group, in user-list order; with bOwnFirst the own user goes to the top.
std::vector<ChatGroupUser> FreeChatUsers(const ConfUserInfo* pUsers, int nUsers, uint16_t wOwnUserID, bool bOwnFirst);
// The members of a group, in user-list order.
std::vector<ChatGroupUser> ChatGroupMembers(const ConfUserInfo* pUsers, int nUsers, int32_t nGroupID);
// Every group id in the order of its first member in the list.
std::vector<int32_t> ChatGroupIds(const ConfUserInfo* pUsers, int nUsers);
