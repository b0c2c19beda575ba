// The chat panel's recipient list and target rules.
#include "ChatRecipients.h"

#include <string.h>

std::string ChatUserName(const ConfUserInfo& user)
{
    // The length is bounded by the field, so a name that fills the field without a terminator ends
    // at the field's end.
    return std::string(user.szUserName, strnlen(user.szUserName, sizeof(user.szUserName)));
}

std::vector<ChatRecipient> BuildChatRecipients(bool bChairOrPresenter, uint8_t bPermission, const ConfUserInfo* pUsers,
                                               int nUsers, uint16_t wOwnID, const std::string& strAll,
                                               const std::string& strChair)
{
    std::vector<ChatRecipient> list;
    // The chair or presenter always gets All and Chair. Anyone else always gets Chair, with All
    // first only under CHAT_ALLOW_PUBLIC.
    if (bChairOrPresenter)
    {
        list.push_back({strAll, CHAT_TARGET_ALL});
        list.push_back({strChair, CHAT_TARGET_CHAIR});
    }
    else
    {
        if (bPermission & CHAT_ALLOW_PUBLIC)
            list.push_back({strAll, CHAT_TARGET_ALL});
        list.push_back({strChair, CHAT_TARGET_CHAIR});
    }
    // Single users are listed for the chair or presenter, or with CHAT_ALLOW_PRIVATE. The own ID
    // is skipped, and a null pUsers adds nobody.
    if (bChairOrPresenter || (bPermission & CHAT_ALLOW_PRIVATE))
        for (int i = 0; pUsers != nullptr && i < nUsers; i++)
            if (pUsers[i].wUserID != wOwnID)
                list.push_back({ChatUserName(pUsers[i]), pUsers[i].wUserID});
    return list;
}

bool ResolveChatTarget(uint16_t wTarget, const ConfUserInfo& own, const std::string& strAll, std::string* pstrLabel)
{
    if (wTarget == CHAT_TARGET_ALL)
    {
        *pstrLabel = strAll;
        return true;
    }
    if (wTarget == CHAT_TARGET_CHAIR)
    {
        // The chair target resolves only when bLeadState is 2 or bUserType is 0; its label is then
        // the user's own name.
        if (own.bLeadState != 2 && own.bUserType != 0)
            return false;
        *pstrLabel = ChatUserName(own);
        return true;
    }
    // Any other target resolves only when it is the user's own ID.
    if (wTarget == own.wUserID)
    {
        *pstrLabel = ChatUserName(own);
        return true;
    }
    return false;
}
