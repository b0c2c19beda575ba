// Windows opened before a loss and used while the relogin runs: what they would send does not go out, the
// window tells the user so, and it stays as it was, for the user to try again once the conference is back.
// What waited on another user ends at the loss instead, as at that user's leave.
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "ChatGroupHostImpl.h"
#include "DlgCreateChatGroup.h"
#include "DlgDocOpen.h"
#include "DlgFileTransfer.h"
#include "DlgManageChatGroup.h"
#include "DlgRemoteControl.h"
#include "DlgSelectReceiver.h"
#include "DlgVoteCast.h"
#include "DlgVoteCreate.h"
#include "FakeWhiteboard.h"
#include "ReloginFixture.h"
#include "ScriptedMoothub.h"
#include "TestFiles.h"

namespace
{
typedef std::function<void(const std::function<void()>&)> During;

// A window opened before the loss and the user's step in it during the relogin.
struct DroppedStep
{
    const char* pszWhat;
    // Opens the window, hands the step to `during` (which delivers the loss, waits for the relogin thread's
    // attempts and takes the step; a modal dialog calls it from inside its loop), then checks that the window
    // is as it was.
    std::function<void(FrameRoom&, CTestFrame&, const During&)> run;
};

const char* const kOfferId = "{0A1B2C3D-0000-4000-8000-000000000002}";

// An offer from bob, selected in the file window.
CDlgFileTransfer& OfferFromBob(CTestFrame& frame)
{
    CDlgFileTransfer& files = *frame.m_pFileTransfer;
    files.OnFileOffer(kOfferId, 100, "notes.txt", 24);
    files.m_listReceive.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    return files;
}

// A ballot with "Noodles" chosen and a button pressed during the relogin: it stays open with the choice.
void BallotStep(CTestFrame& frame, const During& during, int nButton)
{
    CDlgVoteCast* pBallot = CDlgVoteCast::Open(frame.GetVoteHost(), LunchVote(24));
    ASSERT_NE(nullptr, pBallot);
    const HWND hBallot = pBallot->m_hWnd;
    pBallot->OnListClick(1, FALSE);
    pBallot->m_list.SetCheck(1, TRUE);
    during([&] { pBallot->SendMessage(WM_COMMAND, nButton, 0); });
    ASSERT_TRUE(::IsWindow(hBallot)) << "the ballot stays open";
    EXPECT_EQ(1, pBallot->GetRemembered());
    EXPECT_TRUE(pBallot->m_list.GetCheck(1)) << "with its choice";
    pBallot->DestroyWindow();
}

// The chat-group manager over private group 5 of the own user and bob (and carol when bCarol), driven from
// inside its modal loop; the step then checks the dialog while it is still open.
void ManagerStep(FrameRoom& room, CTestFrame& frame, bool bCarol,
                 const std::function<void(CDlgManageChatGroup&)>& step)
{
    frame.GetOwnPrivateSpeak()->dwGroupID = 5;
    frame.GetUserPrivateSpeak(24)->dwGroupID = 5;
    if (bCarol)
        frame.GetUserPrivateSpeak(32)->dwGroupID = 5;
    CChatGroupHostImpl host(frame);
    CDlgManageChatGroup dlg(host, &frame);
    bool bShown = false;
    room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
        if (pRequest->pWnd != &dlg)
            return false;
        if (pRequest->nStage == afxModalShown)
        {
            bShown = true;
            step(dlg);
            if (dlg.m_nModalResult == -1)
                dlg.EndDialog(IDCANCEL);
        }
        return true;
    };
    dlg.DoModal();
    room.m_onModal = nullptr;
    EXPECT_TRUE(bShown);
}
} // namespace

