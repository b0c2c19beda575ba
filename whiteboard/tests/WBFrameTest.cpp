// The whiteboard window on its own: palette, colour, font, save, operating rights and page keys, the tab
// bar's blank item and the login, the board limit, and the board records it applies.
#include <afxdlgs.h>

#include <algorithm>
#include <random>

#include "DrawObj.h"
#include "PencilObj.h"
#include "FrameFixture.h"
#include "ScopedModalHook.h"
#include "WBFrameRes.h"
#include "WBProtocol.h"
#include "WBUtil.h"
#include "WBView.h"
#include "WBViewManView.h"

namespace
{
int CountLatched(CDlgWBTools& palette)
{
    int n = 0;
    for (CSkinButton& b : palette.m_buttons)
        n += b.GetLatched() ? 1 : 0;
    return n;
}
} // namespace

TEST_F(FrameTest, PaletteClickLatchesTheButtonAndSetsTheTool)
{
    EXPECT_EQ(m_pFrame->GetSettings().nTool, WBTOOL_PENCIL);
    EXPECT_TRUE(m_pFrame->GetPalette().ButtonOf(32806)->GetLatched());
    for (int k = 0; k < PALETTE_BUTTONS; k++)
    {
        UINT nCommand = CDlgWBTools::CommandOf(k);
        Click(m_pFrame->GetPalette().ButtonOf(nCommand)->GetSafeHwnd());
        const WBToolInfo* pInfo = GetToolInfo(m_pFrame->GetSettings().nTool);
        ASSERT_TRUE(pInfo != NULL);
        EXPECT_EQ(pInfo->nCommand, nCommand) << k;
        EXPECT_TRUE(m_pFrame->GetPalette().ButtonOf(nCommand)->GetLatched()) << k;
        EXPECT_EQ(CountLatched(m_pFrame->GetPalette()), 1) << k;
    }
    // A tool set elsewhere reaches the palette through the idle update.
    m_pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(32780, 0), 0);
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(m_pFrame->GetPalette().ButtonOf(32780)->GetLatched());
    EXPECT_EQ(CountLatched(m_pFrame->GetPalette()), 1);
}

TEST_F(FrameTest, ColourDialogChoiceBecomesTheDrawingColourOnce)
{
    COLORREF crChoice = RGB(0, 128, 0);
    int nDialogs = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        CColorDialog* pDlg = dynamic_cast<CColorDialog*>(pRequest->pWnd);
        if (pRequest->nStage != afxModalBefore || pDlg == NULL)
            return FALSE;
        nDialogs++;
        pDlg->m_cc.rgbResult = crChoice;
        *pnResult = IDOK;
        return TRUE;
    });
    HWND hColor = m_pFrame->GetToolBar().m_btnColor.GetSafeHwnd();
    Click(hColor);
    EXPECT_EQ(nDialogs, 1);
    EXPECT_EQ(m_pFrame->GetSettings().crColor, crChoice);
    EXPECT_EQ(m_pFrame->GetToolBar().m_btnColor.GetColor(), crChoice);
    // The same colour again sends nothing: a colour set meanwhile stays.
    m_pFrame->GetSettings().crColor = RGB(1, 2, 3);
    Click(hColor);
    EXPECT_EQ(nDialogs, 2);
    EXPECT_EQ(m_pFrame->GetSettings().crColor, RGB(1, 2, 3));
}

TEST_F(FrameTest, FontDialogCancelKeepsTheFontAndOkStoresIt)
{
    INT_PTR nAnswer = IDCANCEL;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        CFontDialog* pDlg = dynamic_cast<CFontDialog*>(pRequest->pWnd);
        if (pRequest->nStage != afxModalBefore || pDlg == NULL)
            return FALSE;
        strcpy(pDlg->m_cf.lpLogFont->lfFaceName, "Arial");
        pDlg->m_cf.lpLogFont->lfHeight = -31;
        *pnResult = nAnswer;
        return TRUE;
    });
    LOGFONTA before = m_pFrame->GetSettings().lf;
    Click(m_pFrame->GetToolBar().m_btnFont.GetSafeHwnd());
    EXPECT_EQ(memcmp(&before, &m_pFrame->GetSettings().lf, sizeof before), 0);
    nAnswer = IDOK;
    Click(m_pFrame->GetToolBar().m_btnFont.GetSafeHwnd());
    EXPECT_STREQ(m_pFrame->GetSettings().lf.lfFaceName, "Arial");
    EXPECT_EQ(m_pFrame->GetSettings().lf.lfHeight, -31);
}

