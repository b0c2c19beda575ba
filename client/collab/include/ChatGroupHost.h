// IChatGroupHost: what the chat-group dialogs ask of the main frame (the user list and the group moves).
#pragma once

#include <windows.h>
#include <stdint.h>
#include "Moothub.h"

class IChatGroupHost
{
public:
    virtual ~IChatGroupHost() = default;
    // A copy of the whole user list in a new array (*ppUsers, freed by the caller with delete[]); the count.
    virtual int CopyUsers(ConfUserInfo** ppUsers) = 0;
    virtual uint16_t OwnUserId() = 0;
    // A new group id (the own user id in the high 16 bits).
    virtual int32_t NewGroupId() = 0;
    virtual BOOL InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID) = 0;
    virtual void EndPrivateSpeakGroup(int32_t nGroupID) = 0;
    // Asks one member to leave his group.
    virtual void SendGroupExit(uint16_t wUserID) = 0;
};
