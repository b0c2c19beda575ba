// The view's tools driven by posted mouse messages on view A while B applies A's records: every drawing
// tool leaves B's pixels equal to A's; selection, handle and move drags, the eraser, the pointer icon, ESC,
// DEL and operate withdrawn mid-gesture, each with the one record it sends; drags cut short by DEL or a page
// turn; remote moves that leave no copy behind; mouse moves that take no GDI objects for their cursors.
#include "ViewPairFixture.h"

#include "GuiObjects.h"
#include "IconObj.h"
#include "SkinConfig.h"
#include "ViewRecords.h"

#include <string>

namespace
{
enum Step
{
    L_DOWN,
    L_UP,
    MOVE,
    R_DOWN,
    R_UP
};

struct ScriptStep
{
    Step step;
    POINT pt;
};

struct DrawCase
{
    const char* name;
    int nTool;
    std::vector<ScriptStep> script;
};

const std::vector<ScriptStep> kDragScript = {{L_DOWN, {60, 70}}, {MOVE, {100, 120}}, {MOVE, {180, 200}},
                                             {L_UP, {180, 200}}};

const DrawCase kDrawCases[] = {
    {"line", WBTOOL_LINE, kDragScript},
    {"arrow", WBTOOL_ARROW, kDragScript},
    {"rectangle", WBTOOL_RECT, kDragScript},
    {"filled rectangle", WBTOOL_RECTFILL, kDragScript},
    {"rounded rectangle", WBTOOL_ROUNDRECT, kDragScript},
    {"filled rounded rectangle", WBTOOL_ROUNDRECTFILL, kDragScript},
    {"ellipse", WBTOOL_ELLIPSE, kDragScript},
    {"filled ellipse", WBTOOL_ELLIPSEFILL, kDragScript},
    {"pencil", WBTOOL_PENCIL, {{L_DOWN, {50, 50}}, {MOVE, {70, 90}}, {MOVE, {120, 60}}, {MOVE, {160, 140}},
                               {L_UP, {170, 150}}}},
    {"polygon", WBTOOL_POLY, {{L_DOWN, {40, 40}}, {L_UP, {40, 40}}, {MOVE, {200, 60}}, {L_DOWN, {200, 60}},
                              {L_UP, {200, 60}}, {MOVE, {120, 220}}, {L_DOWN, {120, 220}}, {L_UP, {120, 220}},
                              {R_DOWN, {120, 220}}, {R_UP, {120, 220}}}},
    {"pen line", WBTOOL_PEN, {{L_DOWN, {40, 240}}, {L_UP, {40, 240}}, {MOVE, {220, 260}}, {L_DOWN, {220, 260}},
                              {L_UP, {220, 260}}, {R_DOWN, {220, 260}}, {R_UP, {220, 260}}}},
    {"pointer icon", WBTOOL_HAND, {{L_DOWN, {150, 150}}, {L_UP, {150, 150}}}},
};

class ViewToolsTest : public ViewPair
{
protected:
    void Run(const std::vector<ScriptStep>& script)
    {
        static const UINT kMessages[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP};
        static const WPARAM kFlags[] = {MK_LBUTTON, 0, MK_LBUTTON, MK_RBUTTON, 0};
        for (const ScriptStep& s : script)
            Post(m_pA, kMessages[s.step], s.pt, kFlags[s.step]);
    }
    // A rectangle committed on A's current page (and so on B) by the rectangle tool.
    DWORD AddRect(RECT rc)
    {
        SetTool(WBTOOL_RECT);
        Drag(POINT{rc.left, rc.top}, POINT{rc.right, rc.bottom});
        std::vector<std::pair<int, DWORD>> objects = Objects(m_pA, m_pA->GetCurPage());
        return objects.empty() ? 0 : objects.back().second;
    }
};

TEST_F(ViewToolsTest, EveryDrawingToolShowsTheSameInTheOtherView)
{
    OpenBoth();
    for (const DrawCase& c : kDrawCases)
    {
        SCOPED_TRACE(c.name);
        m_fromA.clear();
        size_t nBefore = Objects(m_pA).size();
        SetTool(c.nTool);
        Run(c.script);
        EXPECT_EQ(CWBView::MS_IDLE_DRAW, m_pA->GetMouseState());
        EXPECT_EQ(NULL, m_pA->GetCreatingObject());
        // One record: the new object (the hand's icon is its first on this board).
        ASSERT_EQ(1u, m_fromA.size());
        EXPECT_EQ(VD_ADDOBJ, m_fromA[0][0]);
        EXPECT_EQ(nBefore + 1, Objects(m_pA).size());
        EXPECT_EQ(GetToolInfo(c.nTool)->nObjectType, Objects(m_pA).back().first);
        EXPECT_EQ(Objects(m_pA), Objects(m_pB));
        ExpectSamePixels();
    }
}

TEST_F(ViewToolsTest, SelectionClickBandAndCtrlToggle)
{
    OpenBoth();
    DWORD id1 = AddRect(RECT{50, 50, 150, 150});
    DWORD id2 = AddRect(RECT{100, 100, 200, 200}); // overlaps the first
    DWORD id3 = AddRect(RECT{300, 300, 380, 380});
    SetTool(WBTOOL_SELECT);
    m_fromA.clear();
    auto Selected = [&]() {
        std::vector<DWORD> ids;
        for (POSITION pos = m_pA->GetSelection().GetHeadPosition(); pos != NULL;)
            ids.push_back(m_pA->GetSelection().GetNext(pos)->GetObjectId());
        return ids;
    };
    struct SelectCase
    {
        const char* name;
        POINT a, b;
        bool bCtrl;
        std::vector<DWORD> expected;
    } cases[] = {
        {"a click on two objects selects the oldest", {120, 120}, {120, 120}, false, {id1}},
        {"a band selects every object it meets", {320, 320}, {90, 90}, false, {id1, id2, id3}},
        {"Ctrl+click drops a selected object", {310, 310}, {310, 310}, true, {id1, id2}},
        {"Ctrl+click adds an unselected one", {310, 310}, {310, 310}, true, {id1, id2, id3}},
        {"a click on nothing empties the selection", {420, 20}, {420, 20}, false, {}},
    };
    for (const SelectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetCtrl(c.bCtrl);
        Drag(c.a, c.b);
        SetCtrl(false);
        EXPECT_EQ(c.expected, Selected());
        EXPECT_EQ(CWBView::MS_IDLE_SELECT, m_pA->GetMouseState());
    }
    EXPECT_TRUE(m_fromA.empty()); // selecting tells nobody
}

TEST_F(ViewToolsTest, HandleDragAndMoveSendOneRecordWithTheTotal)
{
    OpenBoth();
    DWORD id = AddRect(RECT{100, 100, 200, 200});
    SetTool(WBTOOL_SELECT);
    Click(POINT{150, 150}); // select it
    m_fromA.clear();
    // The bottom-right handle (at the corner) dragged in four steps by (+40, +30).
    Drag(POINT{200, 200}, POINT{240, 230});
    ASSERT_EQ(1u, m_fromA.size());
    VDMoveHandle mh;
    ASSERT_TRUE(ParseMoveHandle(m_fromA[0].data(), m_fromA[0].size(), mh));
    EXPECT_EQ(id, mh.dwId);
    EXPECT_EQ(40, mh.delta.x);
    EXPECT_EQ(30, mh.delta.y);
    m_fromA.clear();
    // The whole object moved from its middle by (-30, +50).
    Drag(POINT{150, 150}, POINT{120, 200});
    ASSERT_EQ(1u, m_fromA.size());
    VDIdRecord mv;
    ASSERT_TRUE(ParseMoveObj(m_fromA[0].data(), m_fromA[0].size(), mv));
    EXPECT_EQ(std::vector<DWORD>{id}, mv.ids);
    EXPECT_EQ(-30, mv.delta.x);
    EXPECT_EQ(50, mv.delta.y);
    RECT rcA = {}, rcB = {};
    m_pA->GetDoc().FindObj(0, id)->GetBoundRect(rcA);
    m_pB->GetDoc().FindObj(0, id)->GetBoundRect(rcB);
    EXPECT_TRUE(::EqualRect(&rcA, &rcB));
    EXPECT_EQ(70 - 1, rcA.left);
    EXPECT_EQ(150 - 1, rcA.top);
    EXPECT_EQ(210 + 1, rcA.right);
    EXPECT_EQ(280 + 1, rcA.bottom);
    SetTool(WBTOOL_RECT); // clears the selection
    ExpectSamePixels(false);
}

TEST_F(ViewToolsTest, EraserClickAndBandSendOneDelete)
{
    OpenBoth();
    DWORD id1 = AddRect(RECT{50, 50, 150, 150});
    DWORD id2 = AddRect(RECT{100, 100, 200, 200});
    DWORD id3 = AddRect(RECT{300, 300, 380, 380});
    SetTool(WBTOOL_ERASER);
    m_fromA.clear();
    Click(POINT{120, 120}); // the oldest under the click only
    ASSERT_EQ(1u, m_fromA.size());
    VDIdRecord del;
    ASSERT_TRUE(ParseDelObj(m_fromA[0].data(), m_fromA[0].size(), del));
    EXPECT_EQ(std::vector<DWORD>{id1}, del.ids);
    m_fromA.clear();
    Drag(POINT{90, 90}, POINT{390, 390});
    ASSERT_EQ(1u, m_fromA.size());
    ASSERT_TRUE(ParseDelObj(m_fromA[0].data(), m_fromA[0].size(), del));
    EXPECT_EQ((std::vector<DWORD>{id2, id3}), del.ids);
    EXPECT_TRUE(Objects(m_pA).empty());
    EXPECT_TRUE(Objects(m_pB).empty());
    EXPECT_EQ(CWBView::MS_IDLE_ERASE, m_pA->GetMouseState());
    ExpectSamePixels();
}

TEST_F(ViewToolsTest, SecondHandClickReplacesTheIconWithANewId)
{
    OpenBoth();
    SetTool(WBTOOL_HAND);
    Click(POINT{100, 100});
    DWORD idOld = m_pA->GetPointerIcon()->GetObjectId();
    m_fromA.clear();
    Click(POINT{200, 220});
    ASSERT_EQ(2u, m_fromA.size());
    VDIdRecord del;
    ASSERT_TRUE(ParseDelObj(m_fromA[0].data(), m_fromA[0].size(), del));
    EXPECT_EQ(std::vector<DWORD>{idOld}, del.ids);
    std::vector<VDAddEntry> add;
    ASSERT_TRUE(ParseAddObj(m_fromA[1].data(), m_fromA[1].size(), add));
    ASSERT_EQ(1u, add.size());
    EXPECT_EQ(DRAW_ICON, add[0].nType);
    EXPECT_NE(idOld, add[0].dwId);
    ASSERT_EQ(1u, Objects(m_pB).size());
    EXPECT_EQ(add[0].dwId, Objects(m_pB)[0].second);
    EXPECT_EQ(m_pB->GetPointerIcon(), m_pB->GetDoc().FindObj(0, add[0].dwId));
    ExpectSamePixels();
}

TEST_F(ViewToolsTest, EscapeDropsAHalfDrawnLineAndDeleteRemovesTheSelection)
{
    OpenBoth();
    SetTool(WBTOOL_LINE);
    Down(POINT{50, 50});
    Move(POINT{150, 90});
    ASSERT_EQ(CWBView::MS_CREATING, m_pA->GetMouseState());
    Key(m_pA, VK_ESCAPE);
    EXPECT_EQ(CWBView::MS_IDLE_DRAW, m_pA->GetMouseState());
    EXPECT_EQ(NULL, m_pA->GetCreatingObject());
    EXPECT_EQ((HWND)NULL, ::GetCapture());
    Up(POINT{150, 90});
    EXPECT_TRUE(m_fromA.empty());
    EXPECT_TRUE(Objects(m_pA).empty());

    DWORD id = AddRect(RECT{50, 50, 150, 150});
    SetTool(WBTOOL_SELECT);
    Click(POINT{100, 100});
    m_fromA.clear();
    Key(m_pA, VK_DELETE);
    ASSERT_EQ(1u, m_fromA.size());
    VDIdRecord del;
    ASSERT_TRUE(ParseDelObj(m_fromA[0].data(), m_fromA[0].size(), del));
    EXPECT_EQ(std::vector<DWORD>{id}, del.ids);
    EXPECT_TRUE(Objects(m_pB).empty());
    m_fromA.clear();
    Key(m_pA, VK_DELETE); // nothing selected: nothing sent
    EXPECT_TRUE(m_fromA.empty());
}

TEST_F(ViewToolsTest, WithdrawingOperateMidBandEndsItAndGrantingReturnsToIdle)
{
    OpenBoth();
    AddRect(RECT{50, 50, 150, 150});
    SetTool(WBTOOL_SELECT);
    m_fromA.clear();
    Down(POINT{20, 20});
    Move(POINT{200, 200});
    ASSERT_EQ(CWBView::MS_SELECT_BAND, m_pA->GetMouseState());
    ASSERT_EQ(m_pA->GetSafeHwnd(), ::GetCapture());
    m_pA->EnableOperate(FALSE);
    EXPECT_EQ(CWBView::MS_NONE, m_pA->GetMouseState());
    EXPECT_EQ((HWND)NULL, ::GetCapture());
    Up(POINT{200, 200}); // ignored while withdrawn
    EXPECT_TRUE(m_pA->GetSelection().IsEmpty());
    // Clicks do nothing while drawing is withdrawn.
    SetTool(WBTOOL_RECT);
    Drag(POINT{200, 200}, POINT{300, 300});
    EXPECT_EQ(1u, Objects(m_pA).size());
    m_pA->EnableOperate(TRUE);
    EXPECT_EQ(CWBView::MS_IDLE_DRAW, m_pA->GetMouseState());
    EXPECT_TRUE(m_fromA.empty());
    // The band was erased: both views show the same.
    ExpectSamePixels();
}

TEST_F(ViewToolsTest, SwitchingToTheEraserClearsTheSelectionFirst)
{
    OpenBoth();
    AddRect(RECT{50, 50, 150, 150});
    SetTool(WBTOOL_SELECT);
    Click(POINT{100, 100});
    ASSERT_EQ(1, m_pA->GetSelection().GetCount());
    m_fromA.clear();
    SetTool(WBTOOL_ERASER);
    EXPECT_TRUE(m_fromA.empty());
    EXPECT_EQ(1u, Objects(m_pA).size());
    EXPECT_EQ(CWBView::MS_IDLE_ERASE, m_pA->GetMouseState());
}

// A remote delete of the object whose handle is being dragged ends the drag instead of leaving it pointing
// at a deleted object.
TEST_F(ViewToolsTest, RemoteDeleteDuringAHandleDragEndsTheDrag)
{
    OpenBoth();
    DWORD id = AddRect(RECT{100, 100, 200, 200});
    SetTool(WBTOOL_SELECT);
    Click(POINT{150, 150});
    Down(POINT{200, 200});
    Move(POINT{220, 220});
    ASSERT_EQ(CWBView::MS_HANDLE_DRAG, m_pA->GetMouseState());
    RecordBytes del(DelObjLength(1));
    BuildDelObj(del.data(), 0, &id, 1);
    m_pA->ProcessViewData(del.data(), (int)del.size());
    EXPECT_EQ(CWBView::MS_IDLE_SELECT, m_pA->GetMouseState());
    EXPECT_EQ(NULL, m_pA->GetCreatingObject());
    m_fromA.clear();
    Move(POINT{240, 240});
    Up(POINT{240, 240});
    EXPECT_TRUE(m_fromA.empty());
    EXPECT_TRUE(Objects(m_pA).empty());
}
// Every mouse move sets the cursor of the tool's state; a thousand of them over the board, in each state
// with a skin cursor and over a selected object's handles, leave the process's GDI and USER objects as they
// were.
TEST_F(ViewToolsTest, AThousandMouseMovesTakeNoGuiObjects)
{
    OpenBoth();
    for (UINT nCursor : {(UINT)CWBView::CURSOR_ERASER, (UINT)CWBView::CURSOR_SELECT, (UINT)CWBView::CURSOR_DRAW})
        ASSERT_NE((HCURSOR)NULL, LoadSkinCursor(nCursor)) << "the skin's cursor " << nCursor;
    AddRect(RECT{100, 100, 200, 200});
    SetTool(WBTOOL_SELECT);
    Click(POINT{150, 150});
    for (int nTool : {WBTOOL_PENCIL, WBTOOL_SELECT, WBTOOL_ERASER})
    {
        SCOPED_TRACE(nTool);
        m_sA.nTool = nTool;
        m_pA->ResetToolState();
        // Over the handles, the object and the empty board in turn; the first round loads the system's shared
        // cursors for good.
        auto MoveAround = [&](int nMoves) {
            for (int i = 0; i < nMoves; i++)
                m_pA->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(96 + (i * 7) % 120, 96 + (i * 13) % 120));
            DrainMessages();
        };
        MoveAround(120);
        int nGdi = GdiObjectCount(), nUser = UserObjectCount();
        ASSERT_GT(nGdi, 0);
        ASSERT_GT(nUser, 0) << "the boards' windows at least";
        MoveAround(1000);
        EXPECT_EQ(nGdi, GdiObjectCount());
        EXPECT_EQ(nUser, UserObjectCount());
    }
}
// How a drag is cut short: by DEL, or by a page turn (another operator's or the keys').
enum DragCut
{
    CUT_BY_DELETE,
    CUT_BY_PAGE_TURN,
};