// "X.VWB": the extension is compared in lower case, so a whiteboard document is written; opened again it
// is a board with the same objects. ".ppt" in the edition with KPVersion queues one presentation task.
TEST_F(FrameTest, SaveWritesADocumentOrQueuesAPresentation)
{
    Login(m_pFrame);
    Click(m_pFrame->GetToolBar().m_btnNew.GetSafeHwnd());
    CWBView* pView = m_pFrame->GetActiveBoard();
    ASSERT_TRUE(pView != NULL);
    Click(m_pFrame->GetPalette().ButtonOf(32795)->GetSafeHwnd());
    Drag(pView, POINT{30, 30}, POINT{120, 90});
    Click(m_pFrame->GetPalette().ButtonOf(32800)->GetSafeHwnd());
    Drag(pView, POINT{150, 40}, POINT{220, 120});
    std::vector<std::pair<int, DWORD>> drawn = Objects(pView);
    ASSERT_EQ(drawn.size(), 2u);

    CString strPath = m_dir.File("X.VWB");
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        CFileDialog* pDlg = dynamic_cast<CFileDialog*>(pRequest->pWnd);
        if (pRequest->nStage != afxModalBefore || pDlg == NULL)
            return FALSE;
        lstrcpynA(pDlg->m_ofn.lpstrFile, strPath, pDlg->m_ofn.nMaxFile);
        *pnResult = IDOK;
        return TRUE;
    });
    Click(m_pFrame->GetToolBar().m_btnSave.GetSafeHwnd());
    ASSERT_NE(::GetFileAttributesA(strPath), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(m_pFrame->OpenDocument(strPath, NULL, 1, 0));
    CWBView* pReopened = m_pFrame->GetActiveBoard();
    ASSERT_TRUE(pReopened != NULL && pReopened != pView);
    std::vector<std::pair<int, DWORD>> reopened = Objects(pReopened);
    ASSERT_EQ(reopened.size(), drawn.size());
    for (size_t i = 0; i < drawn.size(); i++)
        EXPECT_EQ(reopened[i].first, drawn[i].first) << i;

    g_bKPVersion = 1;
    strPath = m_dir.File("deck.ppt");
    Click(m_pFrame->GetToolBar().m_btnSave.GetSafeHwnd());
    ASSERT_EQ(m_downloads.m_tasks.size(), 1u);
    const FakeDownload::PptTask& task = m_downloads.m_tasks[0];
    EXPECT_EQ(task.path, std::string(strPath));
    EXPECT_EQ(task.nPages, pReopened->GetUsedPageCount());
    WORD wWidth;
    memcpy(&wWidth, task.record.data() + 22, 2);
    EXPECT_EQ(wWidth, pReopened->GetPageSize().cx);
}

