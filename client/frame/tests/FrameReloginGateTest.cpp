// Prompts open when the connection is lost, answered while the relogin thread logs in: their commands stop
// at the session's relogin gate (nothing reaches the conference object from the window's thread), and what
// waits for the conference goes out once it is back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "ChairDecisions.h"
#include "DataMessage.h"
#include "DlgChangePassword.h"
#include "DlgPassword.h"
#include "DlgReconnect.h"
#include "DlgUserList.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "ReloginFixture.h"
#include "ScriptedMoothub.h"
#include "ToolbarIds.h"
#include "VotePayloads.h"

namespace
{
// The menu command that removes the user selected in the user list.
const UINT kRemoveSelectedUser = 32784;

// The own user (16) chairs the room.
std::string ChairScript()
{
    std::string s = kRoomScript;
    s.replace(s.find("login type 1"), 12, "login type 0");
    s.replace(s.find("member 16 me type=1"), 19, "member 16 me type=0");
    return s;
}

// A prompt the user opened before the loss and answers during the relogin.
struct PromptRow
{
    const char* pszWhat;
    // The conference library's commands the answer must not send from the window's thread.
    std::vector<std::string> watched;
    // Opens the prompt (from a menu command, the user list, a posted notice).
    std::function<void(FrameRoom&, CTestFrame&)> open;
    // Whether a modal dialog is the row's prompt.
    std::function<bool(CWnd*)> isPrompt;
    // The user's answer.
    std::function<void(CWnd*)> answer;
    // The answer closes the main window (no relogin to wait for afterwards).
    bool bCloses;
    // Checked once the conference is back (commands cleared before the relogin's success).
    std::function<void(FrameRoom&, CTestFrame&)> after;
};

template <class T> bool Is(CWnd* p)
{
    return dynamic_cast<T*>(p) != nullptr;
}

void EndWith(CWnd* pDialog, int nResult)
{
    static_cast<CDialog*>(pDialog)->EndDialog(nResult);
}
} // namespace