struct DragCase
{
    const char* name;
    RECT rc;     // the object, selected before the press
    POINT press; // on its bottom-right handle, or inside it
    int nState;
    int nMoveRecord;
};

const DragCase kDragCases[] = {
    {"handle drag", {100, 100, 200, 200}, {200, 200}, CWBView::MS_HANDLE_DRAG, VD_MOVEHANDLE},
    {"move drag", {250, 250, 350, 350}, {300, 300}, CWBView::MS_MOVE_DRAG, VD_MOVEOBJ},
};

// A drag cut short ends first where it stands, on the page it began on: the peers get the move with its
// object's id and page (then the delete, for DEL), and the rest of the gesture sends nothing.
TEST_F(ViewToolsTest, ADragCutShortByDeleteOrAPageTurnEndsFirstOnItsPage)
{
    for (DragCut cut : {CUT_BY_DELETE, CUT_BY_PAGE_TURN})
        for (const DragCase& c : kDragCases)
        {
            SCOPED_TRACE(std::string(c.name) + (cut == CUT_BY_DELETE ? ", DEL" : ", page turn"));
            CloseViews();
            OpenBoth();
            DWORD id = AddRect(c.rc);
            SetTool(WBTOOL_SELECT);
            Click(POINT{(c.rc.left + c.rc.right) / 2, (c.rc.top + c.rc.bottom) / 2});
            Down(c.press);
            Move(POINT{c.press.x + 10, c.press.y + 5});
            Move(POINT{c.press.x + 20, c.press.y + 10});
            ASSERT_EQ(c.nState, m_pA->GetMouseState());
            m_fromA.clear();
            if (cut == CUT_BY_DELETE)
                Key(m_pA, VK_DELETE);
            else
                ASSERT_TRUE(m_pA->SetCurPage(1));
            // Checked before the gesture goes on: a drag left running would write into what DEL freed.
            ASSERT_EQ(CWBView::MS_IDLE_SELECT, m_pA->GetMouseState());
            ASSERT_EQ(NULL, m_pA->GetCreatingObject());
            EXPECT_EQ((HWND)NULL, ::GetCapture());
            ASSERT_EQ(cut == CUT_BY_DELETE ? 2u : 1u, m_fromA.size());
            ASSERT_EQ(c.nMoveRecord, m_fromA[0][0]);
            if (c.nMoveRecord == VD_MOVEHANDLE)
            {
                VDMoveHandle mh;
                ASSERT_TRUE(ParseMoveHandle(m_fromA[0].data(), m_fromA[0].size(), mh));
                EXPECT_EQ(0, mh.wPage);
                EXPECT_EQ(id, mh.dwId);
                EXPECT_EQ(20, mh.delta.x);
                EXPECT_EQ(10, mh.delta.y);
            }
            else
            {
                VDIdRecord mv;
                ASSERT_TRUE(ParseMoveObj(m_fromA[0].data(), m_fromA[0].size(), mv));
                EXPECT_EQ(0, mv.wPage);
                EXPECT_EQ(std::vector<DWORD>{id}, mv.ids);
                EXPECT_EQ(20, mv.delta.x);
                EXPECT_EQ(10, mv.delta.y);
            }
            if (cut == CUT_BY_DELETE)
            {
                VDIdRecord del;
                ASSERT_TRUE(ParseDelObj(m_fromA[1].data(), m_fromA[1].size(), del));
                EXPECT_EQ(std::vector<DWORD>{id}, del.ids);
            }
            m_fromA.clear();
            Move(POINT{c.press.x + 40, c.press.y + 40});
            Up(POINT{c.press.x + 40, c.press.y + 40});
            EXPECT_TRUE(m_fromA.empty());
            EXPECT_EQ(Objects(m_pA), Objects(m_pB));
            if (cut == CUT_BY_PAGE_TURN)
            {
                RECT rcA = {}, rcB = {};
                m_pA->GetDoc().FindObj(0, id)->GetBoundRect(rcA);
                m_pB->GetDoc().FindObj(0, id)->GetBoundRect(rcB);
                EXPECT_TRUE(::EqualRect(&rcA, &rcB));
                ASSERT_TRUE(m_pA->SetCurPage(0));
            }
            ExpectSamePixels();
        }
}