TEST_F(FrameTest, WithdrawnOperatingDisablesControlsAndPageKeys)
{
    Login(m_pFrame);
    Click(m_pFrame->GetToolBar().m_btnNew.GetSafeHwnd());
    CWBView* pView = m_pFrame->GetActiveBoard();
    ASSERT_TRUE(pView != NULL);
    m_pFrame->m_sent.clear();

    m_pFrame->EnableOperate(FALSE);
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(m_pFrame->GetToolBar().m_btnNew.IsWindowEnabled());
    EXPECT_FALSE(m_pFrame->GetToolBar().m_cbZoom.IsWindowEnabled());
    EXPECT_FALSE(m_pFrame->GetPalette().ButtonOf(32806)->IsWindowEnabled());
    EXPECT_FALSE(m_pFrame->GetTabBar().m_btnMax.IsWindowEnabled());
    m_pFrame->OnHookKey(VK_NEXT);
    EXPECT_EQ(pView->GetCurPage(), 0);
    EXPECT_TRUE(m_pFrame->m_sent.empty());

    m_pFrame->EnableOperate(TRUE);
    m_pFrame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(m_pFrame->GetToolBar().m_btnNew.IsWindowEnabled());
    EXPECT_TRUE(m_pFrame->GetPalette().ButtonOf(32806)->IsWindowEnabled());
    m_pFrame->OnHookKey(VK_NEXT);
    EXPECT_EQ(pView->GetCurPage(), 1);
    ASSERT_EQ(m_pFrame->SentOfType(WBR_VIEWPAGE).size(), 1u);
    EXPECT_EQ(m_pFrame->SentOfType(WBR_VIEWPAGE)[0], ViewPageRecord(pView->GetViewId(), 1));
    EXPECT_EQ(m_pFrame->GetToolBar().m_cbPage.GetCurSel(), 1);
    m_pFrame->OnHookKey(VK_PRIOR);
    EXPECT_EQ(pView->GetCurPage(), 0);
}

// Before the login the blank item and a new-board request wait; the login clears the boards, then the
// request is served and the board survives.
TEST_F(FrameTest, NewBoardsWaitForTheLogin)
{
    CDlgTabItem* pBlank = m_pFrame->GetTabBar().GetBlankItem();
    ASSERT_TRUE(pBlank != NULL && pBlank->IsWindowVisible());
    Click(pBlank->GetSafeHwnd());
    EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 0);
    m_pFrame->RequestNewBoard();
    PumpFor(100);
    EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 0);
    Login(m_pFrame);
    ASSERT_TRUE(PumpUntil([&] { return m_pFrame->GetTabBar().GetTabCount() == 1; }));
    PumpFor(50);
    EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 1);
    EXPECT_FALSE(pBlank->IsWindowVisible());
    // The blank item is back once the last board is closed; a click on it makes a board.
    ScopedModalHook hook([](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        *pnResult = IDOK;
        return pRequest->nStage == afxModalBefore;
    });
    ASSERT_TRUE(m_pFrame->CloseActiveDoc());
    EXPECT_TRUE(pBlank->IsWindowVisible());
    Click(pBlank->GetSafeHwnd());
    EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 1);
}

// With five boards open a picture closes the selected board, tells the others, and opens; one board stays
// in the edition with KPVersion.
TEST_F(FrameTest, BoardLimitAndTheLastBoard)
{
    Login(m_pFrame);
    for (int i = 0; i < 5; i++)
        Click(m_pFrame->GetToolBar().m_btnNew.GetSafeHwnd());
    std::vector<DWORD> ids = TabIds(m_pFrame);
    ASSERT_EQ(ids.size(), 5u);
    // The user selects the second board.
    CDlgTabItem* pSecond = m_pFrame->GetTabBar().GetTabs()[1];
    Click(pSecond->GetSafeHwnd());
    EXPECT_EQ(m_pFrame->GetActiveBoard()->GetViewId(), ids[1]);
    m_pFrame->m_sent.clear();
    WriteFileBytes(m_dir.File("pic.bmp"), MakeBmp(64, 48, RGB(200, 30, 30)));
    ASSERT_TRUE(m_pFrame->OpenDocument(m_dir.File("pic.bmp"), NULL, 0, 0));
    std::vector<DWORD> after = TabIds(m_pFrame);
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(std::count(after.begin(), after.end(), ids[1]), 0);
    ASSERT_EQ(m_pFrame->SentOfType(WBR_CLOSEVIEW).size(), 1u);
    EXPECT_EQ(m_pFrame->SentOfType(WBR_CLOSEVIEW)[0], ViewRecord(WBR_CLOSEVIEW, ids[1]));
    ASSERT_FALSE(m_files.m_calls.empty());
    EXPECT_EQ(m_files.m_calls.back(), "send " + std::to_string(after.back()) + " 1 pic");

    // Closing down to one board: in the edition with KPVersion the last one stays.
    int nPrompts = 0;
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore)
            return FALSE;
        nPrompts++;
        *pnResult = IDOK;
        return TRUE;
    });
    g_bKPVersion = 1;
    while (m_pFrame->GetTabBar().GetTabCount() > 1)
        ASSERT_TRUE(m_pFrame->CloseActiveDoc());
    int nAsked = nPrompts;
    EXPECT_FALSE(m_pFrame->CloseActiveDoc());
    EXPECT_EQ(nPrompts, nAsked) << "the last board is not offered for closing";
    EXPECT_FALSE(m_pFrame->GetTabBar().m_btnClose.IsWindowEnabled());
    g_bKPVersion = 0;
    m_pFrame->GetTabBar().EnableOperate(TRUE);
    EXPECT_TRUE(m_pFrame->GetTabBar().m_btnClose.IsWindowEnabled());
    EXPECT_TRUE(m_pFrame->CloseActiveDoc());
    EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 0);
}

