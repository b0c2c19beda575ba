// Commands of the main window as a user gives them: the language commands (the tabs, the menu bar, the info
// bar and the other panels re-read their texts in order; the language in use reloads nothing), the left
// column's tabs, the skin lock, and over the stand-in server the chair application and removing a user.
#include <gtest/gtest.h>

#include <winsock2.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "DlgAudioLevel.h"
#include "DlgChat.h"
#include "DlgCmdPanel.h"
#include "DlgConfInfoBar.h"
#include "DlgDocList.h"
#include "DlgMediaPlayer.h"
#include "DlgFileTransfer.h"
#include "DlgFullScreenBar.h"
#include "DlgRollCall.h"
#include "DlgRoomList.h"
#include "DlgSecondDisplay.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "FakeWhiteboard.h"
#include "DlgMainToolbar.h"
#include "ConfNotify.h"
#include "FrameFixture.h"
#include "HoverButton.h"
#include "DlgPassword.h"
#include "LanguageSwitch.h"
#include "MainMenuCommands.h"
#include "MenuBar.h"
#include "OnlineNotifyDlg.h"
#include "MessagePump.h"
#include "PanelVisit.h"
#include "TestFiles.h"
#include "ToolbarIds.h"
#include "TwoClientRoom.h"
#include "Vdlgbase.h"
#include "WebFrame.h"

namespace
{
// A text of a language file of the program directory, as the program reads it.
std::string FileText(const char* pszFile, const char* pszKey)
{
    char szText[512] = {0};
    GetPrivateProfileStringA("String", pszKey, "", szText, sizeof(szText),
                             (ProgramDir() + "Language\\" + pszFile).c_str());
    return szText;
}

std::string WindowText(CWnd& wnd)
{
    CString str;
    wnd.GetWindowText(str);
    return (LPCSTR)str;
}

size_t Count(const std::string& strText, const std::string& strWhat)
{
    size_t n = 0;
    for (size_t at = strText.find(strWhat); at != std::string::npos; at = strText.find(strWhat, at + 1))
        n++;
    return n;
}

// Where each panel's re-reading stands in the trace after the offset (npos when it is absent).
size_t After(const std::string& strTrace, size_t nFrom, const char* pszLine)
{
    return strTrace.find(pszLine, nFrom);
}
} // namespace

TEST(FrameMainCommandsTest, EachLanguageCommandRelabelsTheWindowAndTheSameLanguageReloadsNothing)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOWNORMAL);
    ASSERT_EQ("English", std::string((LPCSTR)CurrentLanguageName()));
    EXPECT_EQ("Users", WindowText(frame.m_btnUserListTab)) << "the tab's caption is its window text";
    EXPECT_EQ("Documents", WindowText(frame.m_btnFileListTab));
    CHoverButton* pSystemEntry = frame.m_pToolbar->m_menuBar.GetItem(0);
    ASSERT_NE(nullptr, pSystemEntry);

    const struct
    {
        UINT nID;
        const char* pszName;
        const char* pszFile;
        bool bReloads;
    } cases[] = {
        {ID_TB_LANG_ENGLISH, "English", "English.ini", false},
        {ID_TB_LANG_SIMPLIFIED, "Simplified Chinese", "SimplifiedChinese.ini", true},
        {ID_TB_LANG_SIMPLIFIED, "Simplified Chinese", "SimplifiedChinese.ini", false},
        {ID_TB_LANG_TRADITIONAL, "Traditional Chinese", "TraditionalChinese.ini", true},
        {ID_TB_LANG_ENGLISH, "English", "English.ini", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        const std::string strBefore = room.TraceText();
        const std::string strIniBefore = ReadWholeFile(room.m_dir.File("Com.ini"));
        frame.SendMessage(WM_COMMAND, c.nID, 0);
        const std::string strTrace = room.TraceText();
        ASSERT_GE(strTrace.size(), strBefore.size());
        const std::string strNew = strTrace.substr(strBefore.size());

        EXPECT_EQ(c.pszName, std::string((LPCSTR)CurrentLanguageName()));
        EXPECT_EQ(FileText(c.pszFile, "IDS_USERLIST"), WindowText(frame.m_btnUserListTab));
        EXPECT_EQ(FileText(c.pszFile, "IDS_FILELIST"), WindowText(frame.m_btnFileListTab));
        EXPECT_EQ(FileText(c.pszFile, "IDS_SYSTEM"), WindowText(*pSystemEntry)) << "the toolbar's menu bar";
        if (!c.bReloads)
        {
            EXPECT_EQ(0u, Count(strNew, "UpdateTexts")) << strNew;
            EXPECT_EQ(strIniBefore, ReadWholeFile(room.m_dir.File("Com.ini"))) << "nothing written";
            continue;
        }
        char szSaved[64] = {0};
        GetPrivateProfileStringA("Language", "Language", "", szSaved, sizeof(szSaved),
                                 room.m_dir.File("Com.ini").c_str());
        EXPECT_STREQ(c.pszName, szSaved) << "kept for the next start";
        // Chat first, the info bar after it, each once.
        const size_t nChat = After(strNew, 0, "CDlgChat(156) UpdateTexts");
        const size_t nInfoBar = After(strNew, 0, "CDlgConfInfoBar(103) UpdateTexts");
        EXPECT_NE(std::string::npos, nChat) << strNew;
        EXPECT_NE(std::string::npos, nInfoBar) << strNew;
        EXPECT_LT(nChat, nInfoBar);
        EXPECT_EQ(1u, Count(strNew, "CDlgChat(156) UpdateTexts"));
        EXPECT_EQ(1u, Count(strNew, "CDlgConfInfoBar(103) UpdateTexts"));
    }
}

