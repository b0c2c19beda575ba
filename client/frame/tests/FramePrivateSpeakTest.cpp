// Private speaking groups on the stand-in conference server: who hears whom as a chair moves speakers into a
// group and they leave again, the speech restored on leaving, silence-all; camera and file messages.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <string>
#include <vector>
#include "ChatGroupHostImpl.h"
#include "DataMessage.h"
#include "DlgManageChatGroup.h"
#include "DlgChat.h"
#include "DlgDevice.h"
#include "MessagePump.h"
#include "ToolbarIds.h"
#include "TwoClientRoom.h"

namespace
{
bool HasStatus(VMainFrame& frame, const std::string& strText)
{
    return frame.m_pChat != nullptr && frame.m_pChat->CountCalls(("AddSystemMessage " + strText).c_str()) > 0;
}

int32_t GroupOf(VMainFrame& frame, uint16_t wUserID)
{
    const PrivateSpeakBlock* pBlock = frame.GetUserPrivateSpeak(wUserID);
    return pBlock != nullptr ? pBlock->dwGroupID : -1;
}

int SpeakOf(VMainFrame& frame, uint16_t wUserID)
{
    const ConfUserInfo* pUser = frame.FindUser(wUserID);
    return pUser != nullptr ? pUser->bSpeakState : -1;
}

// A call of the media object made n-th ("<n> <call> <user>").
std::string Call(int nObject, const char* pszCall, uint16_t wUserID)
{
    return std::to_string(nObject) + " " + pszCall + " " + std::to_string(wUserID);
}

// A frame of the room with the number of its primary media object (the first its constructor makes).
struct Member
{
    CTestFrame* pFrame;
    int nObject;
    uint16_t wUserID;
};

Member JoinMember(TwoClientRoom& room, const char* pszUser, const char* pszPassword)
{
    const int nObject = FakeMediaEngine::s_nCreated;
    CTestFrame* pFrame = room.Join(pszUser, pszPassword);
    return {pFrame, nObject, pFrame->GetOwnUserId()};
}
} // namespace

