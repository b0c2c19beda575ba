// The main window's layouts with its real video windows: the layout commands place every window on its
// cell, the main display takes the data area, windows swap (directly and by a drag between two video
// windows), the training column follows its videos, the chat area's switch, and a video shown full screen.
#include <gtest/gtest.h>

#include <string>
#include "ChildPlace.h"
#include "ConfNotify.h"
#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgWhiteboard.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "ToolbarIds.h"
#include "Vdlgbase.h"
#include "VideoLayout.h"

using namespace VideoLayout;

namespace
{
std::string Str(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

POINT CentreOnScreen(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return pt;
}

void Command(CWnd& wnd, UINT nID)
{
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// The geometry the dialog's client size, margins and chat flag give for a mode.
LayoutGeometry Expected(VMainFrame& frame, int nMode, int nTiles = 0)
{
    CRect rc;
    frame.GetClientRect(&rc);
    LayoutInput in = {rc.Width(),
                      rc.Height(),
                      {frame.m_wTopMargin, frame.m_wBottomMargin, frame.m_wAudioMargin, frame.m_wLeftMargin,
                       frame.m_wChatMargin},
                      nMode,
                      frame.GetLayoutBlock().bChatHidden == 1,
                      nTiles};
    LayoutGeometry geo;
    EXPECT_TRUE(ComputeLayout(in, geo));
    return geo;
}

// Every video window sits on the cell its slot takes and is shown exactly when that cell is not empty.
void ExpectWindowsOnTheirCells(VMainFrame& frame, bool bVideoInData)
{
    for (int nSlot = 0; nSlot < VDlgMain::VIDEO_COUNT; nSlot++)
    {
        SCOPED_TRACE("slot " + std::to_string(nSlot));
        Vdlgbase* pVideo = frame.GetVideoWindow(nSlot);
        ASSERT_NE(nullptr, pVideo);
        EXPECT_EQ(nSlot, pVideo->GetSlotNumber());
        int nRect = RectIndexOfSlot(nSlot, bVideoInData);
        if (nSlot == 0 && bVideoInData)
            nRect = RECT_DATA;
        if (nRect < 0)
        {
            EXPECT_FALSE(pVideo->IsWindowVisible()) << "a window without a cell is not shown";
            continue;
        }
        const RECT& rc = frame.GetLayoutRect(nRect);
        EXPECT_EQ(!IsRectEmpty(&rc), pVideo->IsWindowVisible() != FALSE);
        if (!IsRectEmpty(&rc))
        {
            EXPECT_EQ(Str(rc), Str(RectInParent(pVideo)));
        }
    }
}

class MainLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_room.Open());
        m_pFrame = m_room.m_pFrame.get();
        m_pFrame->ShowWindow(SW_SHOW);
        PumpFor(50);
    }
    VMainFrame& Frame() { return *m_pFrame; }

