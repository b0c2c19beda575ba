// The TV-wall windows on real windows over a host that records the messages: reports, screens, apply with
// its validation, connect-all and disconnect-all, the preview's drag and menu, and both pickers.
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>
#include "DlgTVWall.h"
#include "DlgTVWallUsers.h"
#include "DlgTVWallVideo.h"
#include "EnglishTexts.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"
#include "TVWallTestUsers.h"

namespace
{
// The terminal is also an entry of the user list, named "wall", without cameras.
const uint16_t TERMINAL = 40;

// Stands in for the main window: it returns the preset users and terminals and records every
// query, send and picker request. Prompts get no parent.
class FakeTVHost : public ITVWallHost
{
public:
    std::vector<ConfUserInfo> CopyUsers() override { return m_users; }
    std::vector<uint16_t> TVUsers() override { return m_tvUsers; }
    void RequestConfig(uint16_t wTerminal) override { m_queries.push_back(wTerminal); }
    void SendConfig(uint16_t wTerminal, const uint8_t* pData, uint16_t wLen) override
    {
        // The bytes are copied so the tests can inspect them after the call has returned.
        m_sentTo.push_back(wTerminal);
        m_sent.push_back(std::vector<uint8_t>(pData, pData + wLen));
    }
    void OpenVideoSelect() override { m_nPickerOpened++; }
    CWnd* PromptParent() override { return nullptr; }

    // ann (8) with cameras 0 and 1, bob (16) with camera 0, the terminal (40) without any.
    std::vector<ConfUserInfo> m_users{TVTestUser(8, "ann", 0x03, 2), TVTestUser(16, "bob", 0x01, 1),
                                      TVTestUser(TERMINAL, "wall", 0, 0)};
    std::vector<uint16_t> m_tvUsers{TERMINAL};
    std::vector<uint16_t> m_queries, m_sentTo;
    std::vector<std::vector<uint8_t>> m_sent;
    int m_nPickerOpened = 0;
};

// Builds a report as a terminal sends it: one count byte, then the packed records. An empty list
// gives the single byte 0.
std::vector<uint8_t> Report(std::vector<TVScreenConfig> screens)
{
    std::vector<uint8_t> data(1 + sizeof(TVScreenConfig) * screens.size());
    data[0] = (uint8_t)screens.size();
    memcpy(data.data() + 1, screens.data(), sizeof(TVScreenConfig) * screens.size());
    return data;
}

TVScreenConfig Screen(uint8_t bLayout, int nCycleTime = 5)
{
    TVScreenConfig s = {};
    s.bLayout = bLayout;
    // 0x5A marks the reserved byte so a test can see that Apply sends it back unchanged.
    s.bReserved = 0x5A;
    s.nFullIndex = -1;
    s.nCycleTime = nCycleTime;
    return s;
}

// Prompts and validation messages are answered (OK unless told) and their texts kept.
class TVWallDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { UseEnglishTexts(); }
    // A dialog that has taken the terminal's report of these screens.
    void Open(CDlgTVWall& dlg, std::vector<TVScreenConfig> screens)
    {
        ASSERT_TRUE(dlg.Create(CDlgTVWall::IDD, nullptr));
        const std::vector<uint8_t> data = Report(screens);
        dlg.OnTVWallConfig(TERMINAL, data.data(), (int)data.size());
    }
    FakeTVHost m_host;
    std::vector<std::string> m_prompts;
    INT_PTR m_nAnswer = IDOK;
    // Runs before each modal loop and skips the window. It records a CPromptDlg by its message, a
    // message box as "box: " plus its text, and any other dialog by its template id (the terminal
    // picker shows as "dialog 450"). It then returns m_nAnswer as the result.
    ScopedModalHook m_hook{[this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore)
            return FALSE;
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
        if (pPrompt != nullptr)
            m_prompts.push_back((LPCSTR)pPrompt->m_strMessage);
        else if (pRequest->lpszText != nullptr)
            m_prompts.push_back(std::string("box: ") + pRequest->lpszText);
        else
            m_prompts.push_back("dialog " + std::to_string(pRequest->nIDTemplate));
        *pnResult = m_nAnswer;
        return TRUE;
    }};
};
} // namespace