TEST(FramePrivateSpeakTest, AGroupHearsOnlyItselfAndItsLastMemberLeavesByItself)
{
    TwoClientRoom room("privspeak");
    ASSERT_TRUE(room.Started()) << room.Error();
    Member chair = JoinMember(room, "admin", "adminpw");
    Member alice = JoinMember(room, "alice", "alicepw");
    Member bob = JoinMember(room, "bob", "bobpw");
    const uint16_t uA = alice.wUserID, uB = bob.wUserID;
    ASSERT_TRUE(PumpUntil([&] {
        return Node(*chair.pFrame, uB) != nullptr && Node(*alice.pFrame, uB) != nullptr &&
               Node(*bob.pFrame, uA) != nullptr;
    }));

    // Alice and bob speak in the public room: each hears the other.
    alice.pFrame->RequestSpeek();
    bob.pFrame->RequestSpeek();
    ASSERT_TRUE(PumpUntil([&] { return SpeakOf(*chair.pFrame, uA) == 1 && SpeakOf(*chair.pFrame, uB) == 1; }));
    chair.pFrame->AwardSpeek(uA, 2);
    chair.pFrame->AwardSpeek(uB, 2);
    ASSERT_TRUE(PumpUntil([&] {
        return CountMediaCalls(Call(alice.nObject, "RecvAudio", uB)) == 1 &&
               CountMediaCalls(Call(bob.nObject, "RecvAudio", uA)) == 1 && SpeakOf(*chair.pFrame, uB) == 2;
    }));
    MediaCalls().clear();

    // The chair moves alice into group 5: her speech is withdrawn and her audio stopped, her record moved,
    // she is told, and her speech is given again inside the group; nobody outside hears her, and she hears
    // nobody outside.
    chair.pFrame->m_bJournalSession = true;
    ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(uA, 5));
    chair.pFrame->m_bJournalSession = false;
    const std::string strA = std::to_string(uA);
    EXPECT_EQ((std::vector<std::string>{"session AwardSpeek " + strA + " 0 group=0",
                                        Call(chair.nObject, "StopRecvAudio", uA),
                                        "session SendData " + strA + " " + std::to_string(DM_PRIVATE_SPEAK_ENTER) +
                                            " group=5",
                                        "session AwardSpeek " + strA + " 2 group=5"}),
              MediaCalls());
    ASSERT_TRUE(PumpUntil([&] { return HasStatus(*alice.pFrame, Lang("IDS_ENTERPRIVATESPEAK")); }));
    const PrivateSpeakBlock* pBlock = alice.pFrame->GetOwnPrivateSpeak();
    EXPECT_EQ(5, pBlock->dwGroupID);
    EXPECT_EQ(0, pBlock->dwPrevGroupID);
    EXPECT_EQ(2, pBlock->bSavedSpeakState);
    EXPECT_GE(CountMediaCalls(Call(alice.nObject, "StopRecvAudio", uB)), 1) << "the public speaker";
    ASSERT_TRUE(PumpUntil([&] { return SpeakOf(*chair.pFrame, uA) == 2 && SpeakOf(*bob.pFrame, uA) == 2; }));
    PumpFor(300);
    EXPECT_EQ(0, CountMediaCalls(Call(chair.nObject, "RecvAudio", uA)));
    EXPECT_EQ(0, CountMediaCalls(Call(bob.nObject, "RecvAudio", uA)));
    EXPECT_FALSE(chair.pFrame->InvitePrivateSpeak(uA, 6)) << "only users of the public room";
    EXPECT_FALSE(chair.pFrame->InvitePrivateSpeak(uB, 0)) << "group 0 is the public room";

    // Bob joins her: the two hear each other.
    ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(uB, 5));
    ASSERT_TRUE(PumpUntil([&] {
        return CountMediaCalls(Call(bob.nObject, "RecvAudio", uA)) >= 1 &&
               CountMediaCalls(Call(alice.nObject, "RecvAudio", uB)) >= 1;
    }));
    EXPECT_EQ(2, alice.pFrame->GetOwnGroupSize());
    EXPECT_EQ(2, chair.pFrame->CountGroupUsers(5));
    EXPECT_EQ(0, CountMediaCalls(Call(chair.nObject, "RecvAudio", uB)));
    // A speaker's audio is received with the stream value its speech came with (the server's is the user id);
    // a value stored for the user is the one its audio is received with afterwards.
    EXPECT_GE(CountMediaCalls(Call(bob.nObject, "RecvAudio", uA) + " " + strA), 1);
    bob.pFrame->SetUserAudioId(uA, 4711);
    EXPECT_EQ(4711, bob.pFrame->FindUser(uA)->nAudioStream);
    bob.pFrame->ReceiveGroupAudio(5);
    EXPECT_EQ(1, CountMediaCalls(Call(bob.nObject, "RecvAudio", uA) + " 4711"));
    bob.pFrame->SetUserAudioId(uA, uA);
    MediaCalls().clear();

    // The chair's open group manager shows the group with both.
    CChatGroupHostImpl host(*chair.pFrame);
    CDlgManageChatGroup manager(host, chair.pFrame);
    ASSERT_TRUE(manager.Create(CDlgManageChatGroup::IDD, chair.pFrame));
    chair.pFrame->m_pManageChatGroup = &manager;
    ASSERT_EQ(1, manager.m_groups.GetCount());
    EXPECT_EQ(2, manager.m_members.GetItemCount());

    // Bob leaves (he spoke before: he keeps speaking). Alice, alone, leaves by herself; the chair hears both
    // and its manager, reloaded with each leave notice, shows no group any more.
    bob.pFrame->ExitPrivateSpeak();
    ASSERT_TRUE(PumpUntil([&] { return GroupOf(*chair.pFrame, uA) == 0 && GroupOf(*chair.pFrame, uB) == 0; }));
    EXPECT_TRUE(PumpUntil([&] { return manager.m_groups.GetCount() == 0; }));
    EXPECT_EQ(0, manager.m_members.GetItemCount());
    chair.pFrame->m_pManageChatGroup = nullptr;
    manager.DestroyWindow();
    EXPECT_TRUE(PumpUntil([&] { return HasStatus(*alice.pFrame, Lang("IDS_EXITPRIVATESPEAK")); }));
    EXPECT_GE(CountMediaCalls(Call(alice.nObject, "StopRecvAudio", uB)), 1);
    ASSERT_TRUE(PumpUntil([&] {
        return CountMediaCalls(Call(chair.nObject, "RecvAudio", uA)) >= 1 &&
               CountMediaCalls(Call(chair.nObject, "RecvAudio", uB)) >= 1;
    }));
    EXPECT_TRUE(PumpUntil([&] { return CountMediaCalls(Call(alice.nObject, "RecvAudio", uB)) >= 1; }))
        << "back in the public room alice hears bob again";
    PumpFor(300);
    EXPECT_EQ(2, SpeakOf(*chair.pFrame, uA));
    EXPECT_EQ(2, SpeakOf(*chair.pFrame, uB));

    // Alice presents; silence-all withdraws bob's speech and keeps the presenter's.
    chair.pFrame->AwardLeading(uA, 1);
    ASSERT_TRUE(PumpUntil([&] { return Node(*chair.pFrame, uA)->bLeadState == 2; }));
    chair.pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_SILENCE, 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return SpeakOf(*chair.pFrame, uB) == 0; }));
    PumpFor(300);
    EXPECT_EQ(2, SpeakOf(*chair.pFrame, uA));
}

