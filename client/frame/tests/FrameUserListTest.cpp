// The real user list in the main window: the own devices in the list's order, and the chair's actions on a
// user reaching the session or the other client (data messages).
#include <gtest/gtest.h>

#include "ChairDecisions.h"
#include "DlgDevice.h"
#include "DlgMainToolbar.h"
#include "DlgUserList.h"
#include "FrameFixture.h"

// The frame hands its device bytes video first; the own nodes take them so, and the speak button follows
// whether a microphone exists.
TEST(FrameUserListTest, TheOwnDevicesReachEveryOwnNodeVideoFirst)
{
    FrameRoom room("", std::string(kRoomScript) + "login type 0\nmember 16 me type=0\n");
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    CDlgUserList& list = *frame.m_pUserListDlg;
    ASSERT_GE(list.GetTree().FindUserItems(16).size(), 2u) << "the chair also under the request group";
    frame.UpdateDevice(3, 0, 2, 1, 1, 0);
    for (HTREEITEM hItem : list.GetTree().FindUserItems(16))
    {
        const UserNode* pNode = list.GetTree().GetItemUser(hItem);
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(3, pNode->bVideoMask);
        EXPECT_EQ(0, pNode->bAudio);
        EXPECT_EQ(2, pNode->bVideoCount);
        EXPECT_EQ(1, pNode->bDevice);
    }
    EXPECT_TRUE(room.HasCommand("UpdateDevice audio=0 video=3 videocount=2 videoindex=1 audiocount=1 audioindex=0"));
    EXPECT_FALSE(frame.m_pToolbar->m_btnSpeak.IsWindowEnabled()) << "no microphone";
}

TEST(FrameUserListTest, ChairActionsReachTheSessionOrTheOtherClient)
{
    // The own user chairs; the room allows screen and remote control (option byte 17, bits 0 and 3).
    FrameRoom room("", std::string(kRoomScript) + "login type 0\nmember 16 me type=0\nmember 32 carol audio=1\noption 17 09\n");
    ASSERT_TRUE(room.Open());
    CMyTreeCtr& tree = room.m_pFrame->m_pUserListDlg->GetTree();
    tree.SetSelectedUser(32);
    struct Case
    {
        UINT nID;
        const char* pszCommand; // of the conference library
    };
    const Case cases[] = {
        {ID_CHAIR_AWARD_SPEEK, "AwardSpeak user=32"},
        {ID_CHAIR_AWARD_LEADING, "AwardLeading user=32"},
        {ID_CHAIR_AWARD_SCREEN, "SendData target=32 code=267 data=01"},
        {ID_CHAIR_REQUEST_CONTROL, "SendData target=32 code=268 data="},
        // The device page opens for carol's camera and asks her for its settings.
        {ID_CHAIR_REMOTE_SET, "SendData target=32 code=259 data="},
        {ID_CHAIR_KICK_USER, "KickUser user=32"},
    };
    for (const Case& c : cases)
    {
        room.m_pScript->ClearCommands();
        tree.RunCommand(c.nID);
        EXPECT_TRUE(room.HasCommand(c.pszCommand)) << c.nID;
    }
    ASSERT_NE(nullptr, room.m_pFrame->m_pDevice);
    EXPECT_TRUE(room.m_pFrame->m_pDevice->IsWindowVisible());
    EXPECT_FALSE(room.Prompts().empty()) << "the removal was confirmed first";
}