// Closing asks first; the board closed is the one that was current when the user asked. Records applied
// while the prompt is open (another operator's board change, a close, a reconnection's login with a new
// board) do not redirect the close, and a board gone meanwhile is neither closed again nor announced.
TEST_F(FrameTest, CloseClosesTheBoardItAskedAbout)
{
    enum During
    {
        OTHER_ACTIVATES,
        OTHER_CLOSES,
        LOGIN_AND_NEW_BOARD,
    };
    const struct
    {
        const char* pszName;
        During during;
        BOOL bResult;
        std::vector<DWORD> tabsAfter;
        size_t nCloseSent;
    } kCases[] = {
        {"another operator activates a board", OTHER_ACTIVATES, TRUE, {201, 203}, 1},
        {"another operator closes the board", OTHER_CLOSES, FALSE, {201, 203}, 0},
        {"a reconnection's login and a new board", LOGIN_AND_NEW_BOARD, FALSE, {204}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        Login(m_pFrame);
        for (BYTE i = 1; i <= 3; i++)
            ASSERT_GT(Parse(m_pFrame, NewViewRecord(200 + i, i)), 0);
        ASSERT_GT(Parse(m_pFrame, ViewRecord(WBR_ACTIVATEVIEW, 202)), 0);
        ASSERT_EQ(m_pFrame->GetTabBar().GetCurrentTab(), 202u);
        m_pFrame->m_sent.clear();
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            if (pRequest->nStage != afxModalBefore)
                return FALSE;
            if (c.during == OTHER_ACTIVATES)
                Parse(m_pFrame, ViewRecord(WBR_ACTIVATEVIEW, 203));
            else if (c.during == OTHER_CLOSES)
                Parse(m_pFrame, ViewRecord(WBR_CLOSEVIEW, 202));
            else
            {
                Login(m_pFrame);
                Parse(m_pFrame, NewViewRecord(204, 4));
            }
            *pnResult = IDOK;
            return TRUE;
        });
        EXPECT_EQ(m_pFrame->CloseActiveDoc(), c.bResult);
        EXPECT_EQ(TabIds(m_pFrame), c.tabsAfter);
        std::vector<RecordBytes> closes = m_pFrame->SentOfType(WBR_CLOSEVIEW);
        ASSERT_EQ(closes.size(), c.nCloseSent);
        if (!closes.empty())
            EXPECT_EQ(closes[0], ViewRecord(WBR_CLOSEVIEW, 202));
    }
}

