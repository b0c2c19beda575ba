// What the own user has going with another user and that still needs that user ends in one place
// (VMainFrame::EndPeerExchanges): when the user leaves, and when the own connection is lost (to the others the
// own user has left, and each of them ends it on its side). After the reconnection none of it waits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "DlgDevice.h"
#include "DlgFileTransfer.h"
#include "DlgRemoteControl.h"
#include "MessagePump.h"
#include "ReloginFixture.h"
#include "ScriptedMoothub.h"

namespace
{
const uint16_t BOB = 24;

// An exchange with bob: how it begins, and whether it still waits on bob. bAskedOnALaterTurn: the exchange
// shows only once the message loop has run (a question still on its way), so it is not looked at before bob
// goes.
struct PeerExchange
{
    const char* pszWhat;
    std::function<void(FrameRoom&, CTestFrame&)> begin;
    std::function<bool(CTestFrame&)> waits;
    bool bAskedOnALaterTurn;
};

bool QuestionOpen(CTestFrame& frame)
{
    return frame.m_pRemoteControl->IsPending(BOB) || frame.m_pRemoteControl->GetPromptWindow(BOB) != NULL;
}

std::vector<PeerExchange> Exchanges()
{
    return {
        {"bob's remote-control question",
         [](FrameRoom& room, CTestFrame& frame) {
             room.Events("on_data 16 24 268 01\n");
             ASSERT_TRUE(PumpUntil([&] { return QuestionOpen(frame); }));
         },
         QuestionOpen, false},
        {"bob's remote-control request still on its way to its question",
         [](FrameRoom& room, CTestFrame&) { room.Events("on_data 16 24 268 01\n"); },
         [](CTestFrame& frame) {
             PumpFor(50);
             return QuestionOpen(frame);
         },
         true},
        {"bob's answer to the own control request",
         [](FrameRoom&, CTestFrame& frame) { frame.SendRemoteControlRequest(BOB, 1); },
         [](CTestFrame& frame) { return frame.m_awaitedControlAnswers.count(BOB) != 0; }, false},
        {"the control of bob's screen",
         [](FrameRoom&, CTestFrame& frame) { frame.m_pRemoteControl->OnControlAccepted(1, BOB, 77); },
         [](CTestFrame& frame) { return frame.m_pRemoteControl->GetControlState() != 0; }, false},
        {"the device settings asked of bob",
         [](FrameRoom&, CTestFrame& frame) { frame.m_pDevice->ShowForUser(BOB); },
         [](CTestFrame& frame) {
             return frame.m_pDevice->Remote().IsRemote() && frame.m_pDevice->Remote().GetTargetUser() == BOB;
         },
         false},
        {"a file offered to bob",
         [](FrameRoom&, CTestFrame& frame) { frame.m_pFileTransfer->AddSendEntry(SendRowTo(BOB, "bob")); },
         [](CTestFrame& frame) { return frame.m_pFileTransfer->GetSendEntry(0).bState == SEND_OFFERED; }, false},
    };
}

// Runs each exchange in a room of its own, with bob going as `gone` has it (which checks on its own).
void ForEachExchange(const std::function<void(FrameRoom&, CTestFrame&, const PeerExchange&)>& gone)
{
    for (const PeerExchange& x : Exchanges())
    {
        SCOPED_TRACE(x.pszWhat);
        FrameRoom room("", ThreeMemberScript());
        ASSERT_TRUE(room.Open());
        CTestFrame& frame = *room.m_pFrame;
        ASSERT_TRUE(room.StartedUp());
        frame.m_strReceivePath = room.m_dir.File("received").c_str();
        x.begin(room, frame);
        if (!x.bAskedOnALaterTurn)
            ASSERT_TRUE(x.waits(frame)) << "under way";
        gone(room, frame, x);
    }
}
} // namespace

TEST(FramePeerLeaveTest, WhatWaitsOnAUserWhoLeavesEnds)
{
    ForEachExchange([](FrameRoom& room, CTestFrame& frame, const PeerExchange& x) {
        room.Events("on_leave 24\n");
        EXPECT_FALSE(x.waits(frame));
    });
}

TEST(FramePeerLeaveTest, WhatWaitsOnAnotherUserEndsAtTheOwnConnectionsLossAndStaysEndedAfterTheReconnection)
{
    ForEachExchange([](FrameRoom& room, CTestFrame& frame, const PeerExchange& x) {
        ASSERT_TRUE(LoseConnection(room, frame));
        EXPECT_FALSE(x.waits(frame)) << "at the loss";
        room.m_pScript->RunScript("result Login 0\n");
        ASSERT_TRUE(Reconnected(frame));
        EXPECT_FALSE(x.waits(frame)) << "after the reconnection";
    });
}

// A question of bob's open at the loss cannot be answered during the relogin: the viewer does not start, and
// nothing shows the own screen as controlled.
TEST(FramePeerLeaveTest, AControlQuestionOpenAtTheLossStartsNothingWhenAnsweredDuringTheRelogin)
{
    FrameRoom room("", ThreeMemberScript());
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp());
    CDlgRemoteControl& viewer = *frame.m_pRemoteControl;
    room.Events("on_data 16 24 268 01\n");
    ASSERT_TRUE(PumpUntil([&] { return viewer.GetPromptWindow(BOB) != NULL; }));
    const HWND hQuestion = viewer.GetPromptWindow(BOB);
    ASSERT_TRUE(LoseConnection(room, frame));
    if (::IsWindow(hQuestion))
        ::SendMessage(hQuestion, WM_COMMAND, IDOK, 0);
    PumpFor(100);
    EXPECT_EQ(0, viewer.GetControlState());
    EXPECT_EQ(nullptr, viewer.GetScreen());
    room.m_pScript->RunScript("result Login 0\n");
    ASSERT_TRUE(Reconnected(frame));
    EXPECT_EQ(0, viewer.GetControlState());
    EXPECT_EQ(NULL, viewer.GetPromptWindow(BOB)) << "nothing from before the loss is asked again";
}
