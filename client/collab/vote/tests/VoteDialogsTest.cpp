// The vote dialogs on real windows with a fake main window: ballots from clicks, the countdown, the result
// grid, the tools' enabling, a template from the file list to the preview and its start.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <string>
#include <thread>
#include "DlgFileList.h"
#include "DlgVoteCast.h"
#include "DlgVoteTools.h"
#include "EnglishTexts.h"
#include "FakeVoteHost.h"
#include "MessagePump.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"
#include "SkinScrollFrame.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// A three-option vote sponsored by user 8. The selection type is 0 for single choice and 1 for
// multiple choice in these tests, and the voting time is in seconds, as the countdown caption
// shows.
VoteInfo Lunch(uint8_t bSelType, uint32_t dwVoteTime)
{
    VoteInfo info;
    info.dwSponsor = 8;
    info.strTitle = "Lunch";
    info.strDesc = "Where to eat";
    info.bSelType = bSelType;
    info.dwVoteTime = dwVoteTime;
    info.options = {"Rice", "Noodles", "Soup"};
    return info;
}

// A real click (down and up) on the check box of the list's item.
void ClickCheckBox(CListCtrl& list, int nItem)
{
    CRect rc;
    list.GetItemRect(nItem, &rc, LVIR_BOUNDS);
    // Scans the first 30 pixels of the row at its vertical centre for a point that hit-testing
    // places on the state icon. The click then goes through the list's own check handling, not
    // through SetCheck.
    for (int x = rc.left; x < rc.left + 30; x++)
    {
        UINT nFlags = 0;
        if (list.HitTest(CPoint(x, rc.CenterPoint().y), &nFlags) == nItem && (nFlags & LVHT_ONITEMSTATEICON) != 0)
        {
            const LPARAM lPoint = MAKELPARAM(x, rc.CenterPoint().y);
            // Both messages are sent synchronously, down then up, so the check state has already
            // changed when this returns.
            list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
            list.SendMessage(WM_LBUTTONUP, 0, lPoint);
            return;
        }
    }
    // Reached only when no x in the scanned range hit the check box. The test records a failure
    // and goes on.
    ADD_FAILURE() << "no check box found for item " << nItem;
}

std::vector<uint8_t> Choices(const FakeVoteHost::Sent& sent)
{
    // The choices follow a fixed 200-byte part. An abstention is those 200 bytes alone, and each
    // chosen option adds one byte with its 1-based number (item 2 travels as 3).
    return std::vector<uint8_t>(sent.data.begin() + 200, sent.data.end());
}

struct VoteDialogsTest : public ::testing::Test
{
    // Every test runs with the English texts, so captions and prompts can be compared as literal
    // strings.
    void SetUp() override { UseEnglishTexts(); }
    FakeVoteHost host;
};
} // namespace

TEST_F(VoteDialogsTest, SingleChoiceKeepsOnlyTheLastClickedOptionAndSendsIt)
{
    // Single choice, with no voting time.
    CDlgVoteCast* pDlg = CDlgVoteCast::Open(&host, Lunch(0, 0));
    ASSERT_TRUE(pDlg != NULL);
    const HWND hDlg = pDlg->m_hWnd;
    ClickCheckBox(pDlg->m_list, 0);
    // Checking item 2 clears item 0: only the last clicked option stays checked, and GetRemembered
    // returns its index.
    ClickCheckBox(pDlg->m_list, 2);
    EXPECT_FALSE(pDlg->m_list.GetCheck(0));
    EXPECT_TRUE(pDlg->m_list.GetCheck(2));
    EXPECT_EQ(2, pDlg->GetRemembered());
    // Unchecking the remembered option forgets it: voting asks for a choice and stays.
    ClickCheckBox(pDlg->m_list, 2);
    EXPECT_EQ(-1, pDlg->GetRemembered());
    int nBoxes = 0;
    {
        // A modal request with no window object is answered with IDOK before it shows, and
        // counted. This stands in for the user closing the box that asks for a choice.
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            if (pRequest->pWnd != NULL || pRequest->nStage != afxModalBefore)
                return FALSE;
            nBoxes++;
            *pnResult = IDOK;
            return TRUE;
        });
        // Voting with nothing checked raises exactly one box, sends nothing and leaves the dialog
        // open.
        pDlg->SendMessage(WM_COMMAND, CDlgVoteCast::IDC_VOTE, 0);
    }
    EXPECT_EQ(1, nBoxes);
    EXPECT_TRUE(host.m_sent.empty());
    ASSERT_TRUE(::IsWindow(hDlg));

    ClickCheckBox(pDlg->m_list, 0);
    ClickCheckBox(pDlg->m_list, 2);
    pDlg->SendMessage(WM_COMMAND, CDlgVoteCast::IDC_VOTE, 0);
    // A sent ballot destroys the dialog, so its old handle is no longer a window.
    EXPECT_FALSE(::IsWindow(hDlg));
    ASSERT_EQ(1u, host.m_sent.size());
    // The ballot goes to the sponsor, 8, with code 293 and 201 bytes: 200 fixed bytes plus the one
    // choice. The own user's name from GetOwnUser is a C string starting at byte 4.
    EXPECT_EQ(8, host.m_sent[0].wTarget);
    EXPECT_EQ(293, host.m_sent[0].wCode);
    EXPECT_EQ(201u, host.m_sent[0].data.size());
    EXPECT_EQ(std::vector<uint8_t>({3}), Choices(host.m_sent[0]));
    EXPECT_STREQ("alice", (const char*)&host.m_sent[0].data[4]);
}

