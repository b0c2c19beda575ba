// Two main frames in one room of the stand-in conference server: what one client does reaches the other's
// windows (join, speech, presenter, removal, leave).
#include <gtest/gtest.h>

#include <winsock2.h>

#include "DlgChat.h"
#include "DlgUserList.h"
#include "MessagePump.h"
#include "OnlineNotifyDlg.h"
#include "TraceLog.h"
#include "TwoClientRoom.h"

namespace
{
bool HasStatus(VMainFrame& frame, const std::string& strText)
{
    if (frame.m_pChat == nullptr)
        return false;
    return frame.m_pChat->CountCalls(("AddSystemMessage " + strText).c_str()) > 0;
}
} // namespace

TEST(FrameTwoClientsTest, WhatOneClientDoesReachesTheOthersWindows)
{
    TwoClientRoom room("frame2");
    ASSERT_TRUE(room.Started()) << room.Error();
    const std::vector<std::string>& prompts = room.m_prompts;
    CTestFrame* pChair = room.Join("admin", "adminpw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL);
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pAlice->GetSafeHwnd() != NULL);
    const uint16_t wAlice = pAlice->GetOwnUserId();
    const std::string strAlice = std::to_string(wAlice);

    // Alice joins: the chair's list (under her group), line and popup; both lists hold both users.
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr; }));
    EXPECT_STREQ("alice", Node(*pChair, wAlice)->szName);
    EXPECT_EQ(12, Node(*pChair, wAlice)->nGroupKey);
    ASSERT_NE(nullptr, Node(*pAlice, pChair->GetOwnUserId()));
    EXPECT_STREQ("admin", Node(*pAlice, pChair->GetOwnUserId())->szName);
    EXPECT_EQ(0, Node(*pAlice, pChair->GetOwnUserId())->bUserType) << "the chair";
    EXPECT_TRUE(PumpUntil([&] { return HasStatus(*pChair, Lang("IDS_NEWUSER") + " alice(" + strAlice + ") " + Lang("IDS_LOGIN")); }));
    EXPECT_TRUE(PumpUntil([&] { return pChair->m_pLoginPopup->IsWindowVisible() != FALSE; }));

    // Alice reports her camera (video first, no microphone); the chair broadcasts it: it shows in a video
    // window of each client and both lists mark it.
    pAlice->UpdateDevice(1, 0, 1, 0, 0, 0);
    ASSERT_NE(nullptr, Node(*pAlice, wAlice));
    EXPECT_EQ(1, Node(*pAlice, wAlice)->bVideoMask) << "the own node, video first";
    EXPECT_EQ(0, Node(*pAlice, wAlice)->bAudio);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bVideoMask == 1; }));
    pChair->BroadcastVideo(wAlice, 1);
    EXPECT_TRUE(PumpUntil([&] { return pChair->FindVideoWindow(wAlice) != nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return pAlice->FindVideoWindow(wAlice) != nullptr; }));
    EXPECT_TRUE(pChair->m_pUserListDlg->IsVideoReceived(wAlice));
    EXPECT_EQ(1, Node(*pChair, wAlice)->bBroadcastMask);
    EXPECT_EQ(1, Node(*pAlice, wAlice)->bBroadcastMask);

    // Alice asks to speak, the chair grants it: she sends audio, the chair hears her.
    pAlice->RequestSpeek();
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bSpeakState == 1; }));
    EXPECT_EQ(2u, pChair->m_pUserListDlg->GetTree().FindUserItems(wAlice).size()) << "also under the requests";
    pChair->AwardSpeek(wAlice, 2);
    EXPECT_TRUE(PumpUntil([&] { return HasStatus(*pAlice, Lang("IDS_GETSPEAK")); }));
    EXPECT_TRUE(PumpUntil([&] { return CountMediaCalls("0 RecvAudio " + strAlice) == 1; })) << "the chair's engine";

    // The chair makes her the presenter.
    pChair->AwardLeading(wAlice, 1);
    EXPECT_TRUE(PumpUntil([&] { return HasStatus(*pAlice, Lang("IDS_YOU") + " alice(" + strAlice + ") " + Lang("IDS_GETPRE")); }));
    EXPECT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bLeadState == 2; }));
    EXPECT_TRUE(PumpUntil([&] { return Node(*pAlice, wAlice)->bLeadState == 2; }));

    // The chair removes her: her frame releases after its pump, shows the reason and closes.
    pChair->KickUser(wAlice, 3, "meeting over");
    ASSERT_TRUE(PumpUntil([&] { return !prompts.empty(); }));
    EXPECT_NE(std::string::npos, prompts.back().find("meeting over"));
    EXPECT_EQ(nullptr, pAlice->GetConference());
    EXPECT_EQ(1, pAlice->m_bForcedClose);
    EXPECT_TRUE(PumpUntil([&] { return pAlice->GetSafeHwnd() == NULL || !pAlice->IsWindowVisible(); }));
    // ... and the chair sees her leave.
    EXPECT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) == nullptr; }));
    EXPECT_TRUE(pChair->m_pUserListDlg->GetTree().FindUserItems(wAlice).empty());
    EXPECT_EQ(nullptr, pChair->FindVideoWindow(wAlice)) << "her video window is free again";
}
