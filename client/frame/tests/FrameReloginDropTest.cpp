// Windows opened before a loss and used while the relogin runs: what they would send does not go out, the
// window tells the user so in a note beside the reconnect notice, and it stays as it was; tried again once the
// conference is back, it goes out. What waited on another user ends at the loss instead, as at that user's
// leave.
#include <gtest/gtest.h>

#include <afxdlgs.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "ChairDecisions.h"
#include "ChatGroupHostImpl.h"
#include "DataMessage.h"
#include "DlgChat.h"
#include "DlgCreateChatGroup.h"
#include "DlgDocOpen.h"
#include "DlgFileTransfer.h"
#include "DlgManageChatGroup.h"
#include "DlgRemoteControl.h"
#include "DlgSelectReceiver.h"
#include "DlgUserList.h"
#include "DlgVoteCast.h"
#include "DlgVoteCreate.h"
#include "FakeWhiteboard.h"
#include "PromptDlg.h"
#include "ReloginFixture.h"
#include "ScriptedMoothub.h"
#include "TestFiles.h"

namespace
{
typedef std::function<void(const std::function<void()>&)> During;
typedef std::function<bool(const AFX_MODAL_REQUEST*)> Dialogs;

// What a row's step, taken again once the conference is back, is to do: send a command to the conference,
// call the board, or tell the user (by a language text) that what it was for has ended.
struct Retry
{
    enum Kind
    {
        SENDS,
        BOARD,
        SAYS,
        // Not taken again: the script's relogin does not list the room's users again in the user list.
        UNTRIED,
    } kind;
    std::string strWhat;
};

Retry Sends(const std::string& strCommand)
{
    return {Retry::SENDS, strCommand};
}

Retry SendsData(uint16_t wTarget, uint16_t wCode)
{
    return Sends("SendData target=" + std::to_string(wTarget) + " code=" + std::to_string(wCode));
}

// What the row hands its step to, and the row's own modal dialogs.
struct Drop
{
    FrameRoom& room;
    CTestFrame& frame;
    // Delivers the loss, waits for the relogin thread's attempts and takes the step (a modal dialog calls it
    // from inside its loop).
    During during;
    // Lets the server take the login, waits for the way back and takes the step again.
    During again;
    // Asked at each modal request but the notes: TRUE lets the row's dialog run (the row drives it at its
    // afxModalShown request); the others are answered with OK.
    Dialogs dialogs;
};

// A window opened before the loss and the user's step in it during the relogin.
struct DroppedStep
{
    const char* pszWhat;
    Retry retry;
    // Opens the window, hands the step to `during`, checks that the window is as it was, then hands the same
    // step to `again`.
    std::function<void(Drop&)> run;
};

// The menu command that removes the user selected in the user list.
const UINT kRemoveSelectedUser = 32784;

const char* const kOfferId = "{0A1B2C3D-0000-4000-8000-000000000002}";

// An offer from bob, selected in the file window.
CDlgFileTransfer& OfferFromBob(CTestFrame& frame)
{
    CDlgFileTransfer& files = *frame.m_pFileTransfer;
    files.OnFileOffer(kOfferId, 100, "notes.txt", 24);
    files.m_listReceive.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    return files;
}

// A ballot with "Noodles" chosen and a button pressed during the relogin: it stays open with the choice; the
// button pressed again sends the ballot and closes it.
void BallotStep(const Drop& drop, int nButton)
{
    CDlgVoteCast* pBallot = CDlgVoteCast::Open(drop.frame.GetVoteHost(), LunchVote(24));
    ASSERT_NE(nullptr, pBallot);
    const HWND hBallot = pBallot->m_hWnd;
    pBallot->OnListClick(1, FALSE);
    pBallot->m_list.SetCheck(1, TRUE);
    const auto step = [&] { pBallot->SendMessage(WM_COMMAND, nButton, 0); };
    drop.during(step);
    ASSERT_TRUE(::IsWindow(hBallot)) << "the ballot stays open";
    EXPECT_EQ(1, pBallot->GetRemembered());
    EXPECT_TRUE(pBallot->m_list.GetCheck(1)) << "with its choice";
    drop.again(step);
    EXPECT_FALSE(::IsWindow(hBallot)) << "the ballot went out";
    if (::IsWindow(hBallot))
        pBallot->DestroyWindow();
}

// The chat-group manager over private group 5 of the own user and bob (and carol when bCarol), driven from
// inside its modal loop; the step then checks the dialog while it is still open.
void ManagerStep(Drop& drop, bool bCarol, const std::function<void(CDlgManageChatGroup&)>& step)
{
    CTestFrame& frame = drop.frame;
    frame.GetOwnPrivateSpeak()->dwGroupID = 5;
    frame.GetUserPrivateSpeak(24)->dwGroupID = 5;
    if (bCarol)
        frame.GetUserPrivateSpeak(32)->dwGroupID = 5;
    CChatGroupHostImpl host(frame);
    CDlgManageChatGroup dlg(host, &frame);
    bool bShown = false;
    drop.dialogs = [&](const AFX_MODAL_REQUEST* pRequest) {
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
    drop.dialogs = nullptr;
    EXPECT_TRUE(bShown);
}

// A prompt of the main window with this text, run for the row: its OK taken during the relogin, then again
// once the conference is back (`ask` opens it each time). bCloseRoom ticks the prompt's box.
void QuestionStep(Drop& drop, const std::string& strQuestion, bool bCloseRoom, const std::function<void()>& ask,
                  bool bAgain = true)
{
    int nAsked = 0;
    drop.dialogs = [&](const AFX_MODAL_REQUEST* pRequest) {
        CPromptDlg* pQuestion = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
        if (pQuestion == nullptr || (LPCSTR)pQuestion->m_strMessage != strQuestion)
            return false;
        if (pRequest->nStage == afxModalShown)
        {
            const auto answer = [pQuestion, bCloseRoom] {
                if (bCloseRoom)
                    pQuestion->m_chkOption.SetCheck(BST_CHECKED);
                ClickIn(*pQuestion, IDOK);
            };
            (nAsked++ == 0 ? drop.during : drop.again)(answer);
        }
        return true;
    };
    ask();
    EXPECT_EQ(1, nAsked);
    EXPECT_FALSE(drop.frame.m_bForcedClose) << "the window stays";
    if (bAgain)
    {
        ask();
        EXPECT_EQ(2, nAsked);
    }
    drop.dialogs = nullptr;
}

// The reconnect notice, when it shows, and a note's OK button: the button is clear of the notice, and the
// point at its centre is the button's (the notice raised above every window first, as its timer does).
void ExpectReachable(CTestFrame& frame, CPromptDlg& note)
{
    const HWND hNote = note.m_hWnd;
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hNote) != FALSE; })) << "the note shows";
    ASSERT_NE(nullptr, frame.m_pReconnect);
    const HWND hNotice = frame.m_pReconnect->m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(hNotice));
    ::SendMessage(hNotice, WM_TIMER, CDlgReconnect::TIMER_TOPMOST, 0);
    const HWND hButton = ::GetDlgItem(hNote, IDOK);
    RECT rcButton, rcNotice, rcOverlap;
    ASSERT_TRUE(::GetWindowRect(hButton, &rcButton));
    ASSERT_TRUE(::GetWindowRect(hNotice, &rcNotice));
    EXPECT_FALSE(::IntersectRect(&rcOverlap, &rcButton, &rcNotice)) << "the notice covers the button";
    const POINT centre = {(rcButton.left + rcButton.right) / 2, (rcButton.top + rcButton.bottom) / 2};
    EXPECT_EQ(hButton, ::WindowFromPoint(centre)) << "a click at the button reaches it";
}
} // namespace