// A board closed while a dialog about it is open: the records that close it (a peer's close, a
// reconnection's login) are applied meanwhile, then the dialog is answered. The command finds the board gone
// and does nothing with it; freed memory is scribbled over in this program, so a board used after it was
// deleted fails at once. The limit prompt of a long pencil stroke shows once the stroke is on its page.
TEST_F(FrameTest, ABoardClosedUnderAnOpenDialogIsNotUsed)
{
    enum Command
    {
        SAVE,
        LONG_STROKE,
        CLOSE,
    };
    enum Closing
    {
        PEER_CLOSES,
        RELOGIN,
    };
    const struct
    {
        const char* pszName;
        Command command;
        Closing closing;
        int nDialogs; // dialogs asked for in all: a save finds nothing to save and says so
    } kCases[] = {
        {"save, a peer closes the board", SAVE, PEER_CLOSES, 2},
        {"save, a reconnection's login", SAVE, RELOGIN, 2},
        {"pencil limit prompt, a peer closes the board", LONG_STROKE, PEER_CLOSES, 1},
        {"pencil limit prompt, a reconnection's login", LONG_STROKE, RELOGIN, 1},
        {"close, a peer closes the board", CLOSE, PEER_CLOSES, 1},
        {"close, a reconnection's login", CLOSE, RELOGIN, 1},
    };
    CPencilObj::LimitPromptFunc pfnSaved = CPencilObj::s_pfnLimitPrompt;
    CPencilObj::s_pfnLimitPrompt = &CPencilObj::ShowLimitPrompt;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszName);
        Login(m_pFrame);
        Click(m_pFrame->GetToolBar().m_btnNew.GetSafeHwnd());
        CWBView* pView = m_pFrame->GetActiveBoard();
        ASSERT_TRUE(pView != NULL);
        const DWORD dwViewId = pView->GetViewId();
        ASSERT_EQ(m_pFrame->GetSettings().nTool, WBTOOL_PENCIL);
        m_pFrame->m_sent.clear();
        const CString strPath = m_dir.File("closed.vwb");
        ::DeleteFileA(strPath);
        int nDialogs = 0;
        int nObjectsAtPrompt = -1;
        ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
            if (pRequest->nStage != afxModalBefore)
                return FALSE;
            *pnResult = IDOK;
            if (nDialogs++ > 0)
                return TRUE;
            if (c.command == LONG_STROKE)
            {
                CWBView* pBoard = m_pFrame->GetActiveBoard();
                nObjectsAtPrompt = pBoard != NULL ? (int)Objects(pBoard).size() : -1;
            }
            if (CFileDialog* pDlg = dynamic_cast<CFileDialog*>(pRequest->pWnd))
                lstrcpynA(pDlg->m_ofn.lpstrFile, strPath, pDlg->m_ofn.nMaxFile);
            if (c.closing == PEER_CLOSES)
                Parse(m_pFrame, ViewRecord(WBR_CLOSEVIEW, dwViewId));
            else
                Login(m_pFrame);
            return TRUE;
        });
        if (c.command == SAVE)
            Click(m_pFrame->GetToolBar().m_btnSave.GetSafeHwnd());
        else if (c.command == CLOSE)
            EXPECT_FALSE(m_pFrame->CloseActiveDoc());
        else
        {
            // Far enough apart that every move adds a point, until the stroke is past its limit.
            HWND hView = pView->GetSafeHwnd();
            ::PostMessage(hView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 40));
            for (int i = 1; i <= CPencilObj::MAX_POINTS + 10; i++)
                ::PostMessage(hView, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(i % 2 != 0 ? 60 : 40, 40));
            ::PostMessage(hView, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
            DrainMessages();
        }
        EXPECT_EQ(nDialogs, c.nDialogs);
        EXPECT_TRUE(TabIds(m_pFrame).empty());
        EXPECT_TRUE(m_pFrame->GetActiveBoard() == NULL);
        EXPECT_EQ(::GetFileAttributesA(strPath), INVALID_FILE_ATTRIBUTES) << "nothing is saved of a closed board";
        EXPECT_TRUE(m_pFrame->SentOfType(WBR_CLOSEVIEW).empty());
        if (c.command == LONG_STROKE)
        {
            EXPECT_EQ(nObjectsAtPrompt, 1) << "the stroke is on its page before the prompt shows";
            EXPECT_EQ(m_pFrame->SentOfType(WBR_VIEWDATA).size(), 1u) << "the stroke was sent once";
        }
        // The frame goes on: a new board is drawn on.
        Click(m_pFrame->GetToolBar().m_btnNew.GetSafeHwnd());
        ASSERT_TRUE(m_pFrame->GetActiveBoard() != NULL);
        Drag(m_pFrame->GetActiveBoard(), POINT{30, 30}, POINT{120, 90});
        EXPECT_EQ(Objects(m_pFrame->GetActiveBoard()).size(), 1u);
    }
    CPencilObj::s_pfnLimitPrompt = pfnSaved;
}