TEST_F(TVWallDialogsTest, OpeningAsksTheOnlyTerminalOrThePickedOne)
{
    {
        CDlgTVWall dlg(m_host);
        ASSERT_TRUE(dlg.Create(CDlgTVWall::IDD, nullptr));
        // With a single terminal, Create asks it for its screens at once, without a picker.
        EXPECT_EQ(std::vector<uint16_t>{TERMINAL}, m_host.m_queries);
        EXPECT_FALSE(dlg.IsWindowVisible()) << "hidden until the report";
        RECT rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(800, rc.right - rc.left);
        EXPECT_EQ(600, rc.bottom - rc.top);
    }
    m_host.m_queries.clear();
    // Two terminals open the picker. The hook returns IDOK without running it, so nothing is
    // checked and no terminal is chosen.
    m_host.m_tvUsers = {TERMINAL, 48};
    {
        CDlgTVWall dlg(m_host); // the picker is answered without a choice
        ASSERT_TRUE(dlg.Create(CDlgTVWall::IDD, nullptr));
        EXPECT_EQ(std::vector<std::string>{"dialog 450"}, m_prompts);
        EXPECT_TRUE(m_host.m_queries.empty()) << "no terminal picked, nothing asked";
        const std::vector<uint8_t> data = Report({Screen(4)});
        // The chosen terminal is still 0, so even a report from sender 0 is refused.
        dlg.OnTVWallConfig(0, data.data(), (int)data.size());
        EXPECT_FALSE(dlg.IsWindowVisible()) << "a report is taken from the chosen terminal only";
    }
}

TEST_F(TVWallDialogsTest, AReportShowsItsScreensAndSelectsTheFirst)
{
    CDlgTVWall dlg(m_host);
    Open(dlg, {Screen(4, 30), Screen(9), Screen(16)});
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(3, dlg.m_bScreens);
    EXPECT_EQ(0, dlg.m_nSelected);
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(k < 3, dlg.GetDlgItem(CDlgTVWall::IDC_SCREEN_FIRST + k)->IsWindowVisible() != FALSE) << k;
    EXPECT_FALSE(dlg.GetDlgItem(CDlgTVWall::IDC_SCREEN_FIRST)->IsWindowEnabled())
        << "the selection is greyed";
    EXPECT_EQ(4, dlg.m_pLayout->GetLayout());
    EXPECT_EQ(30u, dlg.GetDlgItemInt(CDlgTVWall::IDC_CYCLE_TIME, nullptr, FALSE))
        << "the first screen's time";
    CString strLabel;
    dlg.GetDlgItemText(CDlgTVWall::IDC_TV_USER, strLabel);
    EXPECT_EQ(Lang("IDS_CUR_SEL_TV_USER") + "wall", std::string((LPCSTR)strLabel));

    // Button IDC_SCREEN_FIRST + 2 selects index 2, the third screen, whose layout is 16.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgTVWall::IDC_SCREEN_FIRST + 2, BN_CLICKED), 0);
    EXPECT_EQ(2, dlg.m_nSelected);
    EXPECT_EQ(16, dlg.m_pLayout->GetLayout());
    EXPECT_TRUE(dlg.GetDlgItem(CDlgTVWall::IDC_SCREEN_FIRST)->IsWindowEnabled());
    dlg.SelectScreen(5);
    EXPECT_EQ(2, dlg.m_nSelected) << "no screen 6 was reported";

    // One byte short: 202 bytes instead of the 203 that one screen needs.
    std::vector<uint8_t> cut = Report({Screen(1)});
    cut.pop_back();
    const struct
    {
        const char* pszName;
        uint16_t wSender;
        std::vector<uint8_t> data;
    } ignored[] = {
        {"another sender", 48, Report({Screen(1)})},
        {"nine screens", TERMINAL, Report(std::vector<TVScreenConfig>(9, Screen(1)))},
        {"no screens", TERMINAL, Report({})},
        {"cut short", TERMINAL, cut},
    };
    // Each refused report must leave the three screens and the selection as they were.
    for (const auto& r : ignored)
    {
        dlg.OnTVWallConfig(r.wSender, r.data.data(), (int)r.data.size());
        EXPECT_EQ(3, dlg.m_bScreens) << r.pszName;
        EXPECT_EQ(2, dlg.m_nSelected) << r.pszName;
    }
}

