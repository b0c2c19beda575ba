// The main window's start: the screen it builds, the organisation tree, the room options applied when
// alone, the media start per camera and through the device panel, the ordered release, and a start that
// cannot build its screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgDevice.h"
#include "DlgRollCall.h"
#include "DlgUserList.h"
#include "FrameFixture.h"
#include "LangText.h"
#include "MessagePump.h"
#include "SkinConfig.h"
#include "Vdlgbase.h"

namespace
{
std::vector<int> ChildIds(HWND hParent)
{
    std::vector<int> ids;
    for (HWND h = GetWindow(hParent, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(h));
    return ids;
}

std::vector<std::string> Calls(const CShellPanel* pPanel, const char* pszPrefix = "")
{
    std::vector<std::string> v;
    for (const CString& s : pPanel->Calls())
        if (strncmp(s, pszPrefix, strlen(pszPrefix)) == 0)
            v.push_back((LPCSTR)s);
    return v;
}

// Positions of the lines in the text, in the order given; -1 for a missing one.
std::vector<long> Positions(const std::string& strText, const std::vector<std::string>& lines)
{
    std::vector<long> v;
    for (const std::string& l : lines)
    {
        size_t n = strText.find(l);
        v.push_back(n == std::string::npos ? -1 : (long)n);
    }
    return v;
}
} // namespace

TEST(FrameStartTest, TheScreenHas37VideoWindowsAndThePanelsInOrder)
{
    FrameRoom room("usecall=0\r\n", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;

    // Children in creation order: the two tabs of the template, 37 video windows, then share area, media
    // page, co-browsing frame, toolbar, chat, info bar, audio panel, user list (the others are popups).
    std::vector<int> expected = {1096, 1097};
    expected.insert(expected.end(), 37, 109);
    for (int id : {172, 353, 0, 229, 156, 103, 165, 157, 131, 130})
        expected.push_back(id);
    EXPECT_EQ(expected, ChildIds(frame.m_hWnd));
    for (int i = 0; i < VDlgMain::VIDEO_COUNT; i++)
    {
        ASSERT_NE(nullptr, frame.GetVideoWindow(i));
        EXPECT_EQ(i, frame.GetVideoWindow(i)->GetSlotNumber());
    }
    EXPECT_EQ(nullptr, frame.m_pRollCall) << "usecall 0: no roll call";
    ASSERT_NE(nullptr, frame.m_pDevice);
    EXPECT_FALSE(frame.m_pDevice->IsWindowVisible());
    EXPECT_EQ(1, frame.GetLayoutBlock().bPanelFlags & 1);
    EXPECT_EQ(2, frame.GetLayoutBlock().bPanelFlags & 2) << "the document list is made by Init";

    char szCaption[64] = {0};
    frame.GetWindowText(szCaption, sizeof(szCaption));
    EXPECT_EQ(Lang("IDS_TOLVANE"), szCaption);
    char szValue[16] = {0};
    GetPrivateProfileStringA("AudioConfig", "wMaxOpenDocs", "", szValue, sizeof(szValue), g_strConfigIni);
    EXPECT_STREQ("5", szValue);
    GetPrivateProfileStringA("AudioConfig", "wMaxWBPages", "", szValue, sizeof(szValue), g_strConfigIni);
    EXPECT_STREQ("6", szValue);

    // Init: the info bar, the own user, the users with their groups shifted, the status line.
    EXPECT_EQ(std::vector<std::string>({"SetConfName Board room", "SetMemberCount 2"}), Calls(frame.m_pInfoBar));
    EXPECT_EQ(16, frame.m_pUserListDlg->GetOwnUserID());
    for (uint16_t wUser : {16, 24})
    {
        UserNode* pNode = frame.m_pUserListDlg->FindUserNode(wUser);
        ASSERT_NE(nullptr, pNode) << wUser;
        EXPECT_STREQ(wUser == 16 ? "me" : "bob", pNode->szName);
        EXPECT_EQ(10, pNode->nGroupKey) << "group 0 shifted by 10";
    }
    ASSERT_NE(nullptr, frame.FindUser(24));
    EXPECT_EQ(0, frame.FindUser(24)->nGroupID) << "the library's record is not shifted";
    CString strServer;
    strServer.Format(GetLangString("IDS_LOGINWHICHSERVER"), "127.0.0.1");
    EXPECT_TRUE(room.HasStatus((LPCSTR)strServer));

    // The pump runs on the window's timers: an event is handled without a direct call.
    room.m_pScript->RunScript("on_lock 1\n");
    EXPECT_TRUE(PumpUntil([&] { return room.HasStatus(Lang("IDS_LOCKCONFER")); }, SLOW_WORK_GUARD_MS));
    // Timer 1023 ran the start-up work once (media start, whiteboard login).
    EXPECT_TRUE(PumpUntil([&] { return CountMediaCalls("0 ConnectAVServer 16 127.0.0.1:9001") == 1; }, SLOW_WORK_GUARD_MS));
    EXPECT_TRUE(PumpUntil([&] { return room.TraceText().find("VMainFrame::InitEx WBLogin End") != std::string::npos; }, SLOW_WORK_GUARD_MS));
}

TEST(FrameStartTest, TheRollCallExistsOnlyWhenAsked)
{
    FrameRoom room("usecall=1\r\n", kRoomScript);
    ASSERT_TRUE(room.Open());
    ASSERT_NE(nullptr, room.m_pFrame->m_pRollCall);
    EXPECT_EQ(452u, room.m_pFrame->m_pRollCall->GetTemplateID());
    EXPECT_FALSE(room.m_pFrame->m_pRollCall->IsWindowVisible()) << "hidden until the chair asks";
}

// A group listed before its parent is placed under it once the parent is known; a group whose parent never
// comes goes to the root instead of being dropped.
TEST(FrameStartTest, OrganisationGroupsArePlacedUnderTheirParentsWhateverTheOrder)
{
    FrameRoom room("", std::string(kRoomScript) + "org 3 2 Team C\norg 1 -1 Head A\norg 2 1 Dept B\norg 5 99 Lone X\n");
    ASSERT_TRUE(room.Open());
    CDlgUserList& list = *room.m_pFrame->m_pUserListDlg;
    CMyTreeCtr& tree = list.GetTree();
    // Group key -> the key of the group it lies under (0: the root).
    const std::pair<int, int> expected[] = {{4, 0}, {11, 0}, {12, 11}, {13, 12}, {15, 0}};
    for (const auto& e : expected)
    {
        HTREEITEM hItem = list.FindGroup(e.first);
        ASSERT_NE(nullptr, hItem) << e.first;
        HTREEITEM hParent = tree.GetParentItem(hItem);
        const OrgNode* pParent = hParent != NULL ? tree.GetGroupNode(hParent) : nullptr;
        EXPECT_EQ(e.second, pParent != nullptr ? pParent->nGroupID : 0) << e.first;
    }
    EXPECT_EQ("Head A(0)", std::string((LPCSTR)tree.GetItemText(list.FindGroup(11)))) << "counted labels";
}

// The room's chat and recording permissions come from its options only when the own user is alone.
TEST(FrameStartTest, RoomOptionsSetThePermissionsOnlyWhenAlone)
{
    struct Case
    {
        const char* pszMembers;
        const char* pszOptions; // bytes 17 and 18
        const char* pszChat;    // expected SetConfParam 271 data, or null
        bool bRecordOff;        // SetConfParam 270 data=00 expected
    };
    const Case cases[] = {
        {"member 16 me\n", "option 17 8001\n", "03", true},
        {"member 16 me\n", "option 17 0000\n", "00", true},
        {"member 16 me\n", "option 17 8002\n", "01", false},
        {"member 16 me\nmember 24 bob\n", "option 17 0000\n", nullptr, false},
    };
    for (const Case& c : cases)
    {
        std::string strScript = "login confid 7\nlogin user 16\n";
        strScript += c.pszMembers;
        strScript += c.pszOptions;
        FrameRoom room("", strScript);
        ASSERT_TRUE(room.Open()) << c.pszMembers;
        if (c.pszChat != nullptr)
            EXPECT_TRUE(room.HasCommand(std::string("SetConfParam id=271 notify=1 data=") + c.pszChat))
                << c.pszOptions;
        else
            EXPECT_FALSE(room.HasCommand("SetConfParam id=271")) << "not alone";
        EXPECT_EQ(c.bRecordOff, room.HasCommand("SetConfParam id=270 notify=1 data=00")) << c.pszOptions;
    }
}

// One media object per camera (at most 8), each logged in with the own user id plus its channel.
TEST(FrameStartTest, MediaStartMakesOneObjectPerCameraAndAppliesTheStartOptions)
{
    struct Case
    {
        int nDevices;
        int nObjects;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 8}})
    {
        FrameRoom room("", std::string(kRoomScript) + "option 19 80\noption 20 03\n", c.nDevices);
        ASSERT_TRUE(room.Open());
        MediaCalls().clear();
        ASSERT_TRUE(room.m_pFrame->MediaInit());
        EXPECT_EQ(c.nObjects - 1, CountMediaCalls("create ")) << c.nDevices;
        for (int i = 0; i < c.nObjects; i++)
            EXPECT_TRUE(HasMediaCall(std::to_string(i) + " ConnectAVServer " + std::to_string(16 + i) +
                                     " 127.0.0.1:9001"))
                << c.nDevices << " devices, object " << i;
        int nConnects = 0;
        for (const std::string& call : MediaCalls())
            nConnects += call.find(" ConnectAVServer ") != std::string::npos;
        EXPECT_EQ(c.nObjects, nConnects) << c.nDevices;
        EXPECT_TRUE(room.HasCommand("RequestSpeak apply=1")) << "option 19 bit 7";
        EXPECT_TRUE(HasMediaCall("0 RecvVideo 16 123 window 0x9D00")) << "option 20 bit 0: the own first camera";
        ASSERT_NE(nullptr, room.m_pFrame->m_pUserListDlg->FindUserNode(16));
        EXPECT_EQ(1, room.m_pFrame->m_pUserListDlg->FindUserNode(16)->bBroadcastMask & 1) << "option 20 bit 1";
        if (c.nDevices >= 1)
        {
            EXPECT_TRUE(room.HasStatus(Lang("IDS_VIDEOOK"))) << c.nDevices;
        }
    }
}