TEST(FrameReloginGateTest, PromptsAnsweredDuringTheReloginSendNothingFromTheWindowsThread)
{
    const PromptRow kRows[] = {
        {"the chair's password",
         {"ObtainChair"},
         [](FrameRoom&, CTestFrame& frame) { frame.SendMessage(WM_COMMAND, ID_TB_APPLY_CHAIR, 0); },
         Is<CDlgPassword>,
         [](CWnd* p) {
             static_cast<CDlgPassword*>(p)->m_strPassword = "chairpw";
             EndWith(p, IDOK);
         },
         false,
         [](FrameRoom& room, CTestFrame&) {
             EXPECT_TRUE(room.HasCommand("ObtainChair")) << "the rebuild applies with the password typed";
         }},
        {"the password change",
         {"ChangePassword"},
         [](FrameRoom&, CTestFrame& frame) { frame.SendMessage(WM_COMMAND, ID_TB_CHANGE_PASSWORD, 0); },
         Is<CDlgChangePassword>,
         [](CWnd* p) {
             CDlgChangePassword* pDlg = static_cast<CDlgChangePassword*>(p);
             pDlg->m_strOld = "pw";
             pDlg->m_strNew = pDlg->m_strRepeat = "newpw";
             EndWith(p, IDOK);
         },
         false, nullptr},
        {"the removal of the selected user",
         {"KickUser"},
         [](FrameRoom&, CTestFrame& frame) {
             frame.m_pUserListDlg->GetTree().SetSelectedUser(24);
             frame.SendMessage(WM_COMMAND, kRemoveSelectedUser, 0);
         },
         Is<CPromptDlg>, [](CWnd* p) { EndWith(p, IDOK); }, false, nullptr},
        {"the user list's removal",
         {"KickUser"},
         [](FrameRoom&, CTestFrame& frame) {
             CMyTreeCtr& tree = frame.m_pUserListDlg->GetTree();
             tree.SetSelectedUser(24);
             tree.RunCommand(ID_CHAIR_KICK_USER);
         },
         Is<CPromptDlg>, [](CWnd* p) { EndWith(p, IDOK); }, false, nullptr},
        {"the dismissal",
         {"SendData", "DismissConf"},
         [](FrameRoom&, CTestFrame& frame) { frame.SendMessage(WM_COMMAND, ID_TB_DISMISS, 0); },
         Is<CPromptDlg>, [](CWnd* p) { EndWith(p, IDOK); }, false, nullptr},
        {"the dismissal with the room closed",
         {"SendData", "DismissConf"},
         [](FrameRoom&, CTestFrame& frame) { frame.SendMessage(WM_COMMAND, ID_TB_DISMISS, 0); },
         Is<CPromptDlg>,
         [](CWnd* p) {
             static_cast<CPromptDlg*>(p)->m_bChecked = TRUE;
             EndWith(p, IDOK);
         },
         false, nullptr},
        {"the vote's end",
         {"SendData"},
         [](FrameRoom& room, CTestFrame& frame) {
             frame.m_strVotePath = room.m_dir.File("vote").c_str();
             frame.BeginSponsoredVote(LunchVote(16));
             VoteReply reply;
             reply.choices = {1};
             const std::vector<uint8_t> record = BuildVoteReply(reply);
             frame.OnVoteCast(24, record.data(), (uint16_t)record.size());
         },
         [](CWnd* p) {
             CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(p);
             return pPrompt != nullptr && (LPCSTR)pPrompt->m_strMessage == Lang("IDS_VOTE_RESULT_VOTE_FINISH");
         },
         [](CWnd* p) { EndWith(p, IDOK); }, false,
         [](FrameRoom& room, CTestFrame& frame) {
             // The result waited for the conference, as at the vote's timeout.
             ASSERT_TRUE(frame.m_vote.IsOpen());
             frame.VMainFrame::OnVoteTimeout();
             EXPECT_TRUE(room.HasCommand("SendData target=0 code=" + std::to_string(DM_VOTE_NOTE)));
         }},
    };
    for (const PromptRow& row : kRows)
    {
        SCOPED_TRACE(row.pszWhat);
        FrameRoom room("", ChairScript());
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        frame.ShowWindow(SW_SHOW);
        PumpFor(50);
        // The row's prompt runs; at its start the connection is lost, and while the relogin thread tries
        // (the server refuses until the row is over) the user answers.
        CWnd* pPrompt = nullptr;
        size_t nCallsBefore = SIZE_MAX;
        room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
            if (pRequest->nStage == afxModalBefore)
            {
                if (pPrompt != nullptr || !row.isPrompt(pRequest->pWnd))
                    return false;
                pPrompt = pRequest->pWnd;
                return true;
            }
            if (pRequest->nStage == afxModalShown && pRequest->pWnd == pPrompt && nCallsBefore == SIZE_MAX)
            {
                frame.m_dwReloginRetryMs = 20;
                room.Events("result Login 0x1002\non_disconnect\n");
                EXPECT_NE(nullptr, frame.m_pReconnect);
                EXPECT_TRUE(PumpUntil([&] {
                    return frame.m_pReconnect != nullptr && frame.m_pReconnect->GetAttempts() >= 2;
                }));
                nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
                row.answer(pRequest->pWnd);
            }
            return false;
        };
        row.open(room, frame);
        ASSERT_TRUE(PumpUntil([&] { return nCallsBefore != SIZE_MAX; })) << "the prompt was answered";
        PumpFor(100);
        room.m_onModal = nullptr;

        const DWORD dwWindowThread = GetCurrentThreadId();
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            for (const std::string& strName : row.watched)
                EXPECT_FALSE(calls[i].strName == strName && calls[i].dwThread == dwWindowThread) << strName;
        if (row.bCloses)
            continue;
        EXPECT_TRUE(frame.IsRelogging());
        room.m_pScript->ClearCommands();
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(Reconnected(frame));
        if (row.after)
            row.after(room, frame);
    }
}