TEST_F(TVWallDialogsTest, ApplyChecksTheCycleTimeAndSendsEveryScreen)
{
    const struct
    {
        const char* pszTyped;
        bool bSent;
    } cases[] = {{"4", false}, {"5", true}, {"500", true}, {"501", false}};
    for (const auto& c : cases)
    {
        FakeTVHost host;
        m_prompts.clear();
        CDlgTVWall dlg(host);
        ASSERT_TRUE(dlg.Create(CDlgTVWall::IDD, nullptr));
        // Screen 1's own time of 7 must be replaced by the typed value, like every other screen's.
        const std::vector<uint8_t> report = Report({Screen(4), Screen(9, 7), Screen(1)});
        dlg.OnTVWallConfig(TERMINAL, report.data(), (int)report.size());
        dlg.SetDlgItemText(CDlgTVWall::IDC_CYCLE_TIME, c.pszTyped);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgTVWall::IDC_APPLY, BN_CLICKED), 0);
        if (!c.bSent)
        {
            EXPECT_TRUE(host.m_sent.empty()) << c.pszTyped;
            ASSERT_EQ(1u, m_prompts.size()) << c.pszTyped;
            EXPECT_EQ(0u, m_prompts[0].find("box: ")) << "the validation message";
            continue;
        }
        ASSERT_EQ(1u, host.m_sent.size()) << c.pszTyped;
        EXPECT_EQ(TERMINAL, host.m_sentTo[0]);
        // The send carries 3 * 202 = 606 bytes: the records alone, without the report's count
        // byte.
        ASSERT_EQ(3 * sizeof(TVScreenConfig), host.m_sent[0].size()) << "the records without a count";
        const TVScreenConfig* pSent = reinterpret_cast<const TVScreenConfig*>(host.m_sent[0].data());
        for (int k = 0; k < 3; k++)
        {
            EXPECT_EQ(atoi(c.pszTyped), pSent[k].nCycleTime) << k;
            EXPECT_EQ(0x5A, pSent[k].bReserved) << "carried back";
        }
        EXPECT_EQ(9, pSent[1].bLayout);
    }
}

TEST_F(TVWallDialogsTest, ConnectAllFillsOnlyEmptyShownCellsWithUnusedCameras)
{
    // Layout 4 shows cells 0..3. Camera 9 (ann's second) is already on screen 2, so the free ones
    // are 8 and 16, in user order.
    TVScreenConfig first = Screen(4), second = Screen(1);
    first.awMedia[1] = 99; // kept
    first.abyCycle[2] = 1; // cycling but empty: filled
    second.awMedia[0] = 9; // ann's second camera is on the other screen
    CDlgTVWall dlg(m_host);
    Open(dlg, {first, second});
    // With the confirmation cancelled, ConnectAll changes nothing and sends nothing.
    m_nAnswer = IDCANCEL;
    dlg.ConnectAll();
    EXPECT_TRUE(m_host.m_sent.empty()) << "refused confirmation";
    m_nAnswer = IDOK;
    dlg.ConnectAll();
    EXPECT_EQ(Lang("IDS_TV_CONNECT_ALL_MEDIA"), m_prompts.back());
    const TVScreenConfig& s = dlg.m_screens[0];
    // Free ids go to the empty shown cells in order: 8 to cell 0, cell 1 keeps 99, and 16 to cell
    // 2.
    EXPECT_EQ(8, s.awMedia[0]);
    EXPECT_EQ(99, s.awMedia[1]);
    EXPECT_EQ(16, s.awMedia[2]);
    EXPECT_EQ(0, s.awMedia[3]) << "the free cameras ran out";
    EXPECT_EQ(0, s.awMedia[4]) << "not a cell of the layout";
    ASSERT_EQ(1u, m_host.m_sent.size()) << "applied once";

    // The enlarged layout counts one cell: only cell 0 is filled.
    TVScreenConfig full = Screen(100);
    full.nFullIndex = 3;
    // A new dialog with only this screen, so camera 8 is free again.
    CDlgTVWall dlgFull(m_host);
    Open(dlgFull, {full});
    dlgFull.ConnectAll();
    EXPECT_EQ(8, dlgFull.m_screens[0].awMedia[0]);
    EXPECT_EQ(0, dlgFull.m_screens[0].awMedia[1]);
}

