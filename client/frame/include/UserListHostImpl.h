// CUserListHostImpl: what the main frame offers its user list for the chair actions and the painting.
#pragma once

#include "UserListHost.h"

// Gives the user list what it asks of the main frame for the chair actions and for painting. Each
// IUserListHost override is carried out against the frame held by reference, which must outlive
// this object.
class VMainFrame;

class CUserListHostImpl : public IUserListHost
{
public:
    explicit CUserListHostImpl(VMainFrame& frame) : m_frame(frame) {}

    BOOL IsOperator() override;
    int GetScreenBroadcastState() override;
    void SendScreenControlGrant(uint16_t wUserID, int nValue) override;
    void SendRemoteControlRequest(uint16_t wUserID, int nValue) override;
    BOOL IsRemoteControlActive() override;
    void ShowDeviceForUser(uint16_t wUserID, int nChannel) override;
    void TransferUserToRoom(uint16_t wUserID, int nRoomRow) override;
    const ConfOptions* GetConfOptions() override;
    const PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t wUserID) override;
    const PrivateSpeakBlock* GetOwnPrivateSpeak() override;
    CWnd* GetPromptParent() override;

private:
    // Bound once by the constructor and never reseated, so one object serves a single frame.
    VMainFrame& m_frame;
};
