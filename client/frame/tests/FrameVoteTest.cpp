// A vote between two main frames in one room of the stand-in conference server: the chair starts it, the
// attendee's ballot dialog opens and votes, both result dialogs show the counts; the timer's end, a private
// result, and ballots that must not count.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <algorithm>

#include "DlgVoteCast.h"
#include "DlgVoteResult.h"
#include "LangText.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TwoClientRoom.h"
#include "VotePayloads.h"

namespace
{
// The first ballot dialog of this process that is shown, or null.
CDlgVoteCast* FindBallot()
{
    struct Search
    {
        HWND hFound = NULL;
    } search;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            if (IsWindowVisible(hWnd) && GetDlgItem(hWnd, CDlgVoteCast::IDC_VOTE) != NULL &&
                GetDlgItem(hWnd, CDlgVoteCast::IDC_LIST) != NULL)
            {
                ((Search*)lParam)->hFound = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        (LPARAM)&search);
    return search.hFound != NULL ? dynamic_cast<CDlgVoteCast*>(CWnd::FromHandlePermanent(search.hFound)) : nullptr;
}

VoteInfo Definition(uint16_t wSponsor, const char* pszTitle, uint8_t bVisible, uint8_t bSave)
{
    VoteInfo info;
    info.dwSponsor = wSponsor;
    info.strTitle = pszTitle;
    info.bRltVisible = bVisible;
    info.bSaveRlt = bSave;
    info.bVoteType = 1;
    info.dwVoteTime = 30;
    info.options = {"Rice", "Noodles"};
    return info;
}

// The chair's start as the preview does it: the definition to the room, then the sponsor's state.
void StartVote(CTestFrame& chair, const VoteInfo& info)
{
    const std::vector<uint8_t> record = BuildVoteInfo(info);
    ASSERT_TRUE(chair.SendData(info.bVoter, 292, record.data(), (uint16_t)record.size()));
    chair.BeginSponsoredVote(info);
}

bool ResultShown(CTestFrame& frame, const char* pszText)
{
    return PumpUntil([&] {
        return frame.m_pVoteResult->IsWindowVisible() && frame.m_pVoteResult->m_grid.GetAllText().Find(pszText) >= 0;
    });
}
} // namespace

TEST(FrameVoteTest, TheAttendeesBallotEndsTheVoteAndBothSeeTheCounts)
{
    TwoClientRoom room("framevote");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    const uint16_t wChair = pChair->GetOwnUserId();

    StartVote(*pChair, Definition(wChair, "FrameVote Lunch", 0, 1));
    CDlgVoteCast* pBallot = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (pBallot = FindBallot()) != nullptr; }));
    pBallot->m_list.SetCheck(1, TRUE);
    pBallot->OnListClick(1, FALSE);
    pBallot->SendMessage(WM_COMMAND, CDlgVoteCast::IDC_VOTE, 0);

    ASSERT_TRUE(ResultShown(*pChair, "Noodles\t1/1"));
    EXPECT_TRUE(pChair->m_pVoteResult->GetDlgItem(CDlgVoteResult::IDC_DETAIL)->IsWindowVisible());
    ASSERT_TRUE(ResultShown(*pAlice, "Noodles\t1/1"));
    EXPECT_FALSE(pAlice->m_pVoteResult->GetDlgItem(CDlgVoteResult::IDC_DETAIL)->IsWindowVisible());
    EXPECT_STREQ(pChair->m_pVoteResult->m_grid.GetAllText(), pAlice->m_pVoteResult->m_grid.GetAllText());
    EXPECT_NE(room.m_prompts.end(), std::find(room.m_prompts.begin(), room.m_prompts.end(), "Everyone has voted."));

    // The kept result file names the voter from the chair's user list.
    const std::string strFile = ReadWholeFile(pChair->m_vote.Path());
    EXPECT_NE(std::string::npos, strFile.find("name1=alice"));
    EXPECT_NE(std::string::npos, strFile.find("result1=2"));
    DeleteFileA(pChair->m_vote.Path().c_str());

    // A ballot after the end changes nothing.
    VoteReply late;
    late.choices = {1};
    const std::vector<uint8_t> record = BuildVoteReply(late);
    ASSERT_TRUE(pAlice->SendData(wChair, 293, record.data(), (uint16_t)record.size()));
    PumpFor(500);
    EXPECT_FALSE(FileExists(pChair->m_vote.Path()));
}