// ---- Received records

TEST_F(FrameTest, EveryTruncatedRecordEndsTheRunUnapplied)
{
    Login(m_pFrame);
    ASSERT_EQ(Parse(m_pFrame, NewViewRecord(11, 1)), (int)NewViewRecord(11, 1).size());
    BYTE pointer[19] = {6};
    BYTE viewRecord[11] = {5};
    BYTE buffer[64];
    std::vector<RecordBytes> records = {
        NewViewRecord(12, 2),
        ViewRecord(WBR_CLOSEVIEW, 11),
        ViewRecord(WBR_ACTIVATEVIEW, 12),
        ZoomRecord(50, 100),
        ViewPageRecord(11, 2),
        RecordBytes(buffer, buffer + WBEncodePointer(buffer, sizeof buffer, 11, pointer)),
        RecordBytes(buffer, buffer + WBEncodeViewData(buffer, sizeof buffer, 11, viewRecord, sizeof viewRecord)),
    };
    for (const RecordBytes& rec : records)
    {
        for (size_t n = 1; n < rec.size(); n++)
        {
            RecordBytes cut(rec.begin(), rec.begin() + n);
            EXPECT_EQ(Parse(m_pFrame, cut), 0) << (int)rec[0] << " cut at " << n;
        }
    }
    EXPECT_EQ(TabIds(m_pFrame), std::vector<DWORD>{11});
    EXPECT_EQ(m_pFrame->GetSettings().nZoom, 0);
    EXPECT_EQ(m_pFrame->GetActiveBoard()->GetCurPage(), 0);
    // Whole, each is used.
    for (const RecordBytes& rec : records)
        EXPECT_EQ(Parse(m_pFrame, rec), (int)rec.size()) << (int)rec[0];
}

TEST_F(FrameTest, AWalkStopsAtAnUnknownTypeOrADataRecordPastTheRun)
{
    Login(m_pFrame);
    RecordBytes run = NewViewRecord(21, 1);
    RecordBytes second = NewViewRecord(22, 2);
    run.insert(run.end(), second.begin(), second.end());
    ASSERT_EQ(Parse(m_pFrame, run), (int)run.size());
    ASSERT_EQ(m_pFrame->GetActiveBoard()->GetViewId(), 22u);

    // ACTIVATEVIEW, then a VIEWPAGE cut short: the first applies, the second is dropped.
    RecordBytes activate = ViewRecord(WBR_ACTIVATEVIEW, 21);
    RecordBytes page = ViewPageRecord(21, 2);
    RecordBytes mixed = activate;
    mixed.insert(mixed.end(), page.begin(), page.begin() + 6);
    EXPECT_EQ(Parse(m_pFrame, mixed), 5);
    EXPECT_EQ(m_pFrame->GetActiveBoard()->GetViewId(), 21u);
    EXPECT_EQ(m_pFrame->GetActiveBoard()->GetCurPage(), 0);

    // An unknown type ends the walk before the zoom behind it.
    RecordBytes unknown = ViewRecord(WBR_ACTIVATEVIEW, 22);
    unknown.push_back(0x77);
    RecordBytes zoom = ZoomRecord(75, 100);
    unknown.insert(unknown.end(), zoom.begin(), zoom.end());
    EXPECT_EQ(Parse(m_pFrame, unknown), 5);
    EXPECT_EQ(m_pFrame->GetSettings().nZoom, 0);

    // A view record longer than the rest of the run is dropped, and what follows with it.
    RecordBytes data = {WBR_VIEWDATA, 22, 0, 0, 0, 200, 0, 5, 0, 0};
    data.insert(data.end(), zoom.begin(), zoom.end());
    EXPECT_EQ(Parse(m_pFrame, data), 0);
    EXPECT_EQ(m_pFrame->GetSettings().nZoom, 0);
    EXPECT_EQ(Parse(m_pFrame, zoom), 5);
    EXPECT_EQ(m_pFrame->GetSettings().nZoom, 75);
    EXPECT_EQ(m_pFrame->GetToolBar().m_cbZoom.GetCurSel(), 3);
}