    FrameRoom m_room{"", kRoomScript};
    VMainFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(MainLayoutTest, EachLayoutCommandPlacesTheVideoWindowsOnTheirCells)
{
    VMainFrame& frame = Frame();
    const struct
    {
        UINT nID;
        int nMode;
    } commands[] = {{32901, 1}, {32909, 9}, {32897, 13}, {32911, 11}, {32902, 2}, {32904, 4},
                    {32906, 6}, {32893, 12}, {32903, 3}, {32905, 5}, {32908, 8}, {32900, 0}};
    for (const auto& c : commands)
    {
        SCOPED_TRACE("command " + std::to_string(c.nID));
        Command(frame, c.nID);
        ASSERT_EQ(c.nMode, frame.GetLayoutMode());
        EXPECT_EQ(DISPLAY_VIDEO, frame.GetMainDisplay());
        const LayoutGeometry geo = Expected(frame, c.nMode);
        for (int i = 0; i < RECT_COUNT; i++)
            EXPECT_EQ(Str(geo.rc[i]), Str(frame.GetLayoutRect(i))) << "rectangle " << i;
        EXPECT_EQ(geo.nAreaWidth, frame.GetLayoutBlock().wAreaWidth);
        EXPECT_EQ(geo.nAreaHeight, frame.GetLayoutBlock().wAreaHeight);
        EXPECT_EQ(frame.GetVideoWindow(0), frame.m_pDataAreaWnd) << "video window 0 is the data area";
        ExpectWindowsOnTheirCells(frame, true);
        EXPECT_EQ(Str(frame.GetLayoutRect(RECT_CHAT)), Str(RectInParent(frame.m_pChat)));
        EXPECT_EQ(Str(frame.GetLayoutRect(RECT_AUDIO)), Str(RectInParent(frame.m_pAudioLevel)));
    }
}

TEST_F(MainLayoutTest, DocumentsTakeTheDataAreaAndTheVideoWindowsMoveUpOneCell)
{
    VMainFrame& frame = Frame();
    Command(frame, 32897); // 6 x 6
    Command(frame, 32843); // documents
    EXPECT_EQ(DISPLAY_DOCUMENTS, frame.GetMainDisplay());
    ASSERT_NE(nullptr, frame.m_pWhiteboard);
    EXPECT_EQ(frame.m_pWhiteboard, frame.m_pDataAreaWnd);
    EXPECT_TRUE(frame.m_pWhiteboard->IsWindowVisible());
    EXPECT_EQ(Str(frame.GetLayoutRect(RECT_DATA)), Str(RectInParent(frame.m_pWhiteboard)));
    ExpectWindowsOnTheirCells(frame, false);
    EXPECT_TRUE(frame.GetVideoWindow(34)->IsWindowVisible()) << "windows 0-34 fill cells 1-35";
    EXPECT_FALSE(frame.GetVideoWindow(35)->IsWindowVisible()) << "window 35 gets the empty rectangle 40";

    Command(frame, 32842); // video again
    EXPECT_EQ(DISPLAY_VIDEO, frame.GetMainDisplay());
    EXPECT_FALSE(frame.m_pWhiteboard->IsWindowVisible());
    ExpectWindowsOnTheirCells(frame, true);
    EXPECT_FALSE(frame.GetVideoWindow(36)->IsWindowVisible()) << "window 36 gets the empty rectangle 40";

    // The data layout: documents alone in one cell, no video window shown; a later single layout is video.
    Command(frame, 33000);
    EXPECT_EQ(0, frame.GetLayoutMode());
    EXPECT_EQ(DISPLAY_DOCUMENTS, frame.GetMainDisplay());
    for (int nSlot = 0; nSlot < VDlgMain::VIDEO_COUNT; nSlot++)
        EXPECT_FALSE(frame.GetVideoWindow(nSlot)->IsWindowVisible()) << nSlot;
    Command(frame, 32900);
    EXPECT_EQ(DISPLAY_VIDEO, frame.GetMainDisplay());
    EXPECT_TRUE(frame.GetVideoWindow(0)->IsWindowVisible());
}

TEST_F(MainLayoutTest, SwappedWindowsExchangePlacesSlotsAndMediaIds)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901); // 2 x 2
    ASSERT_NE(nullptr, frame.AttachVideo(101, 1));
    ASSERT_NE(nullptr, frame.AttachVideo(102, 2));
    ASSERT_NE(nullptr, frame.AttachVideo(103, 3));
    Vdlgbase* p0 = frame.GetVideoWindow(0);
    Vdlgbase* p1 = frame.GetVideoWindow(1);
    Vdlgbase* p2 = frame.GetVideoWindow(2);
    const RECT rc1 = RectInParent(p1), rc2 = RectInParent(p2);

    frame.SwapVideoWindows(p1, p2);
    EXPECT_EQ(Str(rc2), Str(RectInParent(p1)));
    EXPECT_EQ(Str(rc1), Str(RectInParent(p2)));
    EXPECT_EQ(p2, frame.GetVideoWindow(1));
    EXPECT_EQ(p1, frame.GetVideoWindow(2));
    EXPECT_EQ(1, p2->GetSlotNumber());
    EXPECT_EQ(2, p1->GetSlotNumber());
    EXPECT_EQ(103, frame.GetLayoutBlock().wMediaIds[1]);
    EXPECT_EQ(102, frame.GetLayoutBlock().wMediaIds[2]);

    // With the video main display the data area goes with the window that takes its place.
    frame.SwapVideoWindows(p0, p1);
    EXPECT_EQ(p1, frame.m_pDataAreaWnd);
    EXPECT_EQ(Str(frame.GetLayoutRect(RECT_DATA)), Str(RectInParent(p1)));
    // A layout afterwards places them by their new slots.
    frame.ApplyLayout(TRUE);
    ExpectWindowsOnTheirCells(frame, true);

    // Nothing for the same window twice or a missing one.
    const RECT rcBefore = RectInParent(p0);
    frame.SwapVideoWindows(p0, p0);
    frame.SwapVideoWindows(p0, nullptr);
    EXPECT_EQ(Str(rcBefore), Str(RectInParent(p0)));
    EXPECT_EQ(p0, frame.GetVideoWindow(p0->GetSlotNumber()));
}