TEST(FrameStartTest, NoMediaEngineShowsItsErrorAndStartsNothing)
{
    FrameRoom room("", kRoomScript);
    FakeMediaEngine::s_bCreates = false;
    // The frame's primary object came from the constructor: a room whose frame got none.
    room.m_pFrame->m_pRecvMedia = nullptr;
    room.m_pFrame->m_pMedia[0] = nullptr;
    ASSERT_TRUE(room.Open());
    EXPECT_FALSE(room.m_pFrame->MediaInit());
    EXPECT_TRUE(room.HasStatus(Lang("IDS_MULTIERROR")));
    EXPECT_EQ(0, CountMediaCalls("0 ConnectAVServer"));
}

TEST(FrameStartTest, ReleaseRunsItsStepsInOrderAndOnlyOnce)
{
    FrameRoom room("", kRoomScript, 2);
    ASSERT_TRUE(room.Open());
    ASSERT_TRUE(room.m_pFrame->MediaInit());
    room.m_pFrame->Release();
    EXPECT_EQ(nullptr, room.m_pFrame->GetConference());
    EXPECT_EQ(2, FakeMediaEngine::s_nDestroyed);
    EXPECT_EQ(nullptr, room.m_pFrame->m_pChat);
    EXPECT_EQ(nullptr, room.m_pFrame->GetVideoWindow(0));
    room.m_pFrame->Release();

    const std::string strTrace = room.TraceText();
    const std::vector<std::string> steps = {
        "VMainFrame::Release StopScreenBroadcast", "VMainFrame::Release 0,", "VMainFrame::Release 1,",
        "VMainFrame::Release 2 ",  "VMainFrame::Release 3,",   "VMainFrame::Release 4,",
        "VMainFrame::Release 5,",  "VMainFrame::Release 5-1,", "VMainFrame::WBRelease 4",
        "VMainFrame::Release 6,",  "VMainFrame::MediaRelease 2 i=1", "VMainFrame::Release 7,",
        "VMainFrame::Release 8-7,", "VMainFrame::Release 9,",  "VMainFrame::Release 10,",
        "VMainFrame::Release 11,", "VMainFrame::Release m_hasRelease 12"};
    std::vector<long> at = Positions(strTrace, steps);
    for (size_t i = 0; i < steps.size(); i++)
        EXPECT_NE(-1, at[i]) << steps[i];
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << strTrace;
    size_t nFirst = strTrace.find("VMainFrame::Release 11,");
    EXPECT_EQ(std::string::npos, strTrace.find("VMainFrame::Release 11,", nFirst + 1)) << "the second call only logs";
}