TEST_F(VoteDialogsTest, MultipleChoiceSendsEveryCheckedOptionInListOrder)
{
    CDlgVoteCast* pDlg = CDlgVoteCast::Open(&host, Lunch(1, 0));
    ASSERT_TRUE(pDlg != NULL);
    // Item 2 is clicked before item 1, yet the ballot carries 2, 3: the choices follow the list
    // order, not the click order.
    ClickCheckBox(pDlg->m_list, 2);
    ClickCheckBox(pDlg->m_list, 1);
    pDlg->SendMessage(WM_COMMAND, CDlgVoteCast::IDC_VOTE, 0);
    ASSERT_EQ(1u, host.m_sent.size());
    EXPECT_EQ(std::vector<uint8_t>({2, 3}), Choices(host.m_sent[0]));
}

// A ballot the session does not take: the user's vote or abstention says so and the ballot stays with its
// choice, to be sent again; the abstention at the end of the voting time closes it all the same.
TEST_F(VoteDialogsTest, ABallotThatWasNotSentStaysOpenUntilTheVotingTimeEnds)
{
    // Every SendVoteData call fails from here on.
    host.m_bRefuse = true;
    CDlgVoteCast* pDlg = CDlgVoteCast::Open(&host, Lunch(0, 30));
    ASSERT_TRUE(pDlg != NULL);
    const HWND hDlg = pDlg->m_hWnd;
    ClickCheckBox(pDlg->m_list, 1);
    std::vector<std::string> boxes;
    {
        // The notes are prompts.
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            // Only CPromptDlg requests are answered; any other modal request passes through
            // untouched.
            const CPromptDlg* pNote = dynamic_cast<const CPromptDlg*>(pRequest->pWnd);
            if (pNote == NULL || pRequest->nStage != afxModalBefore)
                return FALSE;
            boxes.push_back((LPCSTR)pNote->m_strMessage);
            *pnResult = IDOK;
            return TRUE;
        });
        // The vote and abstain buttons both hit the refused send. Each shows the not-sent prompt,
        // and the window and the checked option stay.
        for (int nButton : {(int)CDlgVoteCast::IDC_VOTE, (int)CDlgVoteCast::IDC_ABSTAIN})
        {
            pDlg->SendMessage(WM_COMMAND, nButton, 0);
            ASSERT_TRUE(::IsWindow(hDlg)) << nButton;
            EXPECT_TRUE(pDlg->m_list.GetCheck(1)) << nButton;
        }
        EXPECT_EQ(std::vector<std::string>(2, Lang("IDS_RELOGIN_NOT_SENT")), boxes);
        // Drives the countdown by hand instead of waiting for the timer. Forty ticks go past the
        // 30-second voting time, and the loop stops as soon as the dialog has gone.
        while (::IsWindow(hDlg) && pDlg->GetElapsed() < 40)
            pDlg->OnCountdown();
    }
    // The abstention at the end of the time closes the window even though its send fails too.
    EXPECT_FALSE(::IsWindow(hDlg)) << "the time is over";
    // No third prompt appears, and because every send was refused, nothing was recorded.
    EXPECT_EQ(2u, boxes.size()) << "without a prompt";
    EXPECT_TRUE(host.m_sent.empty());
}

