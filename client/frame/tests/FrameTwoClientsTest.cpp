// Two main frames in one room of the stand-in conference server: what one client does reaches the other's
// windows (join, speech, presenter, removal, leave).
#include <gtest/gtest.h>

#include <winsock2.h>

#include "ConfNotify.h"
#include "DlgChat.h"
#include "DlgUserList.h"
#include "MessagePump.h"
#include "OnlineNotifyDlg.h"
#include "TraceLog.h"
#include "TwoClientRoom.h"
#include "Vdlgbase.h"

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
    // Her own node learns it from the same event, which her client may take a turn later.
    EXPECT_TRUE(PumpUntil([&] { return Node(*pAlice, wAlice)->bBroadcastMask == 1; }))
        << (int)Node(*pAlice, wAlice)->bBroadcastMask;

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

namespace
{
// The media id each slot's window shows, as "slot:id ..." for the busy ones.
std::string Cells(VMainFrame& frame)
{
    std::string s;
    for (int i = 0; i < VDlgMain::VIDEO_COUNT; i++)
    {
        const WORD w = frame.GetVideoWindow(i)->GetMediaId();
        if (w != 0)
            s += (s.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(w);
    }
    return s;
}

POINT CentreOf(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return pt;
}
} // namespace

TEST(FrameTwoClientsTest, TheFollowerShowsThePresentersModeAndVideosInTheSameCells)
{
    TwoClientRoom room("frame2layout");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    const uint16_t wChair = pChair->GetOwnUserId(), wAlice = pAlice->GetOwnUserId();
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr && Node(*pAlice, wChair) != nullptr; }));
    // The media engine reports its server login: from now on presenter layouts are applied.
    for (CTestFrame* p : {pChair, pAlice})
    {
        p->ShowWindow(SW_SHOW);
        p->PostMessage(WM_CONF_NOTIFY, CN_AVS_LOGIN, 1);
    }

    // Both cameras broadcast: each client shows both videos.
    pChair->UpdateDevice(1, 0, 1, 0, 0, 0);
    pAlice->UpdateDevice(1, 0, 1, 0, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bVideoMask == 1 && Node(*pAlice, wChair)->bVideoMask == 1; }));
    pChair->BroadcastVideo(wChair, 1);
    pChair->BroadcastVideo(wAlice, 1);
    for (CTestFrame* p : {pChair, pAlice})
        ASSERT_TRUE(PumpUntil([&] { return p->FindVideoWindow(wChair) != nullptr && p->FindVideoWindow(wAlice) != nullptr; }));

    // The chair makes alice the presenter (the room is chair-controlled).
    pChair->AwardLeading(wAlice, 1);
    ASSERT_TRUE(PumpUntil([&] { return pAlice->IsControlledPresenter() != FALSE; }));

    // She switches to 16 windows and drags her own video onto an empty cell of her window.
    pAlice->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE);
    pAlice->SendMessage(WM_COMMAND, 32909);
    Vdlgbase* pSource = pAlice->FindVideoWindow(wAlice);
    Vdlgbase* pTarget = pAlice->GetVideoWindow(6);
    ASSERT_EQ(0, pTarget->GetMediaId());
    POINT pt = CentreOf(pSource);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    pSource->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(pAlice->IsVideoDragging());
    pt = CentreOf(pTarget);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    pAlice->SendMessage(WM_LBUTTONUP, 0, 0);
    ASSERT_EQ(wAlice, pAlice->GetVideoWindow(6)->GetMediaId());

    // The chair's window follows: 16 windows, the same videos in the same cells.
    EXPECT_TRUE(PumpUntil([&] { return pChair->GetLayoutMode() == 9 && Cells(*pChair) == Cells(*pAlice); }))
        << "presenter " << Cells(*pAlice) << ", follower " << Cells(*pChair) << " in mode "
        << pChair->GetLayoutMode();
    EXPECT_TRUE(pChair->GetVideoWindow(6)->IsWindowVisible());
    EXPECT_EQ(pChair->GetVideoWindow(0), pChair->m_pDataAreaWnd);
}
