// The main window's roll call, local settings and room address book commands: the roll call shows centred
// with the room's attendance, the local settings change the running values, the video cycle's interval and
// the snapshot folder at once, the room book shows centred.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <stdlib.h>
#include <string>

#include "CollabCommands.h"
#include "DlgLocalSettings.h"
#include "DlgRollCall.h"
#include "DlgRoomList.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "ToolbarIds.h"

namespace
{
// Set before the local settings dialog opens. The folder-picker lambda captures nothing, so the
// test's path reaches it through this global.
std::string g_strPicked; // what the folder picker answers

// True when the two windows' centres differ by at most 2 pixels on each axis. For example, centres
// (400,300) and (402,299) count as centred, but (403,300) does not.
bool IsCentredOn(CWnd& wnd, CWnd& on)
{
    CRect rc, rcOn;
    wnd.GetWindowRect(&rc);
    on.GetWindowRect(&rcOn);
    return abs(rc.CenterPoint().x - rcOn.CenterPoint().x) <= 2 && abs(rc.CenterPoint().y - rcOn.CenterPoint().y) <= 2;
}
} // namespace

TEST(FrameCollabCommandsTest, TheRollCallShowsCentredWithTheAttendance)
{
    // The script adds two attendance rows, bob first and then me. The list checks below expect me
    // first, so the roll call does not keep the script's order.
    FrameRoom room("usecall=1\r\n", std::string(kRoomScript) + "attend 24 1 0 bob\nattend 16 0 1 me\n");
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_NE(nullptr, frame.m_pRollCall);
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_ROLL_CALL, 0), 0);
    ASSERT_TRUE(frame.m_pRollCall->IsWindowVisible());
    EXPECT_TRUE(IsCentredOn(*frame.m_pRollCall, frame));
    ASSERT_EQ(2, frame.m_pRollCall->m_list.GetItemCount());
    EXPECT_STREQ("me", frame.m_pRollCall->m_list.GetItemText(0, 0));
    EXPECT_STREQ("bob", frame.m_pRollCall->m_list.GetItemText(1, 0));
    // The attendance request the roll call made is recorded as this command line, with this user
    // and conference.
    EXPECT_TRUE(room.HasCommand("GetAttendance user=me conf=7"));
    EXPECT_TRUE(room.Prompts().empty());
}

TEST(FrameCollabCommandsTest, LocalSettingsChangeTheRunningValuesAtOnce)
{
    // The INI gives the interval in seconds and GetCycleInterval reports milliseconds, so 6
    // becomes 6000 and the 20 typed below becomes 20000.
    FrameRoom room("cycleinterval=6\r\n", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    EXPECT_EQ(6000, frame.GetCycleInterval());
    const std::string strPhotos = room.m_dir.File("Photos");
    g_strPicked = strPhotos;
    // The lambda captures nothing, so it converts to the plain function pointer the dialog holds.
    // It fills in the path from g_strPicked and returns TRUE, as a user's pick would.
    CDlgLocalSettings::s_pfnPickFolder = [](HWND, CString& strFolder) {
        strFolder = g_strPicked.c_str();
        return TRUE;
    };
    // This runs at each stage of any modal window, and windows other than the local settings
    // dialog get false.
    room.m_onModal = [&](const AFX_MODAL_REQUEST* pRequest) {
        CDlgLocalSettings* pDlg = dynamic_cast<CDlgLocalSettings*>(pRequest->pWnd);
        if (pDlg == nullptr)
            return false;
        if (pRequest->nStage == afxModalShown)
        {
            // At the shown stage the folder is picked through the seam, 20 is typed as the
            // interval and OK is pressed.
            pDlg->OnBrowsePhotoPath();
            pDlg->SetDlgItemText(CDlgLocalSettings::IDC_INTERVAL, "20");
            pDlg->SendMessage(WM_COMMAND, IDOK, 0);
            if (pDlg->m_nModalResult == -1)
                pDlg->EndDialog(IDCANCEL); // refused: the test goes on to fail rather than wait
        }
        return true;
    };
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_RECORD_PATH, 0), 0);
    // Puts the shell picker back so later tests in this process do not get the stub.
    CDlgLocalSettings::s_pfnPickFolder = CDlgLocalSettings::ShellPickFolder;
    EXPECT_TRUE(room.Prompts().empty());
    EXPECT_EQ(20, frame.m_nCycleInterval);
    EXPECT_EQ(20000, frame.GetCycleInterval()) << "the video cycle follows at once";
    EXPECT_EQ(strPhotos, (LPCSTR)frame.GetVideoHost()->GetSnapshotFolder()) << "the next snapshot goes there";
    char sz[MAX_PATH] = {0};
    GetPrivateProfileStringA("appinfo", "photopath", "", sz, sizeof(sz), room.m_dir.File("Quenlori.ini").c_str());
    EXPECT_EQ(strPhotos, sz) << "kept in the client INI";
}

TEST(FrameCollabCommandsTest, TheRoomBookShowsCentred)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_NE(nullptr, frame.m_pRoomList);
    EXPECT_FALSE(frame.m_pRoomList->IsWindowVisible());
    // Notification code 0 makes this arrive as a menu or toolbar command does.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_ROOM_LIST, 0), 0);
    EXPECT_TRUE(frame.m_pRoomList->IsWindowVisible());
    EXPECT_TRUE(IsCentredOn(*frame.m_pRoomList, frame));
}
