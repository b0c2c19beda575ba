// IChatGroupHost: what the chat-group dialogs ask of the main frame (the user list and the group moves).
#pragma once

#include <windows.h>
#include <stdint.h>
#include "Moothub.h"

// What an invitation came to.
enum ChatGroupInvite
{
    CHAT_INVITE_NOT_SENT = -1, // nothing was sent (a relogin runs): the user may try again once back
    CHAT_INVITE_REFUSED = 0,   // the user is not in the public room
    CHAT_INVITE_SENT = 1,
};

class IChatGroupHost
{
public:
    virtual ~IChatGroupHost() = default;
    // A copy of the whole user list in a new array (*ppUsers, freed by the caller with delete[]); the count.
    virtual int CopyUsers(ConfUserInfo** ppUsers) = 0;
    virtual uint16_t OwnUserId() = 0;
    // A new group id (the own user id in the high 16 bits).
    virtual int32_t NewGroupId() = 0;
    // A ChatGroupInvite value.
    virtual int InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID) = 0;
    // Ends the group for all its members; FALSE when nothing was sent (a relogin runs).
    virtual BOOL EndPrivateSpeakGroup(int32_t nGroupID) = 0;
    // Asks one member to leave his group; FALSE when it was not sent.
    virtual BOOL SendGroupExit(uint16_t wUserID) = 0;
};