// Every step that would send from a window opened before the loss, taken while the relogin thread logs in:
// nothing is sent from the window's thread, the window tells the user that nothing was sent, and the window
// is left as it was (no send row added, no row marked, the ballot and the dialogs still open with their
// choices).
TEST(FrameReloginDropTest, WhatCannotBeSentDuringTheReloginIsToldAndLeftToTryAgain)
{
    const DroppedStep kSteps[] = {
        {"the picker's choice of a file",
         [](FrameRoom& room, CTestFrame& frame, const During& during) {
             CDlgFileTransfer& files = *frame.m_pFileTransfer;
             files.ShowWindow(SW_SHOW);
             const std::string strFile = room.m_dir.File("report.txt");
             WriteWholeFile(strFile, "report");
             bool bOpen = false, bTicked = false;
             room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
                 if (CFileDialog* pFile = dynamic_cast<CFileDialog*>(pRequest->pWnd))
                 {
                     if (pRequest->nStage == afxModalBefore)
                         lstrcpynA(pFile->m_ofn.lpstrFile, strFile.c_str(), (int)pFile->m_ofn.nMaxFile);
                     return false; // answered with OK
                 }
                 CDlgSelectReceiver* pPicker = dynamic_cast<CDlgSelectReceiver*>(pRequest->pWnd);
                 if (pPicker == nullptr)
                     return false;
                 if (pRequest->nStage == afxModalShown)
                 {
                     during([&] {
                         ASSERT_GT(pPicker->m_listUsers.GetItemCount(), 0) << "listed before the loss";
                         pPicker->m_listUsers.SetCheck(0, TRUE);
                         ClickIn(*pPicker, IDOK);
                     });
                     bOpen = pPicker->m_nModalResult == -1;
                     bTicked = pPicker->m_listUsers.GetCheck(0) != FALSE;
                     pPicker->EndDialog(IDCANCEL);
                 }
                 return true;
             };
             ClickIn(files, CDlgFileTransfer::IDC_SEND);
             room.m_onModal = nullptr;
             EXPECT_TRUE(bOpen) << "the picker stays open";
             EXPECT_TRUE(bTicked) << "with its ticks";
             EXPECT_EQ(0, files.GetSendCount()) << "no row waits for an answer";
         }},
        {"the ballot's vote",
         [](FrameRoom&, CTestFrame& frame, const During& during) {
             BallotStep(frame, during, CDlgVoteCast::IDC_VOTE);
         }},
        {"the ballot's abstention",
         [](FrameRoom&, CTestFrame& frame, const During& during) {
             BallotStep(frame, during, CDlgVoteCast::IDC_ABSTAIN);
         }},
        {"the vote preview's start",
         [](FrameRoom& room, CTestFrame& frame, const During& during) {
             frame.m_strVotePath = room.m_dir.File("vote").c_str();
             CDlgVoteCreate* pPreview = frame.GetVoteHost()->GetVotePreview();
             ASSERT_NE(nullptr, pPreview);
             const VoteInfo vote = LunchVote(16);
             pPreview->SetVoteInfo(&vote);
             pPreview->ShowPreview();
             during([&] { ClickIn(*pPreview, CDlgVoteCreate::IDC_START); });
             EXPECT_TRUE(pPreview->IsWindowVisible()) << "the preview stays";
             EXPECT_FALSE(frame.m_vote.IsOpen()) << "a vote nobody was told of does not begin";
         }},
        {"the document open dialog's OK",
         [](FrameRoom&, CTestFrame& frame, const During& during) {
             CDlgDocOpen& dlg = *frame.m_pDocOpen;
             dlg.Reset(TRUE);
             dlg.ShowWindow(SW_SHOW);
             dlg.SetDlgItemText(CDlgDocOpen::IDC_PATH, "C:\\d\\p.jpg");
             dlg.CheckDlgButton(CDlgDocOpen::IDC_OPEN_LOCAL, BST_CHECKED);
             dlg.CheckDlgButton(CDlgDocOpen::IDC_STORE, BST_UNCHECKED);
             during([&] {
                 WhiteboardCalls().clear();
                 ClickIn(dlg, CDlgDocOpen::IDC_OK);
                 for (const std::string& s : WhiteboardCalls())
                     EXPECT_EQ(std::string::npos, s.find("OpenDocument")) << "the board is logged out";
             });
             EXPECT_TRUE(dlg.IsWindowVisible()) << "the dialog stays";
             CString strPath;
             dlg.GetDlgItemText(CDlgDocOpen::IDC_PATH, strPath);
             EXPECT_STREQ("C:\\d\\p.jpg", strPath);
             EXPECT_EQ(BST_CHECKED, (int)dlg.IsDlgButtonChecked(CDlgDocOpen::IDC_OPEN_LOCAL));
         }},
        {"the chat-group dialog's create",
         [](FrameRoom& room, CTestFrame& frame, const During& during) {
             CChatGroupHostImpl host(frame);
             CDlgCreateChatGroup dlg(host, &frame);
             bool bOpen = false;
             int nTicked = 0;
             room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
                 if (pRequest->pWnd != &dlg)
                     return false;
                 if (pRequest->nStage == afxModalShown)
                 {
                     during([&] {
                         for (int i = 0; i < dlg.m_list.GetItemCount(); i++)
                             dlg.m_list.SetCheck(i, TRUE);
                         ClickIn(dlg, CDlgCreateChatGroup::IDC_CREATE);
                     });
                     bOpen = dlg.m_nModalResult == -1;
                     for (int i = 0; i < dlg.m_list.GetItemCount(); i++)
                         nTicked += dlg.m_list.GetCheck(i) ? 1 : 0;
                     if (dlg.m_nModalResult == -1)
                         dlg.EndDialog(IDCANCEL);
                 }
                 return true;
             };
             dlg.DoModal();
             room.m_onModal = nullptr;
             EXPECT_TRUE(bOpen) << "the dialog stays open";
             EXPECT_GE(nTicked, 2) << "with its ticks";
         }},
        {"the chat-group manager's addition",
         [](FrameRoom& room, CTestFrame& frame, const During& during) {
             ManagerStep(room, frame, false, [&](CDlgManageChatGroup& dlg) {
                 ASSERT_EQ(1, dlg.m_free.GetItemCount()) << "carol is free";
                 during([&] {
                     dlg.m_free.SetCheck(0, TRUE);
                     ClickIn(dlg, CDlgManageChatGroup::IDC_ADD);
                 });
                 EXPECT_EQ(1, dlg.m_free.GetItemCount());
                 EXPECT_TRUE(dlg.m_free.GetCheck(0)) << "still ticked";
             });
         }},
        {"the chat-group manager's removal",
         [](FrameRoom& room, CTestFrame& frame, const During& during) {
             ManagerStep(room, frame, true, [&](CDlgManageChatGroup& dlg) {
                 const int nMembers = dlg.m_members.GetItemCount();
                 ASSERT_GE(nMembers, 3);
                 during([&] {
                     dlg.m_members.SetCheck(nMembers - 1, TRUE);
                     ClickIn(dlg, CDlgManageChatGroup::IDC_REMOVE);
                 });
                 EXPECT_EQ(nMembers, dlg.m_members.GetItemCount());
                 EXPECT_TRUE(dlg.m_members.GetCheck(nMembers - 1)) << "still ticked";
             });
         }},
        {"the chat-group manager's dismissal",
         [](FrameRoom& room, CTestFrame& frame, const During& during) {
             ManagerStep(room, frame, false, [&](CDlgManageChatGroup& dlg) {
                 during([&] { ClickIn(dlg, CDlgManageChatGroup::IDC_DISMISS); });
                 EXPECT_EQ(1, dlg.m_groups.GetCount()) << "the group is still listed";
             });
         }},
    };
    for (const DroppedStep& s : kSteps)
    {
        SCOPED_TRACE(s.pszWhat);
        FrameRoom room("", ThreeMemberScript());
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        frame.m_strReceivePath = room.m_dir.File("received").c_str();
        frame.ShowWindow(SW_SHOW);
        PumpFor(50);
        size_t nCallsBefore = SIZE_MAX, nPromptsBefore = 0;
        std::vector<std::string> told;
        const During during = [&](const std::function<void()>& step) {
            ASSERT_TRUE(LoseConnection(room, frame));
            nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
            nPromptsBefore = room.m_prompts.size();
            frame.m_strStatus.Empty();
            step();
            told.assign(room.m_prompts.begin() + (long)nPromptsBefore, room.m_prompts.end());
            told.push_back((LPCSTR)frame.m_strStatus);
        };
        s.run(room, frame, during);
        ASSERT_NE(SIZE_MAX, nCallsBefore) << "the step ran";
        PumpFor(100);
        // Nothing from the window's thread since the step (the relogin thread's logins alone).
        const DWORD dwWindowThread = GetCurrentThreadId();
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
        std::string strTold;
        for (const std::string& t : told)
            strTold += "[" + t + "]";
        EXPECT_NE(told.end(), std::find(told.begin(), told.end(), Lang("IDS_RELOGIN_NOT_SENT")))
            << "the user is told: " << strTold;
        EXPECT_TRUE(frame.IsRelogging());
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(Reconnected(frame));
    }
}