// A frame whose co-browsing frame cannot be made.
class CBrokenFrame : public CTestFrame
{
public:
    using CTestFrame::CTestFrame;
    BOOL CreateWebFrame() override { return FALSE; }
};

TEST(FrameStartTest, AScreenThatCannotBeBuiltEndsTheDialogWithItsMessage)
{
    FrameRoom room("", kRoomScript);
    ASSERT_NE(nullptr, room.m_pScript);
    // The same room with a frame that fails: the modal run ends at once, after a message.
    CBrokenFrame broken(room.m_dir.File("Quenlori.ini").c_str());
    INT_PTR nResult = broken.DoModal();
    EXPECT_EQ(IDABORT, nResult);
    ASSERT_EQ(1u, room.Prompts().size());
    EXPECT_EQ(Lang("IDS_MAIN_INIT_FAILED"), room.Prompts()[0]);
    EXPECT_NE(std::string::npos, room.TraceText().find("VDlgMain::InitDialog failed: the co-browsing frame"));
    EXPECT_EQ(std::string::npos, room.TraceText().find("VMainFrame::Init 777")) << "no Init on a half-built screen";
}

// The media start runs the own devices through the device panel: the engine's cameras at the sizes of the
// client INI, the room's limits on the offered sizes and levels, the state reported to the conference; a
// device event from an engine thread reaches its camera on the UI thread; the release stops every camera.
TEST(FrameStartTest, MediaStartRunsTheOwnDevicesThroughTheDevicePanel)
{
    const std::string strClientIni =
        "[VideoConfig-2]\r\nSize=3\r\n[VideoParam]\r\nLevelNum=2\r\n"
        "[VideoLevel-1-1]\r\nLevelName=256\r\n[VideoLevel-1-2]\r\nLevelName=900\r\n";
    // Room options: highest bitrate 600 (offset 2), widest video 640 (offset 7).
    FrameRoom room(strClientIni, std::string(kRoomScript) + "option 2 5802\noption 7 8002\n", 3);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_NE(nullptr, frame.m_pDevice);
    frame.KillTimer(VDlgMain::TIMER_STARTUP); // the media start runs here, once
    EXPECT_EQ(std::vector<CString>{"256"}, frame.m_pDevice->Control().Levels().GetNames());
    DeviceCalls().clear();

    ASSERT_TRUE(frame.MediaInit());
    // The starts in order: microphone, player, then each camera with its device and size (last two numbers).
    std::vector<std::string> starts;
    for (const std::string& strCall : DeviceCalls())
        if (strCall.find(".Start") != std::string::npos)
            starts.push_back(strCall);
    EXPECT_EQ(std::vector<std::string>({"audio.StartCapture(0)", "audio.StartPlayer(0)",
                                        "v0.StartCapture(0,0,1,15,75,100,85,300,0,320,240)",
                                        "v1.StartCapture(1,0,1,15,75,100,85,300,0,640,480)",
                                        "v2.StartCapture(2,0,1,15,75,100,85,300,0,320,240)"}),
              starts);
    EXPECT_STREQ("352 X 288", frame.m_pDevice->Control().GetSizeText(1, 0));
    EXPECT_TRUE(frame.m_pDevice->Control().GetSizeText(1, 1).IsEmpty())
        << "704 is wider than the room allows";
    EXPECT_EQ(7, frame.m_nVideoMask);
    EXPECT_EQ(1, frame.m_nAudio);
    EXPECT_EQ(3, frame.m_bVideoCount);
    EXPECT_EQ(2, frame.m_bAudioCount) << "the engine's audio formats";
    EXPECT_TRUE(
        room.HasCommand("UpdateDevice audio=1 video=7 videocount=3 videoindex=0 audiocount=2 audioindex=0"));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_AUDIOOK")));
    EXPECT_TRUE(room.HasStatus(Lang("IDS_VIDEOOK")));

    // The engine's device event, as its threads raise it through the frame's media sink.
    DeviceCalls().clear();
    ASSERT_NE(nullptr, FakeMediaEngine::Video(2));
    FakeMediaEngine::Video(2)->m_eventThreads.clear();
    std::thread engine([&] { static_cast<IMediaEvent&>(frame).OnSetTimer(2, 0x0105); });
    engine.join();
    EXPECT_TRUE(PumpUntil([&] { return !DeviceCalls().empty(); }, SLOW_WORK_GUARD_MS));
    EXPECT_EQ(std::vector<std::string>{"v2.OnDeviceEvent(5)"}, DeviceCalls());
    EXPECT_EQ(std::vector<DWORD>{GetCurrentThreadId()}, FakeMediaEngine::Video(2)->m_eventThreads)
        << "handled on the UI thread";

    DeviceCalls().clear();
    frame.MediaRelease();
    EXPECT_EQ(
        std::vector<std::string>({"audio.StopCapture", "audio.StopPlayer", "v0.Stop", "v1.Stop", "v2.Stop"}),
        DeviceCalls());
    EXPECT_EQ(3, FakeMediaEngine::s_nDestroyed);
}