TEST_F(MainLayoutTest, DraggingAVideoWindowOntoAnotherSwapsThem)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901); // 2 x 2: windows 1-3 in the cells beside the data area
    ASSERT_NE(nullptr, frame.AttachVideo(101, 1));
    ASSERT_NE(nullptr, frame.AttachVideo(102, 2));
    Vdlgbase* pSource = frame.GetVideoWindow(1);
    Vdlgbase* pTarget = frame.GetVideoWindow(3); // shown, without a video
    const RECT rcSource = RectInParent(pSource), rcTarget = RectInParent(pTarget);

    // The left button goes down on a window that shows a video: it starts the drag through its host.
    POINT pt = CentreOnScreen(pSource);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    pSource->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(frame.IsVideoDragging());
    EXPECT_EQ(frame.GetSafeHwnd(), ::GetCapture());

    pt = CentreOnScreen(pTarget);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    frame.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(frame.IsVideoDragging());
    EXPECT_NE(frame.GetSafeHwnd(), ::GetCapture());
    EXPECT_EQ(Str(rcTarget), Str(RectInParent(pSource)));
    EXPECT_EQ(Str(rcSource), Str(RectInParent(pTarget)));
    EXPECT_EQ(pSource, frame.GetVideoWindow(3));
    EXPECT_EQ(102, frame.GetLayoutBlock().wMediaIds[3]);
    EXPECT_EQ(0, frame.GetLayoutBlock().wMediaIds[1]);

    // Dropped onto itself or onto no video window: nothing changes.
    for (bool bOntoItself : {true, false})
    {
        pt = CentreOnScreen(pSource);
        ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
        pSource->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ASSERT_TRUE(frame.IsVideoDragging());
        if (!bOntoItself)
        {
            POINT ptToolbar = {50, frame.GetLayoutRect(RECT_TOOLBAR).top + 10};
            frame.ClientToScreen(&ptToolbar);
            ASSERT_TRUE(SetCursorPos(ptToolbar.x, ptToolbar.y));
        }
        frame.SendMessage(WM_LBUTTONUP, 0, 0);
        EXPECT_FALSE(frame.IsVideoDragging());
        EXPECT_EQ(pSource, frame.GetVideoWindow(3)) << bOntoItself;
        EXPECT_EQ(Str(rcTarget), Str(RectInParent(pSource))) << bOntoItself;
    }

    // A window without a video does not start a drag.
    pTarget->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(frame.IsVideoDragging());
}

// A busy message loop handles the button going down only after the cursor reached the target: the window that
// reported the button is still the source.
TEST_F(MainLayoutTest, ADragHandledLateStillStartsAtTheWindowThatReportedIt)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901);
    ASSERT_NE(nullptr, frame.AttachVideo(101, 1));
    ASSERT_NE(nullptr, frame.AttachVideo(102, 2));
    Vdlgbase* pSource = frame.GetVideoWindow(1);
    Vdlgbase* pTarget = frame.GetVideoWindow(3);
    ASSERT_EQ(102, pSource->GetMediaId());
    const RECT rcSource = RectInParent(pSource), rcTarget = RectInParent(pTarget);

    const POINT pt = CentreOnScreen(pTarget);
    ASSERT_TRUE(SetCursorPos(pt.x, pt.y));
    pSource->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(frame.IsVideoDragging());
    frame.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(Str(rcTarget), Str(RectInParent(pSource)));
    EXPECT_EQ(Str(rcSource), Str(RectInParent(pTarget)));
}