TEST_F(VoteDialogsTest, TheCountdownAbstainsAtTheEndOfTheVotingTime)
{
    // A two-second vote. The caption counts down by one on each timer tick.
    CDlgVoteCast* pDlg = CDlgVoteCast::Open(&host, Lunch(0, 2));
    ASSERT_TRUE(pDlg != NULL);
    const HWND hDlg = pDlg->m_hWnd;
    ClickCheckBox(pDlg->m_list, 1);
    CString strCaption;
    pDlg->GetDlgItemText(CDlgVoteCast::IDC_CAPTION, strCaption);
    EXPECT_STREQ("Vote: 2 seconds left", strCaption);
    // The timer message is sent directly: one tick stands for one second.
    pDlg->SendMessage(WM_TIMER, CDlgVoteCast::TIMER_COUNTDOWN, 0);
    pDlg->GetDlgItemText(CDlgVoteCast::IDC_CAPTION, strCaption);
    EXPECT_STREQ("Vote: 1 seconds left", strCaption);
    EXPECT_TRUE(host.m_sent.empty());
    // The second tick reaches zero. The dialog abstains on its own, sends the 200-byte empty
    // ballot and closes.
    pDlg->SendMessage(WM_TIMER, CDlgVoteCast::TIMER_COUNTDOWN, 0);
    EXPECT_FALSE(::IsWindow(hDlg));
    ASSERT_EQ(1u, host.m_sent.size());
    EXPECT_EQ(200u, host.m_sent[0].data.size());

    // The abstain button sends the same 200 bytes.
    pDlg = CDlgVoteCast::Open(&host, Lunch(0, 0));
    ASSERT_TRUE(pDlg != NULL);
    // Abstaining by hand sends the same 200-byte ballot.
    pDlg->SendMessage(WM_COMMAND, CDlgVoteCast::IDC_ABSTAIN, 0);
    ASSERT_EQ(2u, host.m_sent.size());
    EXPECT_EQ(200u, host.m_sent[1].data.size());
}