TEST(FramePrivateSpeakTest, LeavingRestoresTheSpeechHeldBefore)
{
    TwoClientRoom room("privrestore");
    ASSERT_TRUE(room.Started()) << room.Error();
    Member chair = JoinMember(room, "admin", "adminpw");
    Member alice = JoinMember(room, "alice", "alicepw");
    const uint16_t uA = alice.wUserID;
    ASSERT_TRUE(PumpUntil([&] { return Node(*chair.pFrame, uA) != nullptr; }));
    // Saved 0 (silent when moved): silent again; saved 1 (waiting): waiting again.
    const struct
    {
        int nBefore;
        int32_t nGroup;
    } cases[] = {{0, 7}, {1, 8}};
    for (const auto& c : cases)
    {
        if (c.nBefore == 1)
        {
            alice.pFrame->RequestSpeek();
            ASSERT_TRUE(PumpUntil([&] { return SpeakOf(*chair.pFrame, uA) == 1; }));
        }
        ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(uA, c.nGroup)) << c.nBefore;
        ASSERT_TRUE(PumpUntil([&] { return SpeakOf(*alice.pFrame, uA) == 2 && GroupOf(*alice.pFrame, uA) == c.nGroup; }));
        EXPECT_EQ(c.nBefore, alice.pFrame->GetOwnPrivateSpeak()->bSavedSpeakState);
        alice.pFrame->ExitPrivateSpeak();
        EXPECT_EQ(0, GroupOf(*alice.pFrame, uA)) << "the own record shows the move at once";
        EXPECT_EQ(c.nGroup, alice.pFrame->GetOwnPrivateSpeak()->dwPrevGroupID);
        ASSERT_TRUE(PumpUntil([&] { return GroupOf(*chair.pFrame, uA) == 0 && SpeakOf(*chair.pFrame, uA) == c.nBefore; }))
            << c.nBefore << " ends " << SpeakOf(*chair.pFrame, uA);
        PumpFor(300);
        EXPECT_EQ(c.nBefore, SpeakOf(*chair.pFrame, uA)) << c.nBefore;
        EXPECT_EQ(c.nBefore, SpeakOf(*alice.pFrame, uA)) << c.nBefore;
    }

    // An exit order in the public room touches nothing.
    alice.pFrame->RequestSpeek();
    ASSERT_TRUE(PumpUntil([&] { return SpeakOf(*chair.pFrame, uA) == 0; }));
    alice.pFrame->ExitPrivateSpeak();
    PumpFor(300);
    EXPECT_EQ(0, SpeakOf(*chair.pFrame, uA));
    EXPECT_FALSE(HasStatus(*chair.pFrame, Lang("IDS_EXITPRIVATESPEAK")));

    // The chair ends a group: its member leaves it.
    ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(uA, 9));
    ASSERT_TRUE(PumpUntil([&] { return GroupOf(*alice.pFrame, uA) == 9; }));
    chair.pFrame->EndPrivateSpeakGroup(9);
    EXPECT_TRUE(PumpUntil([&] { return GroupOf(*chair.pFrame, uA) == 0; }));

    // The chair puts itself into a group with alice: no message comes back to its sender, so it enters at
    // once; the two hear each other. Ending the group takes both out again.
    const uint16_t uC = chair.wUserID;
    MediaCalls().clear();
    ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(uC, 10));
    EXPECT_EQ(10, GroupOf(*chair.pFrame, uC));
    EXPECT_TRUE(HasStatus(*chair.pFrame, Lang("IDS_ENTERPRIVATESPEAK")));
    ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(uA, 10));
    EXPECT_TRUE(PumpUntil([&] {
        return GroupOf(*alice.pFrame, uC) == 10 && GroupOf(*alice.pFrame, uA) == 10 &&
               CountMediaCalls(Call(chair.nObject, "RecvAudio", uA)) >= 1 &&
               CountMediaCalls(Call(alice.nObject, "RecvAudio", uC)) >= 1;
    }));
    EXPECT_EQ(2, chair.pFrame->GetOwnGroupSize());
    EXPECT_EQ(2, SpeakOf(*chair.pFrame, uC));
    chair.pFrame->EndPrivateSpeakGroup(10);
    EXPECT_EQ(0, GroupOf(*chair.pFrame, uC));
    EXPECT_TRUE(PumpUntil([&] { return GroupOf(*chair.pFrame, uA) == 0 && GroupOf(*alice.pFrame, uC) == 0; }));
}