TEST_F(MainLayoutTest, TheTrainingColumnTakesTheFirstTwoVideos)
{
    VMainFrame& frame = Frame();
    for (WORD w = 101; w <= 105; w++)
        ASSERT_NE(nullptr, frame.AttachVideo(w, w));
    for (WORD w = 101; w <= 103; w++)
        frame.DetachVideo(w);
    // Busy: slots 3 (104) and 4 (105).
    Command(frame, 32907);
    EXPECT_EQ(MODE_TRAINING, frame.GetLayoutMode());
    EXPECT_EQ(DISPLAY_DOCUMENTS, frame.GetMainDisplay()) << "video in the data area becomes documents";
    EXPECT_EQ(104, frame.GetVideoWindow(0)->GetMediaId());
    EXPECT_EQ(105, frame.GetVideoWindow(1)->GetMediaId());
    EXPECT_EQ(104, frame.GetLayoutBlock().wMediaIds[0]);
    EXPECT_EQ(105, frame.GetLayoutBlock().wMediaIds[1]);
    LayoutGeometry geo = Expected(frame, MODE_TRAINING, 2);
    for (int i = 0; i < RECT_COUNT; i++)
        EXPECT_EQ(Str(geo.rc[i]), Str(frame.GetLayoutRect(i))) << "rectangle " << i;
    const int t = 3 * frame.m_wLeftMargin / 4;
    EXPECT_EQ(t, frame.GetLayoutRect(RECT_FIRST_CELL).bottom - frame.GetLayoutRect(RECT_FIRST_CELL).top);
    ExpectWindowsOnTheirCells(frame, false);
    EXPECT_EQ(frame.m_pWhiteboard, frame.m_pDataAreaWnd);

    // The video main display is refused while training.
    Command(frame, 32842);
    EXPECT_EQ(DISPLAY_DOCUMENTS, frame.GetMainDisplay());

    // One tile less when the second video goes, one more when a video comes back.
    frame.DetachVideo(105);
    EXPECT_TRUE(IsRectEmpty(&frame.GetLayoutRect(RECT_FIRST_CELL + 1)));
    EXPECT_FALSE(frame.GetVideoWindow(1)->IsWindowVisible());
    EXPECT_EQ(frame.m_wTopMargin + t, frame.GetLayoutRect(RECT_LEFT_COLUMN).top);
    ASSERT_NE(nullptr, frame.AttachVideo(106, 6));
    EXPECT_EQ(106, frame.GetVideoWindow(1)->GetMediaId());
    EXPECT_TRUE(frame.GetVideoWindow(1)->IsWindowVisible());
    EXPECT_EQ(Str(frame.GetLayoutRect(RECT_FIRST_CELL + 1)), Str(RectInParent(frame.GetVideoWindow(1))));
    EXPECT_EQ(frame.m_wTopMargin + 2 * t, frame.GetLayoutRect(RECT_LEFT_COLUMN).top);

    // The first video going leaves the second in the first tile.
    frame.DetachVideo(104);
    EXPECT_EQ(106, frame.GetVideoWindow(0)->GetMediaId());
    EXPECT_EQ(Str(frame.GetLayoutRect(RECT_FIRST_CELL)), Str(RectInParent(frame.GetVideoWindow(0))));
}

TEST_F(MainLayoutTest, TheChatAreaSwitchKeepsTheUsersChoiceAcrossLayouts)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901);
    const int nChatBottom = frame.GetLayoutRect(RECT_CHAT).bottom;
    Command(frame, 32910);
    EXPECT_EQ(1, frame.GetLayoutBlock().bChatHidden);
    EXPECT_EQ(1, frame.GetLayoutBlock().bChatChoice);
    EXPECT_EQ(Str({0, nChatBottom - 33, frame.m_wLeftMargin, nChatBottom}), Str(RectInParent(frame.m_pChat)));

    // A layout command goes back to the user's choice: still hidden.
    Command(frame, 32909);
    EXPECT_EQ(1, frame.GetLayoutBlock().bChatHidden);
    EXPECT_EQ(Str(frame.GetLayoutRect(RECT_CHAT)), Str(RectInParent(frame.m_pChat)));
    EXPECT_EQ(33, frame.GetLayoutRect(RECT_CHAT).bottom - frame.GetLayoutRect(RECT_CHAT).top);

    // The default screen: one large and 4, chat shown, video in the data area.
    Command(frame, 32843);
    Command(frame, 32999);
    EXPECT_EQ(MODE_1PLUS4, frame.GetLayoutMode());
    EXPECT_EQ(DISPLAY_VIDEO, frame.GetMainDisplay());
    EXPECT_EQ(0, frame.GetLayoutBlock().bChatHidden);
    EXPECT_EQ(0, frame.GetLayoutBlock().bChatChoice);
    EXPECT_EQ(Str(frame.GetLayoutRect(RECT_CHAT)), Str(RectInParent(frame.m_pChat)));
    EXPECT_EQ(RectInParent(frame.m_pChat).top, frame.GetLayoutBlock().wSplitter);
    bool bUpdated = false;
    for (const CString& s : frame.m_pChat->Calls())
        bUpdated = bUpdated || s == "UpdateTexts";
    EXPECT_TRUE(bUpdated) << "the chat panel re-reads its texts";
}