TEST_F(VoteDialogsTest, TheResultGridShowsSupportOverVotersAndTheAbstentionsLast)
{
    // Created modeless and hidden, like the main window's result dialog.
    CDlgVoteResult dlg(&host);
    ASSERT_TRUE(dlg.CreateModeless());
    // Before any result: the header and the abstention row only.
    dlg.ShowResult();
    // With no result there are only the header and an empty abstention row. GetAllText joins cells
    // with tabs and rows with CR LF.
    EXPECT_STREQ("No.\tOption\tVotes\r\nAbstained\t\t", dlg.m_grid.GetAllText());

    VoteResult result;
    result.strTitle = "Lunch";
    // 3 voters and 1 abstention. Option 1 has 2 supports and option 2 has none.
    result.dwVoters = 3;
    result.dwAbstentions = 1;
    result.options = {{"Rice", 2}, {"Noodles", 0}};
    dlg.SetResult(&result);
    result.options.clear(); // the dialog keeps its own copy
    dlg.Present(FALSE);
    // n + 2 = 4 rows. Each option shows its support over the voters (2/3, 0/3), and the abstention
    // row shows 1/3.
    EXPECT_STREQ("No.\tOption\tVotes\r\n1\tRice\t2/3\r\n2\tNoodles\t0/3\r\nAbstained\t\t1/3", dlg.m_grid.GetAllText());
    CString strCaption;
    dlg.GetDlgItemText(CDlgVoteResult::IDC_CAPTION, strCaption);
    EXPECT_STREQ("Result:Lunch", strCaption);
    // Present(FALSE) gives the receiver's layout, so the detail button stays hidden. Present(TRUE)
    // gives the sponsor's layout and shows it.
    EXPECT_FALSE(dlg.GetDlgItem(CDlgVoteResult::IDC_DETAIL)->IsWindowVisible());
    dlg.Present(TRUE);
    EXPECT_TRUE(dlg.GetDlgItem(CDlgVoteResult::IDC_DETAIL)->IsWindowVisible());

    // The detail opens the current result file as one quoted argument.
    CString strOpened;
    // A captureless lambda converts to the plain function pointer OpenEditorFn, so the target
    // string has to be reached through this static.
    static CString* s_pOpened;
    s_pOpened = &strOpened;
    // Saved and restored, so later code gets the editor starter it had before.
    CDlgVoteResult::OpenEditorFn pfnSaved = CDlgVoteResult::s_pfnOpenEditor;
    CDlgVoteResult::s_pfnOpenEditor = [](const CString& strArgument) -> BOOL {
        *s_pOpened = strArgument;
        return TRUE;
    };
    // A path with a blank, so the argument is expected wrapped in double quotes as one argument.
    host.m_strResultPath = "C:\\a b\\Lunch.vtr";
    dlg.SendMessage(WM_COMMAND, CDlgVoteResult::IDC_DETAIL, 0);
    CDlgVoteResult::s_pfnOpenEditor = pfnSaved;
    EXPECT_STREQ("\"C:\\a b\\Lunch.vtr\"", strOpened);
    // OK only hides the dialog; DestroyWindow below ends it.
    dlg.SendMessage(WM_COMMAND, CDlgVoteResult::IDC_OK, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
}

// Nine options and more do not fit the result grid's ten rows: it scrolls to the abstention row; an option
// longer than the preview's text column widens it, so that the grid scrolls sideways to its end.
TEST_F(VoteDialogsTest, TheGridsScrollToTheLastRowAndToTheEndOfALongOption)
{
    CDlgVoteResult dlg(&host);
    ASSERT_TRUE(dlg.CreateModeless());
    VoteResult result;
    result.strTitle = "Many";
    result.dwVoters = 3;
    // Twelve options give 14 rows (the header, 12 options and the abstention row), more than the
    // grid shows at once.
    for (int i = 1; i <= 12; i++)
        result.options.push_back({"Option " + std::to_string(i), 0});
    dlg.SetResult(&result);
    dlg.Present(FALSE);
    CMSFlexGrid& grid = dlg.m_grid;
    ASSERT_EQ(14, grid.GetRows());
    EXPECT_LT(grid.GetVisibleRows(), 13);
    // The vertical scroll bar is on. End must scroll until the top row plus the visible rows
    // equals the row count, which puts the last row in view.
    EXPECT_NE(0, ::GetWindowLongA(grid.m_hWnd, GWL_STYLE) & WS_VSCROLL);
    grid.SendMessage(WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(grid.GetRows(), grid.GetTopRow() + grid.GetVisibleRows()) << "the abstention row is in view";
    dlg.DestroyWindow();

    VoteInfo info;
    info.strTitle = "Long";
    info.options = {"Rice", std::string(200, 'W')};
    // The fake's single preview window, created on first use.
    CDlgVoteCreate* pPreview = host.GetVotePreview();
    ASSERT_TRUE(pPreview != NULL);
    pPreview->SetVoteInfo(&info);
    pPreview->ShowPreview();
    // A 200-character option widens column 1 past its usual 7700 and turns on the horizontal bar.
    EXPECT_GT(pPreview->m_grid.GetColWidth(1), 7700);
    EXPECT_NE(0, ::GetWindowLongA(pPreview->m_grid.m_hWnd, GWL_STYLE) & WS_HSCROLL);
    // Filling the preview again with a short option list brings column 1 back to 7700, so one long
    // option does not widen later previews.
    info.options = {"Rice"};
    pPreview->SetVoteInfo(&info);
    pPreview->ShowPreview();
    EXPECT_EQ(7700, pPreview->m_grid.GetColWidth(1)) << "a later vote starts from the usual width";
    // Left hidden; the fake host holds the preview object.
    pPreview->ShowWindow(SW_HIDE);
}

TEST_F(VoteDialogsTest, TheToolsOfferTheChairEverythingAndAnAttendeeTheLastResult)
{
    // A chair run and a non-chair run. The first four tool buttons follow chair status, and the
    // last-result button is enabled in both.
    const struct
    {
        bool bChair;
        BOOL bStartEnabled;
    } cases[] = {{true, TRUE}, {false, FALSE}};
    for (const auto& c : cases)
    {
        host.m_bChair = c.bChair;
        std::vector<BOOL> enabled;
        // At afxModalShown the tools dialog is up. The hook records the enabled state of start,
        // new, edit, results and last result (the enum's ids in that order), then clicks New and
        // Close.
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
            if (pRequest->nStage != afxModalShown || pRequest->pWnd == NULL)
                return FALSE;
            for (UINT nID : {1275u, 1276u, 1169u, 1277u, 1278u})
                enabled.push_back(pRequest->pWnd->GetDlgItem(nID)->IsWindowEnabled());
            pRequest->pWnd->SendMessage(WM_COMMAND, CDlgVoteTools::IDC_NEW, 0);
            pRequest->pWnd->SendMessage(WM_COMMAND, CDlgVoteTools::IDC_CLOSE, 0);
            return FALSE;
        });
        CDlgVoteTools dlg(&host);
        // Close ends the modal loop with IDCANCEL.
        EXPECT_EQ(IDCANCEL, dlg.RunModal());
        const BOOL b = c.bStartEnabled;
        EXPECT_EQ(std::vector<BOOL>({b, b, b, b, TRUE}), enabled);
    }
    // New was sent as a command in both runs, and both times it is expected to reach the tool with
    // argument 1, even in the run where the button was disabled.
    EXPECT_EQ(std::vector<int>({1, 1}), host.m_tools);
}