TEST(FramePrivateSpeakTest, AMemberLeftAloneByALogoutLeavesTheGroup)
{
    TwoClientRoom room("privlogout");
    ASSERT_TRUE(room.Started()) << room.Error();
    Member chair = JoinMember(room, "admin", "adminpw");
    Member alice = JoinMember(room, "alice", "alicepw");
    Member bob = JoinMember(room, "bob", "bobpw");
    Member carol = JoinMember(room, "carol", "carolpw");
    const uint16_t uC = chair.wUserID, uA = alice.wUserID;
    ASSERT_TRUE(PumpUntil([&] {
        return Node(*chair.pFrame, carol.wUserID) != nullptr && Node(*alice.pFrame, carol.wUserID) != nullptr &&
               Node(*bob.pFrame, carol.wUserID) != nullptr;
    }));
    // Everybody speaks; the three attendees go into group 5, the chair stays in the public room.
    for (const Member* m : {&chair, &alice, &bob, &carol})
        chair.pFrame->AwardSpeek(m->wUserID, 2);
    ASSERT_TRUE(PumpUntil([&] {
        return SpeakOf(*alice.pFrame, uC) == 2 && SpeakOf(*alice.pFrame, carol.wUserID) == 2 &&
               SpeakOf(*chair.pFrame, carol.wUserID) == 2;
    }));
    for (const Member* m : {&alice, &bob, &carol})
        ASSERT_TRUE(chair.pFrame->InvitePrivateSpeak(m->wUserID, 5));
    ASSERT_TRUE(PumpUntil([&] {
        return alice.pFrame->GetOwnGroupSize() == 3 && bob.pFrame->GetOwnGroupSize() == 3 &&
               HasStatus(*alice.pFrame, Lang("IDS_ENTERPRIVATESPEAK")) &&
               HasStatus(*bob.pFrame, Lang("IDS_ENTERPRIVATESPEAK"));
    }));

    // Carol logs out: two members remain, nobody leaves.
    carol.pFrame->Release();
    ASSERT_TRUE(PumpUntil([&] { return Node(*alice.pFrame, carol.wUserID) == nullptr; }));
    PumpFor(500);
    EXPECT_EQ(5, GroupOf(*alice.pFrame, uA));
    EXPECT_EQ(5, GroupOf(*bob.pFrame, bob.wUserID));
    EXPECT_EQ(2, alice.pFrame->GetOwnGroupSize());
    EXPECT_FALSE(HasStatus(*alice.pFrame, Lang("IDS_EXITPRIVATESPEAK")));
    EXPECT_FALSE(HasStatus(*bob.pFrame, Lang("IDS_EXITPRIVATESPEAK")));
    MediaCalls().clear();

    // Bob logs out: alice, alone, leaves; she hears the public room again and tells everybody, so the chair
    // hears her (she keeps speaking: her speech does not change, only her leave notice brings her back).
    bob.pFrame->Release();
    ASSERT_TRUE(PumpUntil([&] { return GroupOf(*alice.pFrame, uA) == 0; }));
    EXPECT_TRUE(HasStatus(*alice.pFrame, Lang("IDS_EXITPRIVATESPEAK")));
    EXPECT_TRUE(PumpUntil([&] { return CountMediaCalls(Call(alice.nObject, "RecvAudio", uC)) == 1; }))
        << "the public speaker";
    EXPECT_TRUE(PumpUntil([&] {
        return GroupOf(*chair.pFrame, uA) == 0 && CountMediaCalls(Call(chair.nObject, "RecvAudio", uA)) == 1;
    })) << "the leave notice reached the chair";
    EXPECT_EQ(2, SpeakOf(*chair.pFrame, uA));
}