// The chat panel's hide/show button names what it will do next, whichever way the chat area was switched:
// the menu's chat-area command, a layout command going back to the user's choice, or the default screen.
TEST_F(MainLayoutTest, TheChatButtonFollowsTheChatAreaCommands)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901);
    const struct
    {
        UINT nID;
        int nHidden;
        const char* pszCaption;
    } steps[] = {
        {32910, 1, "IDS_SHOWCHAT"}, {32909, 1, "IDS_SHOWCHAT"}, {32910, 0, "IDS_HIDECHAT"},
        {32910, 1, "IDS_SHOWCHAT"}, {32999, 0, "IDS_HIDECHAT"},
    };
    for (const auto& s : steps)
    {
        Command(frame, s.nID);
        ASSERT_EQ(s.nHidden, frame.GetLayoutBlock().bChatHidden) << s.nID;
        CString strCaption;
        frame.m_pChat->m_btnHide.GetWindowText(strCaption);
        EXPECT_EQ(Lang(s.pszCaption), (LPCSTR)strCaption) << "after command " << s.nID;
    }
}

TEST_F(MainLayoutTest, AMinimisedWindowKeepsItsLayout)
{
    VMainFrame& frame = Frame();
    Command(frame, 32909);
    RECT before[RECT_COUNT];
    memcpy(before, &frame.GetLayoutRect(0), sizeof(before));
    frame.ShowWindow(SW_MINIMIZE);
    PumpFor(50);
    CRect rc;
    frame.GetClientRect(&rc);
    ASSERT_TRUE(rc.IsRectEmpty()) << "a minimised window has no client area";
    frame.ApplyLayout(TRUE);
    EXPECT_EQ(0, memcmp(before, &frame.GetLayoutRect(0), sizeof(before)));
    frame.ShowWindow(SW_RESTORE);
}

TEST_F(MainLayoutTest, ADoubleClickedVideoCoversTheScreenAndReturnsToItsCell)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901);
    ASSERT_NE(nullptr, frame.AttachVideo(101, 1));
    ASSERT_NE(nullptr, frame.AttachVideo(102, 2));
    Vdlgbase* pVideo = frame.FindVideoWindow(102);
    ASSERT_NE(nullptr, pVideo);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);

    // The window's double click reaches the main window through its host.
    pVideo->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(PumpUntil([&] { return frame.IsVideoFullScreen() != FALSE; }, 3000));
    EXPECT_EQ(pVideo, frame.m_pFullScreenVideo);
    EXPECT_EQ(Str({0, 0, cx, cy}), Str(RectInParent(pVideo)));
    EXPECT_TRUE(pVideo->IsWindowVisible());
    EXPECT_EQ(102, frame.GetLayoutBlock().wFullScreenMedia);
    EXPECT_EQ(cx, frame.GetLayoutBlock().wAreaWidth);
    EXPECT_EQ(cy, frame.GetLayoutBlock().wAreaHeight);
    EXPECT_FALSE(frame.m_pChat->IsWindowVisible());
    EXPECT_FALSE(frame.m_pAudioLevel->IsWindowVisible());
    EXPECT_TRUE(IsRectEmpty(&frame.GetLayoutRect(RECT_DATA)));
    RECT rcOther = RectInParent(frame.GetVideoWindow(0));
    EXPECT_TRUE(IsRectEmpty(&rcOther)) << "the other windows step aside";

    // Again: back to the layout.
    pVideo->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(PumpUntil([&] { return frame.IsVideoFullScreen() == FALSE; }, 3000));
    EXPECT_EQ(0, frame.GetLayoutBlock().wFullScreenMedia);
    EXPECT_EQ(nullptr, frame.m_pFullScreenSource);
    EXPECT_TRUE(frame.m_pChat->IsWindowVisible());
    EXPECT_TRUE(frame.m_pAudioLevel->IsWindowVisible());
    EXPECT_EQ(81, frame.m_wTopMargin);
    ExpectWindowsOnTheirCells(frame, true);
}

