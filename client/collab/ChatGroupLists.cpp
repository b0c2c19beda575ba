// The chat-group lists: who is free, who is in which group, and the groups' labels.
#include "ChatGroupLists.h"

#include <string.h>
#include <algorithm>

namespace
{
// The group id is the first four bytes of abyUserData. memcpy reads them whatever their alignment.
// A group id of 0 is what FreeChatUsers treats as free.
int32_t GroupOf(const ConfUserInfo& user)
{
    int32_t nGroupID;
    memcpy(&nGroupID, user.abyUserData, sizeof(nGroupID));
    return nGroupID;
}

ChatGroupUser Entry(const ConfUserInfo& user)
{
    return {user.wUserID, std::string(user.szUserName, strnlen(user.szUserName, sizeof(user.szUserName)))};
}
} // namespace

// Users of group 0 are kept in input order, except that with bOwnFirst the own user goes to the
// front. For example, A(0), B(5), Own(0) gives Own, A.
std::vector<ChatGroupUser> FreeChatUsers(const ConfUserInfo* pUsers, int nUsers, uint16_t wOwnUserID, bool bOwnFirst)
{
    std::vector<ChatGroupUser> users;
    for (int i = 0; i < nUsers; i++)
    {
        if (GroupOf(pUsers[i]) != 0)
            continue;
        if (bOwnFirst && pUsers[i].wUserID == wOwnUserID)
            users.insert(users.begin(), Entry(pUsers[i]));
        else
            users.push_back(Entry(pUsers[i]));
    }
    return users;
}

// A group id of 0 gives an empty list, even though free users carry 0.
std::vector<ChatGroupUser> ChatGroupMembers(const ConfUserInfo* pUsers, int nUsers, int32_t nGroupID)
{
    std::vector<ChatGroupUser> users;
    for (int i = 0; i < nUsers; i++)
        if (nGroupID != 0 && GroupOf(pUsers[i]) == nGroupID)
            users.push_back(Entry(pUsers[i]));
    return users;
}

// Distinct non-zero ids in first-seen order. For example, 0, 3, 5, 3 gives 3, 5.
std::vector<int32_t> ChatGroupIds(const ConfUserInfo* pUsers, int nUsers)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < nUsers; i++)
    {
        const int32_t nGroupID = GroupOf(pUsers[i]);
        if (nGroupID != 0 && std::find(ids.begin(), ids.end(), nGroupID) == ids.end())
            ids.push_back(nGroupID);
    }
    return ids;
}