TEST_F(VoteDialogsTest, ATemplateChosenInTheListIsPreviewedAndStarted)
{
    TempDir dir("votelist");
    host.m_strFolder = dir.Path();
    // The section matches the file name without ".vot", here "b.lunch". The template sets a
    // 30-second time and voter scope 1.
    ASSERT_TRUE(WriteWholeFile(dir.File("b.lunch.vot"),
                               "[b.lunch]\r\nvoteTitle=Lunch\r\noptionCount=2\r\noption1=Rice\r\noption2=Noodles\r\n"
                               "voteTime=30\r\nvoter=1\r\n"));
    ASSERT_TRUE(WriteWholeFile(dir.File("a.vot"), "[a]\r\noptionCount=0\r\n"));
    // A directory whose name ends in ".vot". It is expected to stay out of the list, which shows
    // files only, sorted.
    ASSERT_TRUE(CreateDirectoryA(dir.File("folder.vot").c_str(), NULL));
    std::vector<CString> items;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
        if (pRequest->nStage != afxModalShown || pRequest->pWnd == NULL)
            return FALSE;
        CListBox* pList = &static_cast<CDlgFileList*>(pRequest->pWnd)->GetList();
        for (int i = 0; i < pList->GetCount(); i++)
        {
            CString str;
            pList->GetText(i, str);
            items.push_back(str);
        }
        // Index 1 after sorting is b.lunch.vot. Double-clicking it chooses it and ends the list
        // with IDOK.
        pList->SetCurSel(1);
        pRequest->pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFileList::IDC_LIST, LBN_DBLCLK),
                                    (LPARAM)pList->m_hWnd);
        return FALSE;
    });
    CDlgFileList list(&host, 1);
    EXPECT_EQ(IDOK, list.RunModal());
    EXPECT_EQ(std::vector<CString>({"a.vot", "b.lunch.vot"}), items);
    EXPECT_EQ("b.lunch", list.GetChosenName());

    CDlgVoteCreate& preview = host.m_preview;
    // Choosing a template opened the preview, filled from the template's keys: voteTime 30 and
    // voter 1 show as readable texts.
    ASSERT_TRUE(preview.IsWindowVisible());
    EXPECT_STREQ("No.\tOption\r\n1\tRice\r\n2\tNoodles", preview.m_grid.GetAllText());
    CString str;
    preview.GetDlgItemText(CDlgVoteCreate::IDC_TIME, str);
    EXPECT_STREQ("30 seconds", str);
    preview.GetDlgItemText(CDlgVoteCreate::IDC_VOTER, str);
    EXPECT_STREQ("Chairs and presenter", str);
    // The current row is grey, the others black; a click on another row moves the grey.
    EXPECT_EQ(RGB(0x7a, 0x7a, 0x7a), preview.m_grid.GetRowForeColor(1));
    // Row 0 is the header, so a click at two row heights plus 4 pixels lands in row 2 and makes it
    // the current row.
    preview.m_grid.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, CMSFlexGrid::ROW_HEIGHT * 2 + 4));
    EXPECT_EQ(RGB(0, 0, 0), preview.m_grid.GetRowForeColor(1));
    EXPECT_EQ(RGB(0x7a, 0x7a, 0x7a), preview.m_grid.GetRowForeColor(2));

    // Start hides the preview, sends the definition to target 1 (the chairs) with code 292, and
    // starts the sponsored vote.
    preview.SendMessage(WM_COMMAND, CDlgVoteCreate::IDC_START, 0);
    EXPECT_FALSE(preview.IsWindowVisible());
    ASSERT_EQ(1u, host.m_sent.size());
    EXPECT_EQ(1, host.m_sent[0].wTarget);
    EXPECT_EQ(292, host.m_sent[0].wCode);
    // 337 bytes plus 260 per option: 857 for these two options.
    EXPECT_EQ(337u + 2 * 260, host.m_sent[0].data.size());
    ASSERT_EQ(1u, host.m_started.size());
    EXPECT_EQ("Lunch", host.m_started[0].strTitle);
    // The sponsor is the own user (16), taken from the host.
    EXPECT_EQ(16u, host.m_started[0].dwSponsor);

    // The return button hides the preview and opens the list again.
    preview.ShowPreview();
    // Return hides the preview and asks the host for the template list once.
    preview.SendMessage(WM_COMMAND, CDlgVoteCreate::IDC_RETURN, 0);
    EXPECT_FALSE(preview.IsWindowVisible());
    EXPECT_EQ(1, host.m_nListOpened);
    preview.DestroyWindow();
}