TEST(FrameVoteTest, APrivateResultStaysWithTheChairAndATimerEndWithoutBallotsShowsNothing)
{
    TwoClientRoom room("framevotetimer");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    const uint16_t wChair = pChair->GetOwnUserId();

    StartVote(*pChair, Definition(wChair, "FrameVote Private", 2, 0));
    CDlgVoteCast* pBallot = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (pBallot = FindBallot()) != nullptr; }));
    pBallot->SendMessage(WM_COMMAND, CDlgVoteCast::IDC_ABSTAIN, 0);
    ASSERT_TRUE(ResultShown(*pChair, "Abstained\t\t1/1"));
    // Not kept, not sent.
    EXPECT_FALSE(FileExists(pChair->m_vote.Path()));
    PumpFor(500);
    EXPECT_FALSE(pAlice->m_pVoteResult->IsWindowVisible());

    // The timer ends a vote nobody answered: nothing is shown.
    pChair->m_pVoteResult->ShowWindow(SW_HIDE);
    StartVote(*pChair, Definition(wChair, "FrameVote Private", 2, 0));
    ASSERT_TRUE(PumpUntil([&] { return (pBallot = FindBallot()) != nullptr; }));
    pChair->VMainFrame::OnVoteTimeout();
    EXPECT_FALSE(pChair->m_vote.IsOpen());
    EXPECT_FALSE(pChair->m_pVoteResult->IsWindowVisible());
    pBallot->DestroyWindow();
}

TEST(FrameVoteTest, TheVoteCommandsOpenTheirDialogsAndStartTheOutsideTool)
{
    TempDir logDir("votecommands");
    const std::string strLog = logDir.File("vote.log");
    SetEnvironmentVariableA("VOTE_TOOL_LOG", strLog.c_str());
    {
        TwoClientRoom room("framevotecmd");
        ASSERT_TRUE(room.Started()) << room.Error();
        CTestFrame* pChair = room.Join("admin", "adminpw");
        const size_t nBefore = room.m_prompts.size();
        pChair->SendMessage(WM_COMMAND, 32898, 0); // create: the tool with 1
        pChair->SendMessage(WM_COMMAND, 32896, 0); // results: the tool with 3
        pChair->EditVoteTool();                    // the vote tools' edit: the tool with 2
        pChair->SendMessage(WM_COMMAND, 32895, 0); // the template list
        pChair->SendMessage(WM_COMMAND, 32899, 0); // the vote tools
        EXPECT_EQ(nBefore + 2, room.m_prompts.size()) << "the two dialogs, no tool prompt";
        // The tools start side by side: wait for every line, in any order.
        EXPECT_TRUE(PumpUntil([&] {
            const std::string strLines = ReadWholeFile(strLog);
            return strLines.find("vote.exe\" 1") != std::string::npos &&
                   strLines.find("vote.exe\" 2") != std::string::npos &&
                   strLines.find("vote.exe\" 3") != std::string::npos;
        })) << ReadWholeFile(strLog);
        EXPECT_EQ(3, pChair->KillHelperProcesses());

        // Without the tool beside the program each command tells the user, and nothing is left to end.
        VDlgMain::s_pszVoteTool = "missing-vote.exe";
        pChair->SendMessage(WM_COMMAND, 32898, 0);
        pChair->SendMessage(WM_COMMAND, 32896, 0);
        VDlgMain::s_pszVoteTool = "vote.exe";
        const std::string strNoTool = (LPCSTR)GetLangString("IDS_LOADVOTEERR");
        EXPECT_FALSE(strNoTool.empty());
        ASSERT_EQ(nBefore + 4, room.m_prompts.size());
        EXPECT_EQ(strNoTool, room.m_prompts[nBefore + 2]);
        EXPECT_EQ(strNoTool, room.m_prompts[nBefore + 3]);
        EXPECT_EQ(0, pChair->KillHelperProcesses());
    }
    SetEnvironmentVariableA("VOTE_TOOL_LOG", NULL);
}