// A click on a tab shows its panel, latches it down and releases the other; a click on the tab already down
// changes nothing.
TEST(FrameMainCommandsTest, TheLeftColumnTabsSwitchThePanels)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOWNORMAL);
    ASSERT_TRUE(frame.m_pUserListDlg != nullptr && frame.m_pDocList != nullptr);
    ASSERT_TRUE(frame.m_pDocList->GetSafeHwnd() != NULL);
    const struct
    {
        CToolButton* pTab;
        int nPage;
    } clicks[] = {
        {&frame.m_btnFileListTab, 2},
        {&frame.m_btnFileListTab, 2},
        {&frame.m_btnUserListTab, 1},
        {&frame.m_btnUserListTab, 1},
        {&frame.m_btnFileListTab, 2},
    };
    int nStep = 0;
    for (const auto& c : clicks)
    {
        SCOPED_TRACE(nStep++);
        c.pTab->SendMessage(BM_CLICK);
        EXPECT_EQ(c.nPage, frame.m_nLeftPage);
        EXPECT_EQ(c.nPage == 1, frame.m_btnUserListTab.IsDown() != FALSE);
        EXPECT_EQ(c.nPage == 2, frame.m_btnFileListTab.IsDown() != FALSE);
        EXPECT_EQ(c.nPage == 1, frame.m_pUserListDlg->IsWindowVisible() != FALSE);
        EXPECT_EQ(c.nPage == 2, frame.m_pDocList->IsWindowVisible() != FALSE);
    }
}

// The skin lock flips with each command and reaches the room as its parameter.
TEST(FrameMainCommandsTest, TheSkinLockFlipsAndReachesTheRoom)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_FALSE(frame.IsVersionLocked());
    for (const char* pszData : {"data=01", "data=00", "data=01"})
    {
        SCOPED_TRACE(pszData);
        room.m_pScript->ClearCommands();
        frame.SendMessage(WM_COMMAND, ID_TB_VERSION_LOCK, 0);
        EXPECT_EQ(pszData[6] == '1', frame.IsVersionLocked() != FALSE);
        int nParams = 0;
        for (const std::string& strCommand : room.Commands())
            if (strCommand.find("SetConfParam id=1297 ") == 0)
            {
                nParams++;
                EXPECT_NE(std::string::npos, strCommand.find(pszData)) << strCommand;
            }
        EXPECT_EQ(1, nParams);
    }
}