namespace
{
std::vector<std::string> g_started;
// Records each player start as "program|arguments" instead of launching anything, and returns a
// nonzero value.
DWORD RecordStart(const char* pszPath, const char* pszArgs)
{
    g_started.push_back(std::string(pszPath) + "|" + pszArgs);
    return 1;
}

// The list's items when it shows, then what the test does with it.
std::vector<CString> Items(CWnd* pDialog)
{
    // The list box's texts in display order.
    std::vector<CString> items;
    CListBox* pList = &static_cast<CDlgFileList*>(pDialog)->GetList();
    for (int i = 0; i < pList->GetCount(); i++)
    {
        CString str;
        pList->GetText(i, str);
        items.push_back(str);
    }
    return items;
}
} // namespace

TEST_F(VoteDialogsTest, TheRecordingsListPlaysADoubleClickedFileInThePlayerWithItsPathQuoted)
{
    // The folder name contains blanks, so the quoting of the played path is tested.
    TempDir dir("record list with blanks");
    // The recordings are written out of order, next to a template and a directory named like a
    // recording. Only a.vrf and b.vrf should appear.
    ASSERT_TRUE(WriteWholeFile(dir.File("b.vrf"), "x"));
    ASSERT_TRUE(WriteWholeFile(dir.File("a.vrf"), "x"));
    ASSERT_TRUE(WriteWholeFile(dir.File("c.vot"), "x"));
    ASSERT_TRUE(CreateDirectoryA(dir.File("x.vrf").c_str(), NULL));
    g_started.clear();
    // Swapped for RecordStart for this run and restored once RunModal returns.
    CDlgFileList::PFN_StartPlayer pfnOld = CDlgFileList::s_pfnStartPlayer;
    CDlgFileList::s_pfnStartPlayer = RecordStart;
    std::vector<CString> items;
    int nShown = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
        if (pRequest->nStage != afxModalShown || pRequest->pWnd == NULL)
            return FALSE;
        nShown++;
        items = Items(pRequest->pWnd);
        CListBox* pList = &static_cast<CDlgFileList*>(pRequest->pWnd)->GetList();
        // OK with nothing chosen does nothing; a double click on the second item plays it.
        pRequest->pWnd->SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(g_started.empty());
        // After sorting, index 1 is b.vrf.
        pList->SetCurSel(1);
        pRequest->pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFileList::IDC_LIST, LBN_DBLCLK), (LPARAM)pList->m_hWnd);
        return FALSE;
    });
    CDlgFileList list(&host, 0);
    list.SetRecordFolder(dir.Path().c_str());
    // The double click plays the file and ends the list with IDOK.
    EXPECT_EQ(IDOK, list.RunModal());
    CDlgFileList::s_pfnStartPlayer = pfnOld;
    EXPECT_EQ(std::vector<CString>({"a.vrf", "b.vrf"}), items) << "files only, recordings only";
    ASSERT_EQ(1u, g_started.size());
    char szProgram[MAX_PATH];
    GetModuleFileNameA(NULL, szProgram, MAX_PATH);
    std::string strDir = szProgram;
    // Keeps the test program's folder, up to and including the last backslash. The player is
    // expected there, with the recording's full path quoted as its single argument.
    strDir.resize(strDir.rfind('\\') + 1);
    EXPECT_EQ(strDir + "Rewindo.exe|\"" + dir.Path() + "\\b.vrf\"", g_started[0]);
}

