// CChatGroupHostImpl: the chat-group dialogs' requests answered by the main frame.
#pragma once

#include "ChatGroupHost.h"

class VMainFrame;

class CChatGroupHostImpl : public IChatGroupHost
{
public:
    // Keeps only a reference to the frame and owns nothing, so the frame must outlive this object.
    explicit CChatGroupHostImpl(VMainFrame& frame) : m_frame(frame) {}
    int CopyUsers(ConfUserInfo** ppUsers) override;
    uint16_t OwnUserId() override;
    int32_t NewGroupId() override;
    int InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID) override;
    BOOL EndPrivateSpeakGroup(int32_t nGroupID) override;
    BOOL SendGroupExit(uint16_t wUserID) override;

private:
    // Bound once at construction; because it is a reference member, the class cannot be
    // copy-assigned.
    VMainFrame& m_frame;
};