// An attendee applies for the chair: 32 characters are ignored, a wrong password of 31 is kept and refused,
// the room's password makes her chair as the other client sees. The chair then removes her through the
// selected entry of his user list, after a question; with nothing selected nothing is asked.
TEST(FrameMainCommandsTest, TheChairApplicationAndRemovingTheSelectedUserReachTheOtherClient)
{
    CString strTyped;
    CString strTitle, strPrompt;
    TwoClientRoom room("framecmds");
    ASSERT_TRUE(room.Started()) << room.Error();
    room.m_onModal = [&](CWnd* pDialog) {
        if (CDlgPassword* pPassword = dynamic_cast<CDlgPassword*>(pDialog))
        {
            strTitle = pPassword->m_strTitle;
            strPrompt = pPassword->m_strPrompt;
            pPassword->m_strPassword = strTyped;
        }
    };
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL);
    const uint16_t wAlice = pAlice->GetOwnUserId();
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) != nullptr; }));
    ASSERT_NE(0, Node(*pChair, wAlice)->bUserType);
    pAlice->m_strChairPassword.Empty();

    const struct
    {
        std::string strTyped;
        bool bKept;
    } applications[] = {
        {"chairpw" + std::string(25, 'x'), false},
        {"chairpx" + std::string(24, 'x'), true},
        {"chairpw", true},
    };
    for (const auto& a : applications)
    {
        SCOPED_TRACE(a.strTyped.size());
        strTyped = a.strTyped.c_str();
        pAlice->m_strChairPassword = "before";
        pAlice->SendMessage(WM_COMMAND, ID_TB_APPLY_CHAIR, 0);
        EXPECT_EQ(Lang("IDS_RCHAIR"), std::string((LPCSTR)strTitle));
        EXPECT_EQ(Lang("IDS_CHAIRPWD"), std::string((LPCSTR)strPrompt));
        EXPECT_EQ(a.bKept ? a.strTyped : std::string("before"), std::string((LPCSTR)pAlice->m_strChairPassword));
        PumpFor(300);
    }
    EXPECT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bUserType == 0; })) << "the right password";
    pAlice->SendMessage(WM_COMMAND, ID_TB_GIVEUP_CHAIR, 0);
    ASSERT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice)->bUserType != 0; }));

    // Nothing selected: no question, nobody removed.
    const size_t nPrompts = room.m_prompts.size();
    pChair->m_pUserListDlg->GetTree().SetSelectedUser(0);
    pChair->SendMessage(WM_COMMAND, 32784, 0);
    PumpFor(300);
    EXPECT_EQ(nPrompts, room.m_prompts.size());
    EXPECT_NE(nullptr, Node(*pChair, wAlice));

    // Alice selected: the question names her, OK removes her.
    pChair->m_pUserListDlg->GetTree().SetSelectedUser(wAlice);
    pChair->SendMessage(WM_COMMAND, 32784, 0);
    ASSERT_LT(nPrompts, room.m_prompts.size());
    EXPECT_EQ("Ask alice to leave the conference?", room.m_prompts[nPrompts]);
    EXPECT_TRUE(PumpUntil([&] { return Node(*pChair, wAlice) == nullptr; })) << "removed from the room";
}

// Command 33009 covers the screen, hides the toolbar and shows the full-screen bar at the top centre; the
// bar's leave button restores the margins (top 81 whatever the toolbar's height) and the toolbar.
TEST(FrameMainCommandsTest, FullScreenFromTheMenuAndBackThroughTheBar)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.SendMessage(WM_COMMAND, ID_TB_LAYOUT_FULL, 0);
    CRect rc;
    frame.GetClientRect(&rc);
    frame.ClientToScreen(&rc);
    EXPECT_TRUE(rc.left == 0 && rc.top == 0 && rc.right == GetSystemMetrics(SM_CXSCREEN) &&
                rc.bottom == GetSystemMetrics(SM_CYSCREEN))
        << "client area " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    EXPECT_TRUE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(0, frame.m_wTopMargin);
    EXPECT_FALSE(frame.m_pToolbar->IsWindowVisible());
    ASSERT_NE(nullptr, frame.m_pFullScreenBar);
    EXPECT_TRUE(frame.m_pFullScreenBar->IsWindowVisible());
    CRect rcBar;
    frame.m_pFullScreenBar->GetWindowRect(&rcBar);
    EXPECT_EQ((GetSystemMetrics(SM_CXSCREEN) - 280) / 2, rcBar.left);

    frame.m_pFullScreenBar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFullScreenBar::IDC_LEAVE, BN_CLICKED), 0);
    EXPECT_FALSE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(81, frame.m_wTopMargin);
    EXPECT_EQ(205, frame.m_wLeftMargin);
    EXPECT_TRUE(frame.m_pToolbar->IsWindowVisible());
    EXPECT_FALSE(frame.m_pFullScreenBar->IsWindowVisible());
}