TEST_F(TVWallDialogsTest, DisconnectAllKeepsTheCycleFlags)
{
    TVScreenConfig screen = Screen(4);
    screen.awMedia[0] = 8;
    // Cell 40 lies outside layout 4; DisconnectAll must clear it too, since all 64 cells are
    // checked.
    screen.awMedia[40] = 16;
    screen.abyCycle[1] = 1;
    CDlgTVWall dlg(m_host);
    Open(dlg, {screen});
    dlg.DisconnectAll();
    for (int c = 0; c < 64; c++)
        EXPECT_EQ(0, dlg.m_screens[0].awMedia[c]) << c;
    EXPECT_EQ(1, dlg.m_screens[0].abyCycle[1]);
    // A cycling cell without a video still shows the cycle text.
    EXPECT_EQ(Lang("IDS_TV_BTN_CYCLE"), std::string((LPCSTR)dlg.m_pLayout->CellLabel(1)));
    ASSERT_EQ(1u, m_host.m_sent.size());
}

TEST_F(TVWallDialogsTest, DraggingMovesSwapsOrOpensThePicker)
{
    TVScreenConfig screen = Screen(4);
    screen.awMedia[0] = 8;
    screen.awMedia[1] = 16;
    screen.abyCycle[1] = 1;
    CDlgTVWall dlg(m_host);
    Open(dlg, {screen});
    CDlgTVWallLayout& preview = *dlg.m_pLayout;
    // Returns screen coordinates from GetWindowRect, which PressCell and ReleaseAt expect.
    auto Centre = [&](int i) {
        RECT rc;
        preview.Cell(i).GetWindowRect(&rc);
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    };
    // Dropping cell 0's video on empty cell 3 moves it, and the preview cell is reloaded too.
    preview.PressCell(0, Centre(0));
    preview.ReleaseAt(Centre(3));
    EXPECT_EQ(0, dlg.m_screens[0].awMedia[0]) << "moved onto an empty cell";
    EXPECT_EQ(8, dlg.m_screens[0].awMedia[3]);
    EXPECT_EQ(8, preview.Cell(3).m_wMedia);
    // Cell 3 (8, not cycling) swapped with cell 1 (16, cycling): the cycle flags go with the
    // videos.
    preview.PressCell(3, Centre(3));
    preview.ReleaseAt(Centre(1));
    EXPECT_EQ(16, dlg.m_screens[0].awMedia[3]) << "swapped, cycle flags included";
    EXPECT_EQ(1, dlg.m_screens[0].abyCycle[3]);
    EXPECT_EQ(8, dlg.m_screens[0].awMedia[1]);
    EXPECT_EQ(0, dlg.m_screens[0].abyCycle[1]);
    EXPECT_EQ(0, m_host.m_nPickerOpened);
    // Pressing and releasing on the same cell is a click: the host is asked to open the picker,
    // and the cell becomes the current one.
    preview.PressCell(2, Centre(2));
    EXPECT_TRUE(preview.IsDragging());
    preview.ReleaseAt(Centre(2));
    EXPECT_FALSE(preview.IsDragging());
    EXPECT_EQ(1, m_host.m_nPickerOpened) << "the same cell: the picker";
    EXPECT_EQ(2, preview.GetCurrentCell());
    preview.PressCell(2, Centre(2));
    // A release far from every cell matches none, so the picker is not asked for again.
    preview.ReleaseAt(POINT{-5000, -5000});
    EXPECT_EQ(1, m_host.m_nPickerOpened) << "released outside every cell: nothing";
}