// At the limit, a board announced for a file already open is activated and nothing closes; a new received
// board closes the selected board here only, without telling the others.
TEST_F(FrameTest, ReceivedBoardsAtTheLimit)
{
    Login(m_pFrame);
    for (BYTE i = 1; i <= 5; i++)
        ASSERT_GT(Parse(m_pFrame, NewViewRecord(100 + i, i)), 0);
    ASSERT_EQ(TabIds(m_pFrame).size(), 5u);
    m_pFrame->m_sent.clear();
    RecordBytes again = NewViewRecord(999, 2);
    EXPECT_EQ(Parse(m_pFrame, again), (int)again.size());
    EXPECT_EQ(TabIds(m_pFrame), (std::vector<DWORD>{101, 102, 103, 104, 105}));
    EXPECT_EQ(m_pFrame->GetActiveBoard()->GetViewId(), 102u);
    EXPECT_TRUE(m_pFrame->SentOfType(WBR_CLOSEVIEW).empty());
    ASSERT_EQ(m_pFrame->SentOfType(WBR_ACTIVATEVIEW).size(), 1u);

    RecordBytes fresh = NewViewRecord(106, 6);
    EXPECT_EQ(Parse(m_pFrame, fresh), (int)fresh.size());
    EXPECT_EQ(TabIds(m_pFrame), (std::vector<DWORD>{101, 103, 104, 105, 106}));
    EXPECT_TRUE(m_pFrame->SentOfType(WBR_CLOSEVIEW).empty());
    EXPECT_EQ(m_pFrame->GetActiveBoard()->GetViewId(), 106u);
}

// A board of a size no view can show, or with more page files than pages, is skipped; the run goes on.
TEST_F(FrameTest, ABoardOfImpossibleSizesIsSkipped)
{
    Login(m_pFrame);
    const struct
    {
        int cx, cy, nPages, nImages;
    } bad[] = {{0, 600, 3, 0}, {800, 0, 3, 0}, {-5, 600, 3, 0}, {16385, 600, 3, 0}, {800, 70000, 3, 0},
               {800, 600, 0, 0}, {800, 600, 2, 3}};
    for (const auto& b : bad)
    {
        RecordBytes run = NewViewRecord(300, 9, b.cx, b.cy, b.nPages, b.nImages);
        RecordBytes zoom = ZoomRecord((WORD)(25 + m_pFrame->GetSettings().nZoom), 100);
        run.insert(run.end(), zoom.begin(), zoom.end());
        EXPECT_EQ(Parse(m_pFrame, run), (int)run.size()) << b.cx << "x" << b.cy;
        EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 0) << b.cx << "x" << b.cy;
    }
    EXPECT_EQ(m_pFrame->GetSettings().nZoom, 25 * 7);
    RecordBytes good = NewViewRecord(301, 9, 16384, 1);
    EXPECT_EQ(Parse(m_pFrame, good), (int)good.size());
    EXPECT_EQ(m_pFrame->GetTabBar().GetTabCount(), 1);
}

TEST_F(FrameTest, SeededFuzzNeverCrashes)
{
    Login(m_pFrame);
    BYTE pointer[19] = {6};
    BYTE viewRecord[11] = {5};
    BYTE buffer[64];
    RecordBytes base = NewViewRecord(41, 1);
    for (const RecordBytes& r :
         {NewViewRecord(42, 2), ViewRecord(WBR_ACTIVATEVIEW, 41), ZoomRecord(50, 100), ViewPageRecord(41, 1),
          RecordBytes(buffer, buffer + WBEncodePointer(buffer, sizeof buffer, 41, pointer)),
          RecordBytes(buffer, buffer + WBEncodeViewData(buffer, sizeof buffer, 41, viewRecord, sizeof viewRecord)),
          ViewRecord(WBR_CLOSEVIEW, 42)})
        base.insert(base.end(), r.begin(), r.end());
    std::mt19937 rng(1036);
    for (int i = 0; i < 200; i++)
    {
        RecordBytes run = base;
        int nFlips = 1 + (int)(rng() % 6);
        for (int k = 0; k < nFlips; k++)
            run[rng() % run.size()] = (BYTE)rng();
        run.resize(1 + rng() % run.size());
        int nUsed = Parse(m_pFrame, run);
        ASSERT_GE(nUsed, 0);
        ASSERT_LE(nUsed, (int)run.size());
        ASSERT_LE(m_pFrame->GetTabBar().GetTabCount(), 5);
    }
}