TEST_F(MainLayoutTest, AFullScreenRequestTakesNoPointerFromTheMessage)
{
    VMainFrame& frame = Frame();
    Command(frame, 32901);
    ASSERT_NE(nullptr, frame.AttachVideo(101, 1));
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // Any non-zero lParam means "enter"; the source is the window that shows the id.
    frame.SendMessage(WM_VIDEO_FULLSCREEN, 101, 0x1234);
    EXPECT_EQ(frame.FindVideoWindow(101), frame.m_pFullScreenVideo);
    EXPECT_EQ(frame.FindVideoWindow(101), frame.m_pFullScreenSource);
    frame.SendMessage(WM_VIDEO_FULLSCREEN, 101, 0);
    EXPECT_FALSE(frame.IsVideoFullScreen());

    // An id no window shows: the first empty window covers the screen.
    frame.SendMessage(WM_VIDEO_FULLSCREEN, 555, 1);
    ASSERT_TRUE(frame.IsVideoFullScreen());
    EXPECT_EQ(frame.GetVideoWindow(1), frame.m_pFullScreenVideo);
    EXPECT_EQ(Str({0, 0, cx, cy}), Str(RectInParent(frame.GetVideoWindow(1))));
    frame.SendMessage(WM_VIDEO_FULLSCREEN, 555, 0);
    EXPECT_FALSE(frame.IsVideoFullScreen());
    ExpectWindowsOnTheirCells(frame, true);
}

TEST_F(MainLayoutTest, ALayoutCommandLeavesTheFullScreenVideoFirst)
{
    VMainFrame& frame = Frame();
    ASSERT_NE(nullptr, frame.AttachVideo(101, 1));
    const struct
    {
        UINT nID;
        bool bLeaves;
    } cases[] = {{32909, true}, {32910, true}, {32842, true}, {32844, true}, {32911, false}, {32845, false}};
    for (const auto& c : cases)
    {
        frame.SendMessage(WM_VIDEO_FULLSCREEN, 101, 1);
        ASSERT_TRUE(frame.IsVideoFullScreen());
        Command(frame, c.nID);
        EXPECT_EQ(!c.bLeaves, frame.IsVideoFullScreen() != FALSE) << c.nID;
        frame.SendMessage(WM_VIDEO_FULLSCREEN, 101, 0);
    }
    Command(frame, 32909);
    EXPECT_EQ(9, frame.GetLayoutMode());
    ExpectWindowsOnTheirCells(frame, frame.GetMainDisplay() == DISPLAY_VIDEO);
}

// With the layout full screen, leaving a full-screen video gives back the margins the mode needs: no left
// column in a numbered layout, the training mode's column of 205 pixels (its two videos, list and chat).
TEST_F(MainLayoutTest, LeavingAFullScreenVideoKeepsTheTrainingColumn)
{
    VMainFrame& frame = Frame();
    for (WORD w = 101; w <= 102; w++)
        ASSERT_NE(nullptr, frame.AttachVideo(w, w));
    const struct
    {
        UINT nLayout;
        int nLeft;
    } cases[] = {{32901, 0}, {32907, 205}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nLayout);
        Command(frame, c.nLayout);
        Command(frame, ID_TB_LAYOUT_FULL);
        ASSERT_TRUE(frame.m_bLayoutFullScreen);
        ASSERT_EQ(c.nLeft, frame.m_wLeftMargin);
        frame.SendMessage(WM_VIDEO_FULLSCREEN, 101, 1);
        ASSERT_TRUE(frame.IsVideoFullScreen());
        frame.SendMessage(WM_VIDEO_FULLSCREEN, 101, 0);
        ASSERT_FALSE(frame.IsVideoFullScreen());
        EXPECT_EQ(c.nLeft, frame.m_wLeftMargin);
        EXPECT_EQ(0, frame.m_wTopMargin);
        const RECT& rcColumn = frame.GetLayoutRect(RECT_LEFT_COLUMN);
        EXPECT_EQ(c.nLeft, rcColumn.right - rcColumn.left) << "the left column";
        Command(frame, ID_TB_LAYOUT_FULL);
        ASSERT_FALSE(frame.m_bLayoutFullScreen);
    }
}