TEST_F(TVWallDialogsTest, AReloadedCellDrawsItsNewLabel)
{
    CDlgTVWall dlg(m_host);
    Open(dlg, {Screen(4)});
    CDlgTVWallCell& cell = dlg.m_pLayout->Cell(0);
    // White pixels in the label's band below the top edge (the frame's own pixels left out).
    auto LabelPixels = [&] {
        cell.UpdateWindow();
        CClientDC dc(&cell);
        int n = 0;
        for (int y = 3; y < 14; y++)
            for (int x = 2; x < 60; x++)
                n += dc.GetPixel(x, y) == RGB(255, 255, 255) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(0, LabelPixels()) << "an empty cell has no label";
    // The record is changed directly. Only Refresh brings the change into the cell, which then
    // must repaint.
    dlg.m_screens[0].awMedia[0] = 8;
    dlg.m_pLayout->Refresh();
    EXPECT_GT(LabelPixels(), 0) << "the reloaded cell shows ann";
}

TEST_F(TVWallDialogsTest, CellMenuStatesAndCommands)
{
    TVScreenConfig screen = Screen(9);
    screen.awMedia[0] = 9; // ann's second camera
    screen.awMedia[2] = 16;
    screen.abyCycle[2] = 1;
    CDlgTVWall dlg(m_host);
    Open(dlg, {screen});
    CDlgTVWallLayout& preview = *dlg.m_pLayout;
    // Id 9 is user 8 (ann), camera 1, so the label gets the suffix "_2".
    EXPECT_EQ("ann_2", std::string((LPCSTR)preview.CellLabel(0)));
    EXPECT_EQ(Lang("IDS_TV_BTN_CYCLE"), std::string((LPCSTR)preview.CellLabel(2)));
    EXPECT_EQ("", std::string((LPCSTR)preview.CellLabel(1)));
    auto State = [](BCMenu& menu, UINT nID) {
        return ::GetMenuState(menu.GetSafeHmenu(), nID, MF_BYCOMMAND);
    };
    BCMenu menu;
    preview.BuildCellMenu(1, menu); // empty
    EXPECT_TRUE(State(menu, CDlgTVWallLayout::ID_CLEAR) & MF_GRAYED);
    EXPECT_TRUE(State(menu, CDlgTVWallLayout::ID_ENLARGE) & MF_GRAYED);
    // 33113 is the 9V command in kTVLayouts and 33108 the 4V one; only the current layout is
    // checked.
    EXPECT_TRUE(State(menu, 33113) & MF_CHECKED) << "the current layout";
    EXPECT_FALSE(State(menu, 33108) & MF_CHECKED);
    EXPECT_EQ(3 + 1 + 16, menu.GetItemCount());
    // Building the menu makes cell 2 the current cell, so the following commands act on it.
    preview.BuildCellMenu(2, menu); // cycling
    EXPECT_TRUE(State(menu, CDlgTVWallLayout::ID_CYCLE) & MF_CHECKED);
    // A cycling cell cannot be enlarged; the layout stays 9.
    preview.RunCellCommand(CDlgTVWallLayout::ID_ENLARGE);
    EXPECT_EQ(9, preview.GetLayout()) << "a cycling cell is not enlarged";
    preview.RunCellCommand(CDlgTVWallLayout::ID_CLEAR);
    EXPECT_EQ(0, dlg.m_screens[0].awMedia[2]);
    EXPECT_EQ(1, dlg.m_screens[0].abyCycle[2]) << "clearing keeps it cycling";

    // Cell 0, which holds a video, becomes current and is enlarged: layout 100 with nFullIndex 0.
    preview.BuildCellMenu(0, menu);
    preview.RunCellCommand(CDlgTVWallLayout::ID_ENLARGE);
    EXPECT_EQ(100, preview.GetLayout());
    EXPECT_EQ(0, dlg.m_screens[0].nFullIndex);
    RECT rcCell, rcPreview;
    preview.Cell(0).GetClientRect(&rcCell);
    preview.GetClientRect(&rcPreview);
    // Both client rectangles start at 0, so equal right edges mean the cell is as wide as the
    // preview.
    EXPECT_EQ(rcPreview.right, rcCell.right) << "the enlarged cell fills the preview";
    preview.BuildCellMenu(0, menu);
    // In the enlarged layout the menu has enlarge-off in place of enlarge, and cycling and the
    // layouts (33105 is 1V) are greyed.
    EXPECT_NE(-1, menu.FindPosition(CDlgTVWallLayout::ID_ENLARGE_OFF));
    EXPECT_EQ(-1, menu.FindPosition(CDlgTVWallLayout::ID_ENLARGE));
    EXPECT_TRUE(State(menu, CDlgTVWallLayout::ID_CYCLE) & MF_GRAYED);
    EXPECT_TRUE(State(menu, 33105) & MF_GRAYED);
    EXPECT_FALSE(State(menu, CDlgTVWallLayout::ID_CLEAR) & MF_GRAYED);
    // Enlarge-off returns to the layout kept from before, 9, and resets the index to -1.
    preview.RunCellCommand(CDlgTVWallLayout::ID_ENLARGE_OFF);
    EXPECT_EQ(9, preview.GetLayout()) << "back to the layout before";
    EXPECT_EQ(-1, dlg.m_screens[0].nFullIndex);
    // 33126 is the 8V_2 entry of kTVLayouts, code 66, and the record takes it at once.
    preview.RunCellCommand(33126);
    EXPECT_EQ(66, dlg.m_screens[0].bLayout);
    // Commands reach the preview through the cell, as the menu sends them.
    preview.Cell(0).SendMessage(WM_COMMAND, 33105, 0);
    EXPECT_EQ(1, dlg.m_screens[0].bLayout);
}

TEST_F(TVWallDialogsTest, TerminalPickerListsNewestFirstAndWantsAChoice)
{
    m_host.m_users.push_back(TVTestUser(48, "wall2", 0, 0));
    // Terminal 56 has no user entry, so it is not listed. The list runs from the last terminal
    // announced to the first: 48, then 40.
    m_host.m_tvUsers = {TERMINAL, 56, 48}; // 56 is not in the user list
    CDlgTVWallUsers picker(m_host);
    ASSERT_TRUE(picker.Create(CDlgTVWallUsers::IDD, nullptr));
    ASSERT_EQ(2, picker.m_list.GetItemCount());
    EXPECT_EQ("wall2", std::string((LPCSTR)picker.m_list.GetItemText(0, 0)));
    EXPECT_EQ("wall", std::string((LPCSTR)picker.m_list.GetItemText(1, 0)));
    // OK with nothing checked gives the reminder and leaves the choice at 0.
    picker.OnOK();
    EXPECT_EQ(std::vector<std::string>{Lang("IDS_NOT_SEL_TV_USER")}, m_prompts);
    EXPECT_EQ(0, picker.m_wChosen);
    // Item 1 is checked, then item 0. The newer item 0 (wall2, id 48) is the one kept.
    picker.m_list.SetCheck(1, TRUE);
    picker.KeepOneChecked();
    picker.m_list.SetCheck(0, TRUE);
    picker.KeepOneChecked();
    EXPECT_FALSE(picker.m_list.GetCheck(1)) << "only the newest check stays";
    picker.OnOK();
    EXPECT_EQ(48, picker.m_wChosen);
}

TEST_F(TVWallDialogsTest, VideoPickerListsFreeThenPlacedAndMovesTheChoice)
{
    TVScreenConfig screens[2] = {Screen(4), Screen(4)};
    screens[0].awMedia[2] = 16;
    screens[1].awMedia[0] = 9;
    screens[1].awMedia[5] = 200; // a user who left: kept, not listed
    // The picker edits cell 0 of screen index 1, which holds 9 (ann_2).
    CDlgTVWallVideo picker(m_host, screens, 2, 1, 0);
    ASSERT_TRUE(picker.Create(CDlgTVWallVideo::IDD, nullptr));
    std::vector<std::string> items;
    for (int i = 0; i < picker.m_list.GetItemCount(); i++)
        items.push_back((LPCSTR)picker.m_list.GetItemText(i, 0));
    // A placed video's label is padded to 20 characters, then followed by its screen and cell,
    // counted from 1 (index 0, cell 2 shows as 1 and 3).
    auto Placed = [](const char* pszLabel, int s, int c) {
        std::string str = pszLabel;
        str.resize(20, ' ');
        return str + Lang("IDS_TV_MEDIA_DETAIL1") + std::to_string(s) + Lang("IDS_TV_MEDIA_DETAIL2") +
               std::to_string(c) + Lang("IDS_TV_MEDIA_DETAIL3");
    };
    // Only ann's camera 8 is free. Id 200 has no user entry, so it is not listed.
    EXPECT_EQ((std::vector<std::string>{"ann", Placed("bob", 1, 3), Placed("ann_2", 2, 1)}), items);
    EXPECT_TRUE(picker.m_list.GetCheck(2)) << "the edited cell's video";
    EXPECT_FALSE(picker.m_list.GetCheck(0));

    // The cycle box is on while another video is checked: KeepOneChecked unchecks the old item 2
    // and clears the box.
    picker.CheckDlgButton(CDlgTVWallVideo::IDC_CYCLE, BST_CHECKED);
    picker.m_list.SetCheck(1, TRUE);
    picker.KeepOneChecked();
    EXPECT_FALSE(picker.m_list.GetCheck(2));
    EXPECT_EQ(BST_UNCHECKED, picker.IsDlgButtonChecked(CDlgTVWallVideo::IDC_CYCLE)) << "a video ends cycling";
    // OK takes bob out of screen 1 cell 3 and puts him into the edited cell. The unlisted 200 is
    // left alone.
    picker.OnOK();
    EXPECT_EQ(16, screens[1].awMedia[0]) << "bob moved here";
    EXPECT_EQ(0, screens[0].awMedia[2]) << "and left his cell";
    EXPECT_EQ(200, screens[1].awMedia[5]);

    // A second picker edits cell 3 of the first screen; checking the cycle box clears the video
    // checked before.
    CDlgTVWallVideo cycle(m_host, screens, 2, 0, 3);
    ASSERT_TRUE(cycle.Create(CDlgTVWallVideo::IDD, nullptr));
    cycle.m_list.SetCheck(0, TRUE);
    cycle.CheckDlgButton(CDlgTVWallVideo::IDC_CYCLE, BST_CHECKED);
    cycle.OnCycleClicked();
    for (int i = 0; i < cycle.m_list.GetItemCount(); i++)
        EXPECT_FALSE(cycle.m_list.GetCheck(i)) << "the cycle box unchecks every video";
    // With no video checked and cycling on, OK leaves the cell empty with its cycle flag set.
    cycle.OnOK();
    EXPECT_EQ(0, screens[0].awMedia[3]);
    EXPECT_EQ(1, screens[0].abyCycle[3]) << "a cycling cell without a video";
}