TEST(FramePrivateSpeakTest, CameraAndFileMessagesGoToTheirUser)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    VMainFrame& frame = *room.m_pFrame;
    // me is 16, bob 24: media id 29 is bob's camera 5, 21 the own camera 5.
    frame.SendPtzCommand(29, 3);
    EXPECT_TRUE(room.HasCommand("SendData target=24 code=263 data=0503"));
    // The own camera 5 goes to the device dialog, which refuses a channel that was not started.
    frame.SendPtzCommand(21, 6);
    EXPECT_NE(std::string::npos, room.TraceText().find("ExecutePtzCommand channel 5 refused"));
    EXPECT_FALSE(room.HasCommand("SendData target=16 code=263"));

    // A 255-byte name makes a 299-byte offer; a longer one is cut; the other kinds are 38-byte notices.
    frame.SendFileOffer(24, "{0123}", std::string(255, 'n').c_str(), 0x01020304, 0);
    frame.SendFileOffer(24, "{0123}", std::string(300, 'n').c_str(), 5, 0);
    frame.SendFileOffer(24, "{0123}", "x", 5, 2);
    frame.SendFileAnswer(24, "{0123}", 1);
    int nOffers = 0, nNotices = 0, nAnswers = 0;
    for (const std::string& c : room.Commands())
    {
        const size_t nAt = c.find("data=");
        if (nAt == std::string::npos)
            continue;
        const size_t nBytes = (c.size() - nAt - 5) / 2;
        if (c.find("target=24 code=270 data=00") != std::string::npos)
        {
            EXPECT_EQ(299u, nBytes) << c;
            nOffers++;
        }
        else if (c.find("target=24 code=270 data=02") != std::string::npos)
        {
            EXPECT_EQ(38u, nBytes);
            nNotices++;
        }
        else if (c.find("target=24 code=271 data=01") != std::string::npos)
        {
            EXPECT_EQ(38u, nBytes);
            nAnswers++;
        }
    }
    EXPECT_EQ(2, nOffers);
    EXPECT_EQ(1, nNotices);
    EXPECT_EQ(1, nAnswers);

    // Media names and objects for the video windows.
    char szName[64];
    EXPECT_EQ(3, frame.GetMediaDisplayName(24, szName, sizeof(szName)));
    EXPECT_STREQ("bob", szName);
    EXPECT_EQ(5, frame.GetMediaDisplayName(29, szName, sizeof(szName)));
    EXPECT_STREQ("bob-6", szName);
    EXPECT_EQ(0, frame.GetMediaDisplayName(200, szName, sizeof(szName)));
    EXPECT_EQ(2, frame.GetMediaDisplayName(29, szName, 3)) << "cut to the buffer";
    EXPECT_EQ(frame.m_pRecvMedia, frame.GetMediaObjectFor(29));
    EXPECT_EQ(frame.m_pMedia[0], frame.GetMediaObjectFor(16));
    EXPECT_FALSE(frame.IsOwnPresenter());
}