// Every step that would send from a window opened before the loss, taken while the relogin thread logs in:
// nothing is sent from the window's thread, the window tells the user that nothing was sent (in a note whose
// button the reconnect notice does not cover), and the window is left as it was (no send row added, no row
// marked, the ballot and the dialogs still open with their choices). Taken again once the conference is back,
// the step does what its row expects.
TEST(FrameReloginDropTest, WhatCannotBeSentDuringTheReloginIsToldAndLeftToTryAgain)
{
    const DroppedStep kSteps[] = {
        {"the picker's choice of a file", SendsData(24, DM_FILE_SEND),
         [](Drop& drop) {
             CDlgFileTransfer& files = *drop.frame.m_pFileTransfer;
             files.ShowWindow(SW_SHOW);
             const std::string strFile = drop.room.m_dir.File("report.txt");
             WriteWholeFile(strFile, "report");
             bool bOpen = false, bTicked = false, bSent = false;
             drop.dialogs = [&](const AFX_MODAL_REQUEST* pRequest) {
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
                     int nBob = -1;
                     for (int i = 0; i < pPicker->m_listUsers.GetItemCount(); i++)
                         if (pPicker->m_listUsers.GetItemText(i, 0) == "bob")
                             nBob = i;
                     EXPECT_GE(nBob, 0) << "listed before the loss";
                     const auto step = [&] {
                         pPicker->m_listUsers.SetCheck(nBob, TRUE);
                         ClickIn(*pPicker, IDOK);
                     };
                     drop.during(step);
                     bOpen = pPicker->m_nModalResult == -1;
                     bTicked = pPicker->m_listUsers.GetCheck(nBob) != FALSE;
                     EXPECT_EQ(0, files.GetSendCount()) << "no row waits for an answer";
                     drop.again(step);
                     bSent = pPicker->m_nModalResult != -1;
                     if (pPicker->m_nModalResult == -1)
                         pPicker->EndDialog(IDCANCEL);
                 }
                 return true;
             };
             ClickIn(files, CDlgFileTransfer::IDC_SEND);
             drop.dialogs = nullptr;
             EXPECT_TRUE(bOpen) << "the picker stays open";
             EXPECT_TRUE(bTicked) << "with its ticks";
             EXPECT_TRUE(bSent) << "the picker closes once the offer went";
             EXPECT_EQ(1, files.GetSendCount()) << "the offer's row";
         }},
        {"the ballot's vote", SendsData(24, DM_VOTE_CAST),
         [](Drop& drop) { BallotStep(drop, CDlgVoteCast::IDC_VOTE); }},
        {"the ballot's abstention", SendsData(24, DM_VOTE_CAST),
         [](Drop& drop) { BallotStep(drop, CDlgVoteCast::IDC_ABSTAIN); }},
        {"the vote preview's start", SendsData(0, DM_VOTE_START),
         [](Drop& drop) {
             CTestFrame& frame = drop.frame;
             frame.m_strVotePath = drop.room.m_dir.File("vote").c_str();
             CDlgVoteCreate* pPreview = frame.GetVoteHost()->GetVotePreview();
             ASSERT_NE(nullptr, pPreview);
             const VoteInfo vote = LunchVote(16);
             pPreview->SetVoteInfo(&vote);
             pPreview->ShowPreview();
             const auto step = [&] { ClickIn(*pPreview, CDlgVoteCreate::IDC_START); };
             drop.during(step);
             EXPECT_TRUE(pPreview->IsWindowVisible()) << "the preview stays";
             EXPECT_FALSE(frame.m_vote.IsOpen()) << "a vote nobody was told of does not begin";
             drop.again(step);
             EXPECT_TRUE(frame.m_vote.IsOpen()) << "the vote begins";
         }},
        {"the document open dialog's OK", {Retry::BOARD, "OpenDocument"},
         [](Drop& drop) {
             CDlgDocOpen& dlg = *drop.frame.m_pDocOpen;
             dlg.Reset(TRUE);
             dlg.ShowWindow(SW_SHOW);
             dlg.SetDlgItemText(CDlgDocOpen::IDC_PATH, "C:\\d\\p.jpg");
             dlg.CheckDlgButton(CDlgDocOpen::IDC_OPEN_LOCAL, BST_CHECKED);
             dlg.CheckDlgButton(CDlgDocOpen::IDC_STORE, BST_UNCHECKED);
             drop.during([&] {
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
             drop.again([&] { ClickIn(dlg, CDlgDocOpen::IDC_OK); });
         }},
        {"the chat-group dialog's create", SendsData(24, DM_PRIVATE_SPEAK_ENTER),
         [](Drop& drop) {
             CChatGroupHostImpl host(drop.frame);
             CDlgCreateChatGroup dlg(host, &drop.frame);
             bool bOpen = false;
             int nTicked = 0;
             drop.dialogs = [&](const AFX_MODAL_REQUEST* pRequest) {
                 if (pRequest->pWnd != &dlg)
                     return false;
                 if (pRequest->nStage == afxModalShown)
                 {
                     const auto step = [&] {
                         for (int i = 0; i < dlg.m_list.GetItemCount(); i++)
                             dlg.m_list.SetCheck(i, TRUE);
                         ClickIn(dlg, CDlgCreateChatGroup::IDC_CREATE);
                     };
                     drop.during(step);
                     bOpen = dlg.m_nModalResult == -1;
                     for (int i = 0; i < dlg.m_list.GetItemCount(); i++)
                         nTicked += dlg.m_list.GetCheck(i) ? 1 : 0;
                     drop.again(step);
                     if (dlg.m_nModalResult == -1)
                         dlg.EndDialog(IDCANCEL);
                 }
                 return true;
             };
             dlg.DoModal();
             drop.dialogs = nullptr;
             EXPECT_TRUE(bOpen) << "the dialog stays open";
             EXPECT_GE(nTicked, 2) << "with its ticks";
         }},
        {"the chat-group manager's addition", SendsData(32, DM_PRIVATE_SPEAK_ENTER),
         [](Drop& drop) {
             ManagerStep(drop, false, [&](CDlgManageChatGroup& dlg) {
                 ASSERT_EQ(1, dlg.m_free.GetItemCount()) << "carol is free";
                 const auto step = [&] {
                     dlg.m_free.SetCheck(0, TRUE);
                     ClickIn(dlg, CDlgManageChatGroup::IDC_ADD);
                 };
                 drop.during(step);
                 EXPECT_EQ(1, dlg.m_free.GetItemCount());
                 EXPECT_TRUE(dlg.m_free.GetCheck(0)) << "still ticked";
                 drop.again(step);
             });
         }},
        {"the chat-group manager's removal", SendsData(32, DM_PRIVATE_SPEAK_EXIT),
         [](Drop& drop) {
             ManagerStep(drop, true, [&](CDlgManageChatGroup& dlg) {
                 const int nMembers = dlg.m_members.GetItemCount();
                 ASSERT_GE(nMembers, 3);
                 const auto step = [&] {
                     dlg.m_members.SetCheck(nMembers - 1, TRUE);
                     ClickIn(dlg, CDlgManageChatGroup::IDC_REMOVE);
                 };
                 drop.during(step);
                 EXPECT_EQ(nMembers, dlg.m_members.GetItemCount());
                 EXPECT_TRUE(dlg.m_members.GetCheck(nMembers - 1)) << "still ticked";
                 drop.again(step);
             });
         }},
        {"the chat-group manager's dismissal", SendsData(24, DM_PRIVATE_SPEAK_EXIT),
         [](Drop& drop) {
             ManagerStep(drop, false, [&](CDlgManageChatGroup& dlg) {
                 drop.during([&] { ClickIn(dlg, CDlgManageChatGroup::IDC_DISMISS); });
                 EXPECT_EQ(1, dlg.m_groups.GetCount()) << "the group is still listed";
                 drop.again([&] {
                     // The server keeps bob's group, which his record holds; the script's relogin lists him anew.
                     drop.frame.GetUserPrivateSpeak(24)->dwGroupID = 5;
                     ClickIn(dlg, CDlgManageChatGroup::IDC_DISMISS);
                 });
             });
         }},
        {"the dismissal's question", SendsData(0, DM_DISMISS),
         [](Drop& drop) {
             QuestionStep(drop, Lang("IDS_CLOSECONF"), false, [&] { drop.frame.DismissConference(); });
         }},
        {"the dismissal's question with the room closed", Sends("DismissConf"),
         [](Drop& drop) {
             QuestionStep(drop, Lang("IDS_CLOSECONF"), true, [&] { drop.frame.DismissConference(); });
         }},
        {"the menu's removal of the selected user", {Retry::UNTRIED, ""},
         [](Drop& drop) {
             CTestFrame& frame = drop.frame;
             std::string strQuestion = Lang("IDS_MES15");
             strQuestion.replace(strQuestion.find("%s"), 2, "bob");
             QuestionStep(drop, strQuestion, false, [&] {
                 frame.m_pUserListDlg->GetTree().SetSelectedUser(24);
                 frame.SendMessage(WM_COMMAND, kRemoveSelectedUser, 0);
             }, false);
         }},
        {"the user list's removal of a user", {Retry::UNTRIED, ""},
         [](Drop& drop) {
             CDlgUserList& list = *drop.frame.m_pUserListDlg;
             QuestionStep(drop, Lang("IDS_MES5"), false, [&] {
                 list.GetTree().SetSelectedUser(24);
                 list.GetTree().RunCommand(ID_CHAIR_KICK_USER);
             }, false);
         }},
        {"a chat line", SendsData(0, DM_CHAT),
         [](Drop& drop) {
             CDlgChat& chat = *drop.frame.m_pChat;
             chat.m_recipients.SetCurSel(0);
             chat.m_input.SetWindowText("held line");
             const auto step = [&] { chat.OnSend(); };
             drop.during(step);
             CString strInput;
             chat.m_input.GetWindowText(strInput);
             EXPECT_STREQ("held line", strInput) << "the line waits in the input";
             drop.again(step);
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
        size_t nCallsBefore = SIZE_MAX, nPromptsBefore = 0, nNotes = 0, nNotesChecked = 0;
        size_t nCallsAgain = SIZE_MAX, nCommandsBefore = SIZE_MAX, nBoardBefore = 0, nPromptsAgain = 0;
        std::vector<std::string> told, toldAgain;
        bool bTold = false;
        // What the user was told since the step during the relogin.
        const auto collectTold = [&] {
            if (bTold || nCallsBefore == SIZE_MAX)
                return;
            bTold = true;
            told.assign(room.m_prompts.begin() + (long)nPromptsBefore, room.m_prompts.end());
            told.push_back((LPCSTR)frame.m_strStatus);
        };
        Drop drop{room, frame, nullptr, nullptr, nullptr};
        drop.during = [&](const std::function<void()>& step) {
            ASSERT_TRUE(LoseConnection(room, frame));
            nCallsBefore = ScriptedMoothub::Calls(room.m_pScript).size();
            nPromptsBefore = room.m_prompts.size();
            frame.m_strStatus.Empty();
            step();
            EXPECT_TRUE(frame.IsRelogging());
        };
        drop.again = [&](const std::function<void()>& step) {
            collectTold();
            nCallsAgain = ScriptedMoothub::Calls(room.m_pScript).size();
            room.m_pScript->RunScript("result Login 0\n");
            ASSERT_TRUE(Reconnected(frame));
            nCommandsBefore = room.Commands(s.retry.strWhat).size();
            nBoardBefore = WhiteboardCalls().size();
            nPromptsAgain = room.m_prompts.size();
            frame.m_strStatus.Empty();
            step();
            toldAgain.assign(room.m_prompts.begin() + (long)nPromptsAgain, room.m_prompts.end());
            toldAgain.push_back((LPCSTR)frame.m_strStatus);
        };
        // The notes that nothing was sent run, each checked for the mouse's reach while the notice shows; every
        // other modal dialog is the row's or is answered with OK.
        const std::string strNotSent = Lang("IDS_RELOGIN_NOT_SENT");
        room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
            CPromptDlg* pNote = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
            if (pNote == nullptr || (LPCSTR)pNote->m_strMessage != strNotSent)
                return drop.dialogs && drop.dialogs(pRequest);
            if (pRequest->nStage == afxModalBefore)
            {
                room.m_prompts.push_back(strNotSent);
                nNotes++;
            }
            else if (pRequest->nStage == afxModalShown)
            {
                if (frame.m_pReconnect != nullptr)
                {
                    ExpectReachable(frame, *pNote);
                    nNotesChecked++;
                }
                pNote->EndDialog(IDOK);
            }
            return true;
        };
        s.run(drop);
        ASSERT_NE(SIZE_MAX, nCallsBefore) << "the step ran";
        collectTold();
        std::string strTold;
        for (const std::string& t : told)
            strTold += "[" + t + "]";
        EXPECT_NE(told.end(), std::find(told.begin(), told.end(), strNotSent)) << "the user is told: " << strTold;
        EXPECT_EQ(nNotes, nNotesChecked) << "every note shows beside the notice";
        // Tried again once the conference is back.
        if (s.retry.kind == Retry::UNTRIED)
            nCallsAgain = ScriptedMoothub::Calls(room.m_pScript).size();
        if (nCallsAgain == SIZE_MAX)
        {
            ADD_FAILURE() << "the step was not taken again";
            room.m_onModal = nullptr;
            continue;
        }
        // Nothing from the window's thread between the step and the way back (the relogin thread's logins
        // alone).
        const DWORD dwWindowThread = GetCurrentThreadId();
        const std::vector<ScriptedMoothub::Call> calls = ScriptedMoothub::Calls(room.m_pScript);
        for (size_t i = nCallsBefore; i < nCallsAgain; i++)
            EXPECT_NE(dwWindowThread, calls[i].dwThread) << calls[i].strName;
        switch (s.retry.kind)
        {
        case Retry::SENDS:
            EXPECT_TRUE(PumpUntil([&] { return room.Commands(s.retry.strWhat).size() > nCommandsBefore; }))
                << "sent: " << s.retry.strWhat;
            break;
        case Retry::BOARD:
            EXPECT_TRUE(PumpUntil([&] {
                const std::vector<std::string>& board = WhiteboardCalls();
                return std::any_of(board.begin() + (long)std::min(nBoardBefore, board.size()), board.end(),
                                   [&](const std::string& c) { return c.find(s.retry.strWhat) != std::string::npos; });
            })) << "the board is asked: " << s.retry.strWhat;
            break;
        case Retry::UNTRIED:
            break;
        case Retry::SAYS:
            EXPECT_NE(toldAgain.end(), std::find(toldAgain.begin(), toldAgain.end(), Lang(s.retry.strWhat.c_str())))
                << s.retry.strWhat;
            break;
        }
        if (s.retry.kind != Retry::SAYS)
        {
            EXPECT_EQ(toldAgain.end(), std::find(toldAgain.begin(), toldAgain.end(), strNotSent))
                << "not told again that nothing was sent";
        }
        room.m_onModal = nullptr;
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
