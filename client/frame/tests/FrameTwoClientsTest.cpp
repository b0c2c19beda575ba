// Two main frames in one room of the stand-in conference server: what one client does reaches the other's
// windows (join, speech, presenter, removal, leave).
#include <gtest/gtest.h>

#include <winsock2.h>

#include "DlgChat.h"
#include "DlgUserList.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "OnlineNotifyDlg.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TestConfServer.h"
#include "TestFiles.h"
#include "TraceLog.h"

namespace
{
const char* kServerIni = "[Conference]\n"
                         "Port=0\n"
                         "AVServer=127.0.0.1:9001\nAVPassword=77\n"
                         "[Users]\n"
                         "admin=adminpw,chair,group=1\n"
                         "alice=alicepw,group=2\n"
                         "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=chair\nChairPassword=chairpw\n"
                         "MaxSpeakers=2\n";

bool HasStatus(VMainFrame& frame, const std::string& strText)
{
    if (frame.m_pChat == nullptr)
        return false;
    return frame.m_pChat->CountCalls(("AddSystemMessage " + strText).c_str()) > 0;
}

// The user's node in the frame's user list, or null.
UserNode* Node(VMainFrame& frame, uint16_t wUserID)
{
    return frame.m_pUserListDlg != nullptr ? frame.m_pUserListDlg->FindUserNode(wUserID) : nullptr;
}
} // namespace

TEST(FrameTwoClientsTest, WhatOneClientDoesReachesTheOthersWindows)
{
    UseEnglishTexts();
    TempDir dir("frame2");
    WriteWholeFile(dir.File("Com.ini"), "[appinfo]\r\n");
    g_strConfigIni = dir.File("Com.ini").c_str();
    WriteWholeFile(dir.File("Quenlori.ini"), "[appinfo]\r\nshowsound=0\r\n");
    CTestConfServer server;
    std::string strError;
    ASSERT_TRUE(server.StartOnFreePort(kServerIni, &strError)) << strError;
    FakeMediaEngine media(1);
    std::vector<std::string> prompts;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore || pRequest->nIDTemplate == VDlgMain::IDD)
            return FALSE;
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
        prompts.push_back(pPrompt != nullptr ? (LPCSTR)pPrompt->m_strMessage : "dialog");
        *pnResult = IDOK;
        return TRUE;
    });

    auto Join = [&](const char* pszUser, const char* pszPassword) {
        std::unique_ptr<CTestFrame> pFrame(new CTestFrame(dir.File("Quenlori.ini").c_str()));
        pFrame->m_dwMediaStartWaitMs = 0;
        CString strServerError;
        EXPECT_EQ(0, pFrame->ConnectBestServer("127.0.0.1", strServerError, server.GetPort()));
        EXPECT_EQ(0, pFrame->Login(1, pszUser, pszPassword, nullptr, 0)) << pszUser;
        EXPECT_TRUE(pFrame->CDialog::Create(VDlgMain::IDD, NULL));
        return pFrame;
    };
    std::unique_ptr<CTestFrame> pChair = Join("admin", "adminpw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL);
    std::unique_ptr<CTestFrame> pAlice = Join("alice", "alicepw");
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

    pAlice.reset();
    pChair->DestroyWindow();
    pChair.reset();
    server.Stop();
    g_strConfigIni.Empty();
}