TEST_F(VoteDialogsTest, TheRecordingsListShowsAtItsFirstTimerTickWithSkinScrollBarsAndKeepsItsDoubleClick)
{
    TempDir dir("record list scrolled");
    // Forty recordings, r00 to r39, too many for the list box to show at once.
    for (int i = 0; i < 40; i++)
    {
        char szName[16];
        wsprintfA(szName, "r%02d.vrf", i);
        ASSERT_TRUE(WriteWholeFile(dir.File(szName), "x"));
    }
    g_started.clear();
    CDlgFileList::PFN_StartPlayer pfnOld = CDlgFileList::s_pfnStartPlayer;
    CDlgFileList::s_pfnStartPlayer = RecordStart;
    bool bHiddenAtStart = false, bShownByTimer = false, bBarShown = false;
    std::string strLimit;
    HWND hFrame = NULL, hFrameOfList = NULL;
    CRect rcFrame;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
        if (pRequest->nStage != afxModalShown || pRequest->pWnd == NULL)
            return FALSE;
        CDlgFileList* pDialog = static_cast<CDlgFileList*>(pRequest->pWnd);
        // Shown by its own timer, before the modal loop would show it.
        bHiddenAtStart = !pDialog->IsWindowVisible();
        bShownByTimer = PumpUntil([&] { return pDialog->IsWindowVisible() != FALSE; }, 5000);
        // The list box sits in the clipping child of the skin scroll frame, which took its place and id.
        CListBox& list = pDialog->GetList();
        // The list box's parent is expected to be a clipping child titled "LIMIT", and that
        // child's parent is expected to be the frame that now holds the list's id.
        const HWND hLimit = ::GetParent(list.m_hWnd);
        char szText[32] = {0};
        ::GetWindowTextA(hLimit, szText, sizeof(szText));
        strLimit = szText;
        hFrameOfList = ::GetParent(hLimit);
        hFrame = ::GetDlgItem(pDialog->m_hWnd, CDlgFileList::IDC_LIST);
        ::GetWindowRect(hFrame, &rcFrame);
        pDialog->ScreenToClient(&rcFrame);
        // Forty recordings do not fit: the skin's vertical bar shows.
        CSkinScrollFrame* pFrame =
            reinterpret_cast<CSkinScrollFrame*>(::GetWindowLongPtr(list.m_hWnd, GWLP_USERDATA));
        bBarShown = pFrame != NULL &&
                    PumpUntil([&] { return pFrame->GetBar(TRUE)->IsWindowVisible() != FALSE; }, 5000);
        // A double click in the list box still reaches the dialog.
        list.SetCurSel(2);
        // A double click sent straight to the list box must still reach the dialog and play the
        // selected r02.vrf.
        list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
        return FALSE;
    });
    CDlgFileList list(&host, 0);
    list.SetRecordFolder(dir.Path().c_str());
    EXPECT_EQ(IDOK, list.RunModal());
    CDlgFileList::s_pfnStartPlayer = pfnOld;
    EXPECT_TRUE(bHiddenAtStart);
    EXPECT_TRUE(bShownByTimer);
    EXPECT_EQ("LIMIT", strLimit);
    EXPECT_TRUE(hFrame != NULL && hFrame == hFrameOfList);
    // The frame took the list's place: 273 by 273 pixels at (14, 33) in the dialog's client
    // coordinates.
    EXPECT_EQ(CRect(14, 33, 14 + 273, 33 + 273), rcFrame);
    EXPECT_TRUE(bBarShown);
    ASSERT_EQ(1u, g_started.size());
    EXPECT_NE(std::string::npos, g_started[0].find("\\r02.vrf\"")) << g_started[0];
}