// The chair's permission commands change the room's recording (270) and chat (271) parameters as the other
// client sees them: recording flips and is revoked; chat 2 becomes 3 on 33007 and 0 on 33127.
TEST(FrameMainCommandsTest, PermissionCommandsReachTheOtherClient)
{
    TwoClientRoom room("framepermissions");
    ASSERT_TRUE(room.Started()) << room.Error();
    CTestFrame* pChair = room.Join("admin", "adminpw");
    CTestFrame* pAlice = room.Join("alice", "alicepw");
    ASSERT_TRUE(pChair->GetSafeHwnd() != NULL && pAlice->GetSafeHwnd() != NULL);

    const BOOL bBefore = pChair->IsRecordAllowed();
    pChair->SendMessage(WM_COMMAND, 33003, 0);
    EXPECT_TRUE(PumpUntil([&] { return pAlice->IsRecordAllowed() == !bBefore; }));
    pChair->SendMessage(WM_COMMAND, 33004, 0);
    EXPECT_TRUE(PumpUntil([&] { return !pAlice->IsRecordAllowed(); }));

    const struct
    {
        uint8_t bStart;
        UINT nCommand;
        uint8_t bEnd;
    } chats[] = {{2, 33007, 3}, {2, 33127, 0}, {0, 33007, 1}, {1, 33007, 0}, {1, 33127, 3}};
    for (const auto& c : chats)
    {
        SCOPED_TRACE(std::to_string(c.bStart) + " " + std::to_string(c.nCommand));
        pChair->SetChatMode(c.bStart);
        ASSERT_TRUE(PumpUntil([&] { return pAlice->GetChatMode() == c.bStart && pChair->GetChatMode() == c.bStart; }));
        pChair->SendMessage(WM_COMMAND, c.nCommand, 0);
        EXPECT_TRUE(PumpUntil([&] { return pAlice->GetChatMode() == c.bEnd; }));
    }
}

// The whiteboard's single view: one cell over the whole screen, then back to the layout it left; the
// full-screen bar's leave also ends it with the saved layout.
TEST(FrameMainCommandsTest, TheSingleViewCoversTheScreenWithOneCellAndReturnsToTheLayout)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.SendMessage(WM_COMMAND, 32901, 0); // 2 x 2
    ASSERT_EQ(1, frame.GetLayoutMode());

    frame.SendMessage(WM_WB_TOGGLE_VIEW, 0, 0);
    EXPECT_EQ(0, frame.GetLayoutMode());
    EXPECT_TRUE(frame.m_bSingleView);
    EXPECT_TRUE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(0, frame.m_wTopMargin);
    EXPECT_FALSE(frame.m_pToolbar->IsWindowVisible());

    frame.SendMessage(WM_WB_TOGGLE_VIEW, 0, 0);
    EXPECT_EQ(1, frame.GetLayoutMode());
    EXPECT_FALSE(frame.m_bSingleView);
    EXPECT_FALSE(frame.m_bLayoutFullScreen);
    EXPECT_EQ(81, frame.m_wTopMargin);
    EXPECT_TRUE(frame.m_pToolbar->IsWindowVisible());

    frame.SendMessage(WM_WB_TOGGLE_VIEW, 0, 0);
    ASSERT_NE(nullptr, frame.m_pFullScreenBar);
    frame.m_pFullScreenBar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFullScreenBar::IDC_LEAVE, BN_CLICKED), 0);
    EXPECT_EQ(1, frame.GetLayoutMode());
    EXPECT_FALSE(frame.m_bSingleView);
    EXPECT_FALSE(frame.m_bLayoutFullScreen);
}