// A file exchange with bob from before the loss waits on bob, to whom this user has now left: the file window
// ends it at the loss as at bob's leave, with the text it has for that. The button pressed during the relogin
// sends nothing and asks nothing, and after the reconnection the row still says that it ended.
TEST(FrameReloginDropTest, WhatWaitsOnAnotherUserEndsAtTheLoss)
{
    const struct
    {
        const char* pszWhat;
        bool bSend;     // a send row to bob, else bob's offer
        bool bAccepted; // bob's offer accepted before the loss
        int nButton;    // pressed during the relogin
        int nState;
        const char* pszKey;
    } kRows[] = {
        {"bob's offer, accepted during the relogin", false, false, CDlgFileTransfer::IDC_ACCEPT,
         RECV_WITHDRAWN, "IDS_MES66"},
        {"bob's offer, refused during the relogin", false, false, CDlgFileTransfer::IDC_REFUSE,
         RECV_WITHDRAWN, "IDS_MES66"},
        {"bob's accepted offer, stopped during the relogin", false, true, CDlgFileTransfer::IDC_STOP_RECEIVE,
         RECV_WITHDRAWN, "IDS_MES66"},
        {"the offer to bob, stopped during the relogin", true, false, CDlgFileTransfer::IDC_STOP_SEND,
         SEND_ENDED, "IDS_MES79"},
    };
    for (const auto& r : kRows)
    {
        SCOPED_TRACE(r.pszWhat);
        FrameRoom room("", ThreeMemberScript());
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        frame.m_strReceivePath = room.m_dir.File("received").c_str();
        CDlgFileTransfer& files = *frame.m_pFileTransfer;
        files.ShowWindow(SW_SHOW);
        if (r.bSend)
        {
            files.AddSendEntry(SendRowTo(24, "bob"));
            files.m_listSend.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        }
        else
        {
            OfferFromBob(frame);
            if (r.bAccepted)
                ClickIn(files, CDlgFileTransfer::IDC_ACCEPT);
        }
        CListCtrl& list = r.bSend ? files.m_listSend : files.m_listReceive;
        auto ended = [&] {
            const FileTransferEntry e = r.bSend ? files.GetSendEntry(0) : files.GetReceiveEntry(0);
            return e.bState == r.nState && e.nTaskId == 0 &&
                   std::string((LPCSTR)list.GetItemText(0, 3)) == Lang(r.pszKey);
        };
        ASSERT_FALSE(ended()) << "waiting before the loss";
        ASSERT_TRUE(LoseConnection(room, frame));
        EXPECT_TRUE(ended()) << "at the loss: " << (LPCSTR)list.GetItemText(0, 3);
        const size_t nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
        const size_t nPromptsBefore = room.m_prompts.size();
        ClickIn(files, r.nButton);
        EXPECT_TRUE(ended()) << "after the button: " << (LPCSTR)list.GetItemText(0, 3);
        EXPECT_EQ(nPromptsBefore, room.m_prompts.size()) << "nothing to tell: nothing waited";
        const DWORD dwWindowThread = GetCurrentThreadId();
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < calls.size(); i++)
            EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(Reconnected(frame));
        EXPECT_TRUE(ended()) << "after the reconnection: " << (LPCSTR)list.GetItemText(0, 3);
    }
}
