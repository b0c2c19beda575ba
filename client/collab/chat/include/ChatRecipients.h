// The chat panel's rules as plain functions: who is listed as a recipient, and how a received message's
// target is named.
#pragma once

#include <stdint.h>
#include <string>
#include <vector>
#include "Moothub.h"

// One entry of the recipient list: its label and the target the message goes to.
struct ChatRecipient
{
    std::string strLabel;
    uint16_t wTarget;
};

enum
{
    CHAT_TARGET_ALL = 0,
    CHAT_TARGET_CHAIR = 1, // the chair and the presenter
    CHAT_ALLOW_PRIVATE = 0x01, // permission bit: attendees may address users one by one
    CHAT_ALLOW_PUBLIC = 0x02,  // permission bit: attendees may address everybody
};

// The list as the panel rebuilds it: for the chair or the presenter all, chair, every other user; for anyone
// else the chair entry, "all" first when public chat is allowed, the users after when private chat is.
std::vector<ChatRecipient> BuildChatRecipients(bool bChairOrPresenter, uint8_t bPermission, const ConfUserInfo* pUsers,
                                               int nUsers, uint16_t wOwnID, const std::string& strAll,
                                               const std::string& strChair);

// The label of a received message's target for this user, or false when the message is not for him:
// 0 all, 1 when he is the chair or the presenter (his own name), his own id (his own name).
bool ResolveChatTarget(uint16_t wTarget, const ConfUserInfo& own, const std::string& strAll, std::string* pstrLabel);

// A user's name from its fixed field (at most 64 bytes, terminated in the copy).
std::string ChatUserName(const ConfUserInfo& user);
