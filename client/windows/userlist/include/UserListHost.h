// IUserListHost: what the user list needs of the main frame and the main dialog for its chair actions and
// its painting. The main frame implements it; tests give their own.
#pragma once

#include <afxwin.h>
#include <stdint.h>

#include "Moothub.h"

class IUserListHost
{
public:
    virtual ~IUserListHost() {}
    // The own user may act on other users (left click).
    virtual BOOL IsOperator() = 0;
    // 1 while the own screen is being broadcast.
    virtual int GetScreenBroadcastState() = 0;
    virtual void SendScreenControlGrant(uint16_t wUserID, int nValue) = 0;
    virtual void SendRemoteControlRequest(uint16_t wUserID, int nValue) = 0;
    // Non-zero while the remote-assistance viewer controls another screen.
    virtual BOOL IsRemoteControlActive() = 0;
    // The device dialog for a user's camera, when the main dialog has one.
    virtual void ShowDeviceForUser(uint16_t wUserID, int nChannel) = 0;
    virtual void TransferUserToRoom(uint16_t wUserID, int nRoomRow) = 0;
    // The room options (null before a login).
    virtual const ConfOptions* GetConfOptions() = 0;
    // The session's private-speak blocks (null when unknown).
    virtual const PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t wUserID) = 0;
    virtual const PrivateSpeakBlock* GetOwnPrivateSpeak() = 0;
    // The parent of the prompts (the main window), or null.
    virtual CWnd* GetPromptParent() = 0;
};