// The media page's full-screen button runs the single view (one cell over the screen, as the whiteboard's
// button does); however the single view is left again, the whiteboard and the media page hear of it, so the
// media page's button comes up again and its clock runs.
TEST(FrameMainCommandsTest, TheMediaPagesButtonRunsTheSingleViewAndEveryWayOutReachesThePanels)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    frame.m_nOperator = 1;
    ASSERT_NE(nullptr, frame.m_pMediaPlayer);
    CDlgMediaPlayer& media = *frame.m_pMediaPlayer;
    auto pressMediaButton = [&] {
        media.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgMediaPlayer::IDC_FULLSCREEN, BN_CLICKED),
                          (LPARAM)::GetDlgItem(media.m_hWnd, CDlgMediaPlayer::IDC_FULLSCREEN));
    };
    const struct
    {
        const char* pszWay;
        std::function<void()> leave;
    } ways[] = {
        {"the media page's button", pressMediaButton},
        {"Escape", [&] { frame.OnEscape(VK_ESCAPE); }},
        {"the full-screen bar", [&] {
             frame.m_pFullScreenBar->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFullScreenBar::IDC_LEAVE, BN_CLICKED), 0);
         }},
        {"command 33009", [&] { frame.SendMessage(WM_COMMAND, ID_TB_LAYOUT_FULL, 0); }},
        {"a presenter's layout", [&] {
             ConfLayoutBlock block = frame.GetLayoutBlock();
             block.dwFullScreen = 0;
             frame.ApplyFullScreenFlag(&block);
         }},
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.pszWay);
        frame.RestoreLayoutAfterSingle(FALSE);
        frame.SendMessage(WM_COMMAND, 32901, 0); // 2 x 2
        ASSERT_EQ(1, frame.GetLayoutMode());
        WhiteboardCalls().clear();

        pressMediaButton();
        EXPECT_EQ(0, frame.GetLayoutMode()) << "one cell";
        EXPECT_TRUE(frame.m_bSingleView);
        EXPECT_TRUE(frame.m_bLayoutFullScreen);
        EXPECT_TRUE(media.IsFullScreen());
        EXPECT_EQ(1, CountWhiteboardCalls("SetMaxState 1"));

        way.leave();
        EXPECT_FALSE(frame.m_bLayoutFullScreen);
        EXPECT_FALSE(media.IsFullScreen());
        EXPECT_EQ(1, CountWhiteboardCalls("SetMaxState 0"));
    }
}

namespace
{
// The windows the main window owns: its children and the top-level windows it owns, as their objects.
std::vector<CWnd*> OwnedWindows(CWnd& main)
{
    std::vector<CWnd*> owned;
    for (HWND h = ::GetWindow(main.m_hWnd, GW_CHILD); h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
        owned.push_back(CWnd::FromHandlePermanent(h));
    struct Search
    {
        HWND hMain;
        std::vector<CWnd*>* pOwned;
    } search = {main.m_hWnd, &owned};
    ::EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lParam) -> BOOL {
            Search* p = reinterpret_cast<Search*>(lParam);
            if (::GetWindow(h, GW_OWNER) == p->hMain)
                p->pOwned->push_back(CWnd::FromHandlePermanent(h));
            return TRUE;
        },
        (LPARAM)&search);
    return owned;
}

bool Has(const std::vector<CWnd*>& list, const CWnd* pWnd)
{
    return std::find(list.begin(), list.end(), pWnd) != list.end();
}

std::string Named(CWnd* pWnd)
{
    return std::string(typeid(*pWnd).name()) + " " + std::to_string(pWnd->GetDlgCtrlID());
}
} // namespace