TEST_F(VoteDialogsTest, TheRecordingsListDeletesAFileAndKeepsOneThatCannotBeDeletedWithItsError)
{
    TempDir dir("record list");
    ASSERT_TRUE(WriteWholeFile(dir.File("a.vrf"), "x"));
    ASSERT_TRUE(WriteWholeFile(dir.File("b.vrf"), "x"));
    // Read-only, so deleting b.vrf fails.
    ASSERT_TRUE(SetFileAttributesA(dir.File("b.vrf").c_str(), FILE_ATTRIBUTE_READONLY));
    std::vector<CString> after;
    std::vector<CString> boxes;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR*) {
        if (pRequest->nStage != afxModalShown || pRequest->pWnd == NULL)
            return FALSE;
        CListBox* pList = &static_cast<CDlgFileList*>(pRequest->pWnd)->GetList();
        // The first delete removes a.vrf, which makes b.vrf index 0.
        pList->SetCurSel(0);
        pRequest->pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFileList::IDC_DELETE, BN_CLICKED), 0);
        // The read-only one: its delete shows the file error (the box is answered as it comes) and keeps it.
        pList->SetCurSel(0);
        HWND hDialog = pRequest->pWnd->m_hWnd;
        // The error box is modal and holds the UI thread inside SendMessage below. A second thread
        // checks every 100 ms, at most 100 times, for a visible box on the dialog's thread.
        std::thread closer([&boxes, hDialog] {
            for (int i = 0; i < 100; i++)
            {
                Sleep(100);
                HWND hBox = NULL;
                EnumThreadWindows(GetWindowThreadProcessId(hDialog, NULL),
                                  [](HWND h, LPARAM l) -> BOOL {
                                      char szClass[32] = {0};
                                      GetClassNameA(h, szClass, sizeof(szClass));
                                      if (strcmp(szClass, "#32770") == 0 && IsWindowVisible(h) &&
                                          GetDlgItem(h, CDlgFileList::IDC_LIST) == NULL)
                                      {
                                          *(HWND*)l = h;
                                          return FALSE;
                                      }
                                      return TRUE;
                                  },
                                  (LPARAM)&hBox);
                if (hBox != NULL)
                {
                    char szText[1024] = {0};
                    // Keeps the box's text, then posts IDOK to close it so the blocked delete can
                    // return.
                    GetDlgItemTextA(hBox, 0xFFFF, szText, sizeof(szText));
                    boxes.push_back(szText);
                    PostMessageA(hBox, WM_COMMAND, IDOK, 0);
                    return;
                }
            }
        });
        pRequest->pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgFileList::IDC_DELETE, BN_CLICKED), 0);
        // Joined after the delete returns, so boxes is complete before it is read.
        closer.join();
        after = Items(pRequest->pWnd);
        // Cancel ends the list, so RunModal returns IDCANCEL.
        pRequest->pWnd->SendMessage(WM_COMMAND, IDCANCEL, 0);
        return FALSE;
    });
    CDlgFileList list(&host, 0);
    list.SetRecordFolder(dir.Path().c_str());
    EXPECT_EQ(IDCANCEL, list.RunModal());
    EXPECT_EQ(std::vector<CString>({"b.vrf"}), after);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File("a.vrf").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(dir.File("b.vrf").c_str()));
    ASSERT_EQ(1u, boxes.size());
    // The error text is expected to name the file that could not be deleted.
    EXPECT_NE(std::string::npos, std::string(boxes[0]).find("b.vrf")) << (LPCSTR)boxes[0];
    // The read-only attribute is cleared again once the checks are done.
    SetFileAttributesA(dir.File("b.vrf").c_str(), FILE_ATTRIBUTE_NORMAL);
}
