// What the windows read while a relogin runs answers nothing, and nothing of it is kept for later: a vote
// previewed during the relogin names its sponsor when it starts, and "nothing" reads as no role.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "DlgFileList.h"
#include "DlgVoteCreate.h"
#include "MarqueeCommand.h"
#include "ReloginFixture.h"
#include "TestFiles.h"
#include "ToolbarMenuState.h"
#include "VoteHost.h"

namespace
{
// The sponsor of the vote definitions sent so far (the first four bytes of each record, as the command's
// hex text gives them).
std::vector<std::string> SponsorsSent(FrameRoom& room)
{
    std::vector<std::string> sponsors;
    for (const std::string& c : room.Commands("SendData target="))
    {
        if (c.find(" code=292 ") == std::string::npos)
            continue;
        const size_t nData = c.find("data=");
        sponsors.push_back(nData == std::string::npos ? "" : c.substr(nData + 5, 8));
    }
    return sponsors;
}
} // namespace

// A template previewed while the relogin runs finds no own user; the preview stays for a later start. Started
// after the reconnection, the definition names the own user as its sponsor (read at the start), so that the
// ballots go to the sponsor alone and never to the whole room.
TEST(FrameOutageReadsTest, AVotePreviewedDuringTheReloginNamesItsSponsorWhenItStarts)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    const std::string strTemplate = room.m_dir.File("lunch.vot");
    ASSERT_TRUE(WriteWholeFile(strTemplate, "[lunch]\r\nvoteTitle=Lunch\r\noptionCount=2\r\noption1=Rice\r\n"
                                            "option2=Noodles\r\nvoteTime=30\r\nvoter=0\r\n"));
    frame.m_strVotePath = room.m_dir.Path().c_str();

    ASSERT_TRUE(LoseConnection(room, frame));
    CDlgFileList list(frame.GetVoteHost(), 1);
    ASSERT_TRUE(list.LoadVoteTemplate(strTemplate.c_str(), "lunch"));
    CDlgVoteCreate* pPreview = frame.GetVoteHost()->GetVotePreview();
    ASSERT_NE(nullptr, pPreview);
    EXPECT_TRUE(pPreview->IsWindowVisible()) << "previewed during the relogin";

    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
    room.m_pScript->ClearCommands();
    ClickIn(*pPreview, CDlgVoteCreate::IDC_START);
    EXPECT_EQ(std::vector<std::string>{"10000000"}, SponsorsSent(room))
        << "the own user 16 sponsors the vote";
    EXPECT_TRUE(frame.m_vote.IsOpen());
    EXPECT_FALSE(pPreview->IsWindowVisible());
    pPreview->DestroyWindow();
}

// While the relogin runs the own user type answers nothing, and no check of a role takes it for the chair's
// (type 0): an attendee's window offers nothing of the chair's meanwhile.
TEST(FrameOutageReadsTest, NothingReadsAsTheChairDuringTheRelogin)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    frame.ShowWindow(SW_SHOW);
    ASSERT_TRUE(LoseConnection(room, frame));

    struct RoleCheck
    {
        const char* pszWhat;
        std::function<bool()> readsAsChair;
    };
    const RoleCheck checks[] = {
        {"the session's own user type", [&] { return frame.GetOwnUserType() == 0; }},
        {"the session's own chair", [&] { return frame.IsOwnChair() != FALSE; }},
        {"the vote windows' chair", [&] { return frame.GetVoteHost()->IsOwnChair(); }},
        {"the menus' user type",
         [&] {
             ToolbarMenuState state;
             ReadSessionMenuState(frame, state);
             return state.bUserType == 0;
         }},
        {"the presenter or chair", [&] { return frame.IsPresenterOrChair() != FALSE; }},
        {"the marquee command's own check",
         [&] {
             const size_t nPrompts = room.m_prompts.size();
             RunMarqueeCommand(frame, frame.m_pInfoBar);
             return room.m_prompts.size() != nPrompts; // its dialog opened
         }},
    };
    for (const RoleCheck& c : checks)
    {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_FALSE(c.readsAsChair());
        ASSERT_TRUE(frame.IsRelogging());
    }
    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
}