// A language switch and a skin change each reach every panel the main window owns, but for the windows named
// here with what they show; the media page re-reads its texts after the whiteboard and before the file window,
// and the login toast reloads its skin.
TEST(FrameMainCommandsTest, TheLanguageAndSkinListsReachEveryPanelTheMainWindowOwns)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    ASSERT_TRUE(room.StartedUp() && g_pCmdPanel != nullptr) << "the command panel, made at start-up";
    const std::vector<CWnd*> language = PanelsOf([&](const PanelVisitor& v) { ForEachLanguagePanel(frame, v); });
    const std::vector<CWnd*> skin = PanelsOf([&](const PanelVisitor& v) { ForEachSkinPanel(frame, FALSE, v); });
    const std::vector<CWnd*> chairsSkin = PanelsOf([&](const PanelVisitor& v) { ForEachSkinPanel(frame, TRUE, v); });

    // Windows without texts of their own: the video windows, the second display, the share area and the audio
    // panel; the tabs' captions are set by the switch itself; the login toast forms its text at each showing,
    // the co-browsing frame its tips at each showing.
    std::vector<CWnd*> noTexts = {frame.m_pSecondDisplay, frame.m_pShareArea,    frame.m_pAudioLevel,
                                  &frame.m_btnUserListTab, &frame.m_btnFileListTab, frame.m_pLoginPopup,
                                  frame.m_pWebFrame};
    // Windows without skin pictures: the second display and the share area paint in the skin's colours, the
    // room address book (never shown) is a plain dialog.
    std::vector<CWnd*> noPictures = {frame.m_pSecondDisplay, frame.m_pShareArea, frame.m_pRoomList};
    for (int i = 0; i < VDlgMain::VIDEO_COUNT; i++)
        noTexts.push_back(frame.GetVideoWindow(i));

    std::vector<CWnd*> owned = OwnedWindows(frame);
    owned.push_back(g_pCmdPanel);
    for (CWnd* pWnd : owned)
    {
        if (pWnd == nullptr)
            continue; // a window an outside library made, not a panel of this program
        EXPECT_TRUE(Has(language, pWnd) || Has(noTexts, pWnd)) << Named(pWnd) << ": not in the language switch";
        EXPECT_TRUE(Has(skin, pWnd) || Has(noPictures, pWnd)) << Named(pWnd) << ": not in the skin change";
        EXPECT_TRUE(Has(chairsSkin, pWnd) || Has(noPictures, pWnd) || pWnd == frame.m_pRollCall)
            << Named(pWnd) << ": not in the chair's skin change";
    }
    for (CWnd* pPanel : {(CWnd*)frame.m_pMediaPlayer, (CWnd*)frame.m_pLoginPopup})
        EXPECT_TRUE(Has(owned, pPanel)) << Named(pPanel) << " is a panel of the main window";

    // The media page between the whiteboard and the file window.
    auto at = [&](CWnd* pWnd) { return std::find(language.begin(), language.end(), pWnd) - language.begin(); };
    EXPECT_LT(at(frame.m_pWhiteboard), at(frame.m_pMediaPlayer));
    EXPECT_EQ(at(frame.m_pMediaPlayer) + 1, at(frame.m_pFileTransfer));
}

// The document tree's request to show the documents: the main display becomes the documents, and the
// whiteboard takes the keyboard focus, whether it was shown already or not.
TEST(FrameMainCommandsTest, ShowingTheDocumentsGivesTheWhiteboardTheFocus)
{
    FrameRoom room("", kRoomScript);
    ASSERT_TRUE(room.Open());
    CTestFrame& frame = *room.m_pFrame;
    frame.ShowWindow(SW_SHOW);
    ASSERT_NE(nullptr, frame.m_pWhiteboard);
    const HWND hWhiteboard = frame.m_pWhiteboard->GetSafeHwnd();
    for (bool bDocumentsShown : {false, true})
    {
        SCOPED_TRACE(bDocumentsShown ? "documents shown" : "video shown");
        if (bDocumentsShown)
            frame.ShowMainDocuments();
        else
            frame.ShowMainVideo();
        frame.m_pChat->SetFocus();
        frame.SendMessage(WM_SHOW_DOCUMENTS, 0, 0);
        EXPECT_EQ(4, frame.GetMainDisplay());
        const HWND hFocus = ::GetFocus();
        EXPECT_TRUE(hFocus == hWhiteboard || ::IsChild(hWhiteboard, hFocus));
    }
}