// Where an object stands before B repaints it alone.
enum ObjectOrigin
{
    ADDED_ON_ANOTHER_PAGE,
    RESIZED_ON_ANOTHER_PAGE,
    OPENED_FROM_A_DOCUMENT,
};

// A remote move repaints where the object was drawn last, also when B never repainted that object alone:
// it came (and was resized) while B showed another page, or B opened it from a document. The views are
// compared as they stand, with only what they marked for repainting painted.
TEST_F(ViewToolsTest, ARemoteMoveLeavesNoCopyWhereTheObjectWas)
{
    struct Case
    {
        const char* name;
        ObjectOrigin origin;
    } cases[] = {
        {"added on another page", ADDED_ON_ANOTHER_PAGE},
        {"resized on another page", RESIZED_ON_ANOTHER_PAGE},
        {"opened from a document", OPENED_FROM_A_DOCUMENT},
    };
    char szDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    CString strPath;
    strPath.Format("%swbview-stale-%lu.vwb", szDir, ::GetCurrentProcessId());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CloseViews();
        OpenBoth();
        int nPage = c.origin == OPENED_FROM_A_DOCUMENT ? 0 : 1;
        ASSERT_TRUE(nPage == 0 || m_pA->SetCurPage(nPage));
        AddRect(RECT{100, 100, 200, 200});
        SetTool(WBTOOL_SELECT);
        if (c.origin == RESIZED_ON_ANOTHER_PAGE)
        {
            Click(POINT{150, 150});
            Drag(POINT{200, 200}, POINT{240, 230});
            SetTool(WBTOOL_RECT); // A's handles go
        }
        if (c.origin == OPENED_FROM_A_DOCUMENT)
        {
            ASSERT_TRUE(m_pA->SaveDocument(strPath, CWBView::SAVE_FORMAT_DOCUMENT));
            m_pB->DestroyWindow();
            delete m_pB;
            m_pB = MakeView(m_sB, CRect(450, 0, 890, 620));
            ASSERT_TRUE(m_pB != NULL);
            ASSERT_TRUE(m_pB->OpenLocal("B", 1, 1, &strPath));
            ::DeleteFileA(strPath);
        }
        else
            ASSERT_TRUE(m_pB->SetCurPage(nPage));
        ExpectSamePixels();
        SetTool(WBTOOL_SELECT);
        Click(POINT{150, 150});
        // Up and left: where it was (resized to the right and down) lies outside the old and new places.
        Drag(POINT{150, 150}, POINT{70, 70});
        SetTool(WBTOOL_RECT); // A's handles go
        ExpectSamePixels(false);
    }
}
} // namespace