TEST_F(FrameTest, ClearDirectoryEmptiesNestedFoldersAndKeepsTheRoot)
{
    EXPECT_EQ(CWBFrame::ClearDirectory("C:\\"), 0);
    EXPECT_EQ(CWBFrame::ClearDirectory(NULL), 0);
    CString strRoot = m_dir.File("clear");
    ASSERT_TRUE(::CreateDirectoryA(strRoot, NULL));
    ASSERT_TRUE(::CreateDirectoryA(strRoot + "\\sub", NULL));
    ASSERT_TRUE(::CreateDirectoryA(strRoot + "\\sub\\deep", NULL));
    for (const char* pszFile : {"\\a.txt", "\\sub\\b.txt", "\\sub\\deep\\c.txt"})
        WriteFileBytes(strRoot + pszFile, {1, 2, 3});
    ::SetFileAttributesA(strRoot + "\\sub\\b.txt", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CWBFrame::ClearDirectory(strRoot), 1);
    EXPECT_NE(::GetFileAttributesA(strRoot), INVALID_FILE_ATTRIBUTES);
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(strRoot + "\\*.*", &fd);
    int nLeft = 0;
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
            nLeft += fd.cFileName[0] != '.';
        while (::FindNextFileA(hFind, &fd));
        ::FindClose(hFind);
    }
    EXPECT_EQ(nLeft, 0);
}

// A view's pointer position travels in its own record while pointer sync is on, never as view data; other
// view records travel as view data of the board.
TEST_F(FrameTest, PointerRecordsOnlyWhilePointerSyncIsOn)
{
    Login(m_pFrame);
    Click(m_pFrame->GetToolBar().m_btnNew.GetSafeHwnd());
    CWBView* pView = m_pFrame->GetActiveBoard();
    ASSERT_TRUE(pView != NULL);
    BYTE pointer[19] = {6, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    m_pFrame->m_sent.clear();
    EXPECT_EQ(m_pFrame->OnViewRecord(pView, pointer, sizeof pointer), 0);
    EXPECT_TRUE(m_pFrame->m_sent.empty());

    m_pFrame->EnablePointerSync(TRUE);
    EXPECT_EQ(m_pFrame->OnViewRecord(pView, pointer, sizeof pointer), 1);
    ASSERT_EQ(m_pFrame->m_sent.size(), 1u);
    BYTE buffer[32];
    RecordBytes expected(buffer, buffer + WBEncodePointer(buffer, sizeof buffer, pView->GetViewId(), pointer));
    EXPECT_EQ(m_pFrame->m_sent[0], expected);
    m_pFrame->EnablePointerSync(FALSE);

    BYTE movePage[11] = {5};
    m_pFrame->m_sent.clear();
    EXPECT_EQ(m_pFrame->OnViewRecord(pView, movePage, sizeof movePage), 1);
    ASSERT_EQ(m_pFrame->SentOfType(WBR_VIEWDATA).size(), 1u);
    RecordBytes data(buffer, buffer + WBEncodeViewData(buffer, sizeof buffer, pView->GetViewId(), movePage,
                                                      sizeof movePage));
    EXPECT_EQ(m_pFrame->m_sent[0], data);
    // Nothing goes out without operating rights.
    m_pFrame->EnableOperate(FALSE);
    EXPECT_EQ(m_pFrame->OnViewRecord(pView, movePage, sizeof movePage), 0);
    EXPECT_EQ(m_pFrame->m_sent.size(), 1u);
}
