// Two main frames in one room of the stand-in conference server: the devices each one starts at its media
// start are what the other one's session knows of it.
#include <gtest/gtest.h>

#include <winsock2.h>

#include "MessagePump.h"
#include "TwoClientRoom.h"

namespace
{
// The record that the frame's session holds of a user, or a zeroed one with id 0.
ConfUserInfo UserSeenBy(VMainFrame& frame, uint16_t wUserID)
{
    ConfUserInfo info = {};
    IConfUserList* pList = frame.GetUserList();
    if (pList == nullptr)
        return info;
    pList->Lock();
    if (ConfUserInfo* p = pList->FindUser(wUserID))
        info = *p;
    pList->Unlock();
    return info;
}
} // namespace

// Each client's media start (its start-up timer) runs its two cameras and microphone through its device
// panel; the conference server passes the state on, and the other client's session holds it.
TEST(FrameDeviceStateTest, TheDevicesAClientStartsReachTheOtherClient)
{
    TwoClientRoom room("framedev", 2);
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL);
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pAlice->GetSafeHwnd() != NULL);
    const uint16_t wAlice = pAlice->GetOwnUserId();
    const uint16_t wChair = pChair->GetOwnUserId();

    // Cameras on media objects 0 and 1, the microphone running, two cameras, device index 0.
    auto Started = [](const ConfUserInfo& u) {
        return u.bVideoMask == 3 && u.bAudio == 1 && u.bVideoCount == 2 && u.bDevice == 0;
    };
    EXPECT_TRUE(PumpUntil([&] { return Started(UserSeenBy(*pChair, wAlice)); }, 10000))
        << "mask " << int(UserSeenBy(*pChair, wAlice).bVideoMask);
    EXPECT_TRUE(PumpUntil([&] { return Started(UserSeenBy(*pAlice, wChair)); }, 10000))
        << "mask " << int(UserSeenBy(*pAlice, wChair).bVideoMask);
    EXPECT_EQ(3, pAlice->m_nVideoMask);
}
