// The main window's document share over the whiteboard stand-in: one conversion or upload at a time, the
// page-image folder emptied, the share button's dialog with the whiteboard right, its choice opened on the
// whiteboard, stored, or both, and a stored document's request to show the whiteboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "DlgDocList.h"
#include "DlgDocOpen.h"
#include "DlgMainToolbar.h"
#include "DlgWhiteboard.h"
#include "DocumentShare.h"
#include "FakeWhiteboard.h"
#include "FrameFixture.h"
#include "MessagePump.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "ToolbarIds.h"

namespace
{
// Sends the toolbar the WM_COMMAND that a real click of the share button produces: the button's id
// with BN_CLICKED and its window handle. This runs the toolbar's normal click path.
void ClickShare(CDlgMainToolbar& toolbar)
{
    CWnd& button = toolbar.m_btnShareDoc;
    toolbar.SendMessage(WM_COMMAND, MAKEWPARAM(button.GetDlgCtrlID(), BN_CLICKED), (LPARAM)button.m_hWnd);
}

// Either a running conversion or a running upload brings its window forward and makes
// ResetDocumentShare return 0 instead of opening the share dialog. The conversion wins when both
// run. Only when neither runs does the result become 1 and the dialog show.
TEST(FrameDocumentShareTest, ARunningConversionOrUploadComesForwardInstead)
{
    FrameRoom room("", std::string(kRoomScript) + "option 12 01\n");
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    const struct
    {
        BOOL bConverter, bSending;
        int nResult;
        std::vector<std::string> calls;
    } kCases[] = {
        {TRUE, TRUE, 0, {"ShowConvertDlg"}},
        {FALSE, TRUE, 0, {"ShowSendDlg"}},
        {FALSE, FALSE, 1, {}},
    };
    for (const auto& c : kCases)
    {
        FakeWhiteboard().bConverterRunning = c.bConverter;
        FakeWhiteboard().bSending = c.bSending;
        WhiteboardCalls().clear();
        // The dialog is hidden first, so its visibility afterwards reflects only this case's
        // click.
        frame.m_pDocOpen->ShowWindow(SW_HIDE);
        EXPECT_EQ(c.nResult, frame.GetDocumentShare().ResetDocumentShare());
        EXPECT_EQ(c.calls, WhiteboardCalls());
        ClickShare(*frame.m_pToolbar);
        // The dialog must be visible exactly when ResetDocumentShare returned 1.
        EXPECT_EQ(c.nResult == 1, frame.m_pDocOpen->IsWindowVisible() != FALSE) << c.bConverter << c.bSending;
        // The menu's share command makes the same check, then lets the document list pick a file.
        WhiteboardCalls().clear();
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_SHARE_DOC, 0), 0);
        // The menu path expects the same whiteboard calls, plus a file browse only when nothing
        // was running.
        std::vector<std::string> menuCalls = c.calls;
        if (c.nResult == 1)
            menuCalls.push_back("BrowseAndShare");
        EXPECT_EQ(menuCalls, WhiteboardCalls());
    }
}

// Only .jpg files directly inside the folder are deleted and counted, whatever their base name.
// The .png file, the .jpeg file and a .jpg in a subfolder stay. A folder that does not exist
// yields 0.
TEST(FrameDocumentShareTest, OnlyThePageImagesOfTheFolderAreDeleted)
{
    TempDir dir("wbtemp");
    for (const char* pszName : {"a.jpg", "b_Out_1.jpg", "c.png", "d.jpeg"})
        ASSERT_TRUE(WriteWholeFile(dir.File(pszName), "x"));
    CreateDirectoryA(dir.File("sub").c_str(), NULL);
    ASSERT_TRUE(WriteWholeFile(dir.File("sub\\e.jpg"), "x"));
    EXPECT_EQ(2, CDocumentShare::DeleteWBTempImages(dir.File("").c_str()));
    for (const char* pszName : {"a.jpg", "b_Out_1.jpg"})
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File(pszName).c_str())) << pszName;
    for (const char* pszName : {"c.png", "d.jpeg", "sub\\e.jpg"})
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File(pszName).c_str())) << pszName;
    EXPECT_EQ(0, CDocumentShare::DeleteWBTempImages(dir.File("none").c_str()));
}

// Each combination of the open and store boxes gives one whiteboard call. Open alone opens the
// document and moves the main display from 2 to 4. Store alone shares the file and leaves the
// display at 2. Both together make the combined call and move it to 4.
TEST(FrameDocumentShareTest, TheDialogsChoiceOpensStoresOrBoth)
{
    FrameRoom room("", std::string(kRoomScript) + "option 12 01\n");
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    // The own user leads: the whiteboard right is given.
    room.Events("on_lead 16 2 0\n");
    const struct
    {
        BOOL bOpen, bStore;
        std::string strCall;
        int nMainDisplay;
    } kCases[] = {
        {TRUE, FALSE, "OpenDocument C:\\d\\p.jpg #0 1 0", 4},
        {FALSE, TRUE, "ShareFile C:\\d\\p.jpg", 2},
        {TRUE, TRUE, "OpenOrShareFile #0 C:\\d\\p.jpg 0 1 0", 4},
    };
    for (const auto& c : kCases)
    {
        // The layout and left page are reset on each pass, so the final checks show only what this
        // choice changed.
        frame.m_layout.bMainDisplay = 2;
        frame.m_nLeftPage = 1;
        ClickShare(*frame.m_pToolbar);
        CDlgDocOpen& dlg = *frame.m_pDocOpen;
        ASSERT_TRUE(dlg.IsWindowVisible());
        // The open box comes checked only because the own user now holds the whiteboard right.
        EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(CDlgDocOpen::IDC_OPEN_LOCAL)) << "the right is given";
        dlg.SetDlgItemText(CDlgDocOpen::IDC_PATH, "C:\\d\\p.jpg");
        dlg.CheckDlgButton(CDlgDocOpen::IDC_OPEN_LOCAL, c.bOpen);
        dlg.CheckDlgButton(CDlgDocOpen::IDC_STORE, c.bStore);
        WhiteboardCalls().clear();
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDocOpen::IDC_OK, BN_CLICKED),
                        (LPARAM)dlg.GetDlgItem(CDlgDocOpen::IDC_OK)->GetSafeHwnd());
        EXPECT_FALSE(dlg.IsWindowVisible());
        std::vector<std::string> calls;
        for (const std::string& s : WhiteboardCalls())
            if (s.compare(0, 11, "MoveWindow ") != 0) // the board follows the new layout
                calls.push_back(s);
        EXPECT_EQ((std::vector<std::string>{c.strCall}), calls);
        EXPECT_EQ(c.nMainDisplay, frame.GetLayoutBlock().bMainDisplay) << c.strCall;
        EXPECT_EQ(2, frame.m_nLeftPage) << "the document list is shown";
        EXPECT_NE(0u, frame.m_pDocList->GetStyle() & WS_VISIBLE);
    }
}

TEST(FrameDocumentShareTest, AStoredDocumentBringsTheWhiteboardForward)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    // The message is posted and then pumped briefly, so the frame handles it through its message
    // loop. Display 2 must become 4 and the whiteboard must be shown.
    frame.m_layout.bMainDisplay = 2;
    frame.PostMessage(WM_SHOW_WHITEBOARD, 0, 0);
    PumpFor(30);
    EXPECT_EQ(4, frame.GetLayoutBlock().bMainDisplay);
    EXPECT_NE(0u, frame.m_pWhiteboard->GetStyle() & WS_VISIBLE);
}
} // namespace
