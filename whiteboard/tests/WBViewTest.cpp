// The view on real windows: opening boards (and refusing impossible remote ones), page changes, received
// records that must change nothing, a thousand objects sent in records of at most 4,093 bytes, text entry at
// 50 %, the pointer marker, scroll and pointer sync.
#include "ViewPairFixture.h"

#include "DebugOutputCatcher.h"
#include "IPageTransfer.h"
#include "RectObj.h"
#include "ViewRecords.h"

#include <algorithm>
#include <memory>
#include <random>

namespace
{
class ViewTest : public ViewPair
{
protected:
    static bool FileExistsAt(const char* pszPath) { return ::GetFileAttributesA(pszPath) != INVALID_FILE_ATTRIBUTES; }
};

TEST_F(ViewTest, RemoteBoardsWithImpossibleNumbersAreRefused)
{
    m_pB = MakeView(m_sB, CRect(0, 0, 400, 400));
    ASSERT_TRUE(m_pB != NULL);
    BYTE fileId[16] = {1};
    struct
    {
        const char* name;
        SIZE page;
        int nPages;
        WORD wImages;
        BOOL bOpens;
    } cases[] = {
        {"zero width", {0, 1280}, 3, 0, FALSE},
        {"zero height", {1050, 0}, 3, 0, FALSE},
        {"negative", {-1050, 1280}, 3, 0, FALSE},
        {"too large", {16385, 1280}, 3, 0, FALSE},
        {"more images than pages", {1050, 1280}, 3, 4, FALSE},
        {"no pages", {1050, 1280}, 0, 0, FALSE},
        {"largest side", {16384, 16384}, 3, 3, TRUE},
        {"ordinary", {1050, 1280}, 3, 2, TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bOpens, m_pB->OpenRemote("B", 7, c.page, c.nPages, c.wImages, fileId));
        if (c.bOpens)
        {
            EXPECT_EQ(c.nPages, m_pB->GetPageCount());
            EXPECT_GT(m_pB->GetZoomNum(), 0);
            EXPECT_LE(m_pB->GetZoomNum(), 100);
        }
    }
}

TEST_F(ViewTest, SetCurPageRefusesTheCurrentAndOutsidePagesAndPrioritisesAround)
{
    OpenBoth();
    struct Transfer : IPageTransfer
    {
        void PrioritizePage(int nPage) override { pages.push_back(nPage); }
        void OnViewDestroyed() override { bDestroyed = true; }
        std::vector<int> pages;
        bool bDestroyed = false;
    } recv, send;
    m_pA->SetRecvDialog(&recv);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), recv.pages); // around page 0; pages before it do not exist
    m_pA->SetSendDialog(&send);
    EXPECT_EQ((std::vector<int>{2, 1, 0}), send.pages);
    recv.pages.clear();
    send.pages.clear();
    int nCount = m_pA->GetPageCount();
    ASSERT_GE(nCount, 5);
    for (int bad : {0, -1, nCount})
        EXPECT_FALSE(m_pA->SetCurPage(bad)) << bad;
    EXPECT_TRUE(recv.pages.empty());
    EXPECT_TRUE(m_pA->SetCurPage(3));
    EXPECT_EQ(3, m_pA->GetCurPage());
    EXPECT_EQ((std::vector<int>{1, 5, 2, 4, 3}), recv.pages);
    EXPECT_EQ(recv.pages, send.pages);
    m_pA->SetSendDialog(NULL);
    m_pA->DestroyWindow();
    EXPECT_TRUE(recv.bDestroyed);
    EXPECT_FALSE(send.bDestroyed);
}

// Records that disagree with themselves, or name pages and objects that do not exist, change nothing.
TEST_F(ViewTest, BadRecordsChangeNothing)
{
    OpenBoth();
    SetTool(WBTOOL_RECT);
    Drag(POINT{50, 50}, POINT{150, 150});
    ASSERT_EQ(1u, m_fromA.size());
    RecordBytes add = m_fromA[0];
    DWORD id = Objects(m_pB)[0].second;
    RECT rcBefore = {};
    m_pB->GetDoc().FindObj(0, id)->GetBoundRect(rcBefore);

    RecordBytes addLong = add;
    addLong.push_back(0);
    RecordBytes addOtherPage = add;
    addOtherPage[7] = 0xE7; // page 999
    addOtherPage[8] = 0x03;
    RecordBytes addBadBlob = add; // a rectangle image of 21 bytes inside a consistent record
    addBadBlob.pop_back();
    addBadBlob[5] -= 1;
    addBadBlob[14] = 21;
    RecordBytes del(DelObjLength(1));
    BuildDelObj(del.data(), 0, &id, 1);
    RecordBytes delShort(del.begin(), del.end() - 1);
    RecordBytes delOtherId = del;
    delOtherId[5] ^= 0xFF;
    RecordBytes delOtherPage = del;
    delOtherPage[1] = 2;
    RecordBytes move(MoveObjLength(1));
    BuildMoveObj(move.data(), 0, POINT{5, 5}, &id, 1);
    RecordBytes moveShort(move.begin(), move.end() - 1);
    RecordBytes handle(18);
    BuildMoveHandle(handle.data(), VDMoveHandle{0, id, 4, {9, 9}});
    RecordBytes handleBig(0xFFFF); // a handle index far outside the object's points
    BuildMoveHandle(handleBig.data(), VDMoveHandle{0, id, 0xFFFF, {9, 9}});

    struct
    {
        const char* name;
        RecordBytes rec;
        size_t nLength;
    } cases[] = {
        {"ADDOBJ with L not length - 7", addLong, addLong.size()},
        {"ADDOBJ on a page outside the board", addOtherPage, addOtherPage.size()},
        {"ADDOBJ whose image does not read as a rectangle", addBadBlob, addBadBlob.size()},
        {"DELOBJ with n not matching", delShort, delShort.size()},
        {"DELOBJ of an unknown id", delOtherId, delOtherId.size()},
        {"DELOBJ on another page", delOtherPage, delOtherPage.size()},
        {"MOVEOBJ with n not matching", moveShort, moveShort.size()},
        {"MOVEHANDLE of 16 bytes", handle, 16},
        {"MOVEHANDLE of 18 bytes", handle, 18},
        {"MOVEHANDLE of a handle that does not exist", handleBig, 17},
        {"unknown type", RecordBytes{9, 0, 0, 0, 0, 0, 0}, 7},
        {"empty", RecordBytes{0}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_pB->ProcessViewData(c.rec.data(), (int)c.nLength);
        ASSERT_EQ(1u, Objects(m_pB).size());
        RECT rc = {};
        m_pB->GetDoc().FindObj(0, id)->GetBoundRect(rc);
        EXPECT_TRUE(::EqualRect(&rc, &rcBefore));
    }
    // A scroll record of 10 bytes writes its line and does not scroll.
    m_pB->ScrollToPosition(CPoint(0, 100));
    CDebugOutputCatcher catcher;
    RecordBytes page(VD_MOVEPAGE_LEN);
    BuildMovePage(page.data(), VDMovePage{0, 0, 0});
    m_pB->ProcessViewData(page.data(), 10);
    EXPECT_NE(std::string::npos, catcher.Joined().find("CWBView::ProcessMovePage receive error data size=10"));
    EXPECT_EQ(100, m_pB->GetScrollPosition().y);
}

TEST_F(ViewTest, RandomAndTruncatedRecordsNeverCrashTheView)
{
    OpenBoth();
    SetTool(WBTOOL_PENCIL);
    Drag(POINT{50, 50}, POINT{150, 150});
    RecordBytes valid = m_fromA.at(0);
    std::mt19937 rng(1215);
    // The record's own fields (the first 16 bytes: head and entry head) mutated, or the record cut short;
    // the object images inside have tests of their own.
    for (int i = 0; i < 1500; i++)
    {
        RecordBytes rec = valid;
        if (i % 2 == 0)
            rec.resize(rng() % (valid.size() + 1));
        for (int k = 0; k < 3 && !rec.empty(); k++)
            rec[rng() % std::min<size_t>(rec.size(), 16)] = (BYTE)rng();
        if (!rec.empty() && i % 3 == 0)
            rec[0] = (BYTE)(1 + rng() % 6);
        std::unique_ptr<BYTE[]> heap(new BYTE[rec.size() + 1]);
        memcpy(heap.get(), rec.data(), rec.size());
        m_pB->ProcessViewData(heap.get(), (int)rec.size());
        m_pB->ShowRemotePointer(heap.get(), (int)rec.size());
    }
    m_pB->Invalidate();
    m_pB->UpdateWindow();
    DrainMessages();
    EXPECT_GE(Objects(m_pB).size(), 1u);
}

TEST_F(ViewTest, AThousandObjectsArriveInOrderInRecordsOfAtMost4093Bytes)
{
    OpenBoth();
    m_bFeed = false;
    for (int i = 0; i < 1000; i++)
    {
        CRectObj* pRect = new CRectObj(NewObjectId());
        pRect->SetBounds(RECT{i % 400, i % 300, i % 400 + 20, i % 300 + 10});
        m_pA->GetDoc().AddObj(i % 3, pRect);
    }
    EXPECT_TRUE(m_pA->SendAllObjects());
    EXPECT_GT(m_fromA.size(), 5u);
    m_bFeed = true;
    for (const RecordBytes& r : m_fromA)
    {
        EXPECT_LE(r.size(), 4093u);
        m_pB->ProcessViewData(r.data(), (int)r.size());
    }
    for (int p = 0; p < 3; p++)
        EXPECT_EQ(Objects(m_pA, p), Objects(m_pB, p)) << p;
    // A board without objects sends nothing.
    m_fromB.clear();
    CWBView* pEmpty = m_pB;
    pEmpty->GetDoc().Clear();
    EXPECT_FALSE(pEmpty->SendAllObjects());
    EXPECT_TRUE(m_fromB.empty());
}

TEST_F(ViewTest, TextAtHalfZoomEditsInHalfTheFontAndKeepsTheFullOne)
{
    OpenBoth(50);
    ASSERT_EQ(50, m_pA->GetZoomNum());
    SetTool(WBTOOL_TEXT);
    POINT ptClick = {120, 80};
    Click(ptClick);
    CWBTextEdit& edit = m_pA->GetTextEdit();
    ASSERT_TRUE(edit.GetSafeHwnd() != NULL);
    EXPECT_EQ(m_sA.lf.lfHeight / 2, edit.GetLogFont().lfHeight);
    CRect rcEdit;
    edit.GetWindowRect(&rcEdit);
    m_pA->ScreenToClient(&rcEdit);
    EXPECT_EQ(ptClick.x, rcEdit.left);
    EXPECT_EQ(ptClick.y, rcEdit.top);
    edit.SetWindowText("Hello");
    m_fromA.clear();
    Click(POINT{300, 300}); // the next click finishes the text and starts none
    EXPECT_TRUE(edit.GetSafeHwnd() == NULL);
    EXPECT_EQ(CWBView::MS_IDLE_DRAW, m_pA->GetMouseState());
    ASSERT_EQ(1u, m_fromA.size());
    ASSERT_EQ(1u, Objects(m_pB).size());
    CDrawObj* pText = m_pB->GetDoc().FindObj(0, Objects(m_pB)[0].second);
    LOGFONTA lf;
    pText->GetFont(lf);
    EXPECT_EQ(m_sA.lf.lfHeight, lf.lfHeight);
    EXPECT_EQ(CString("Hello"), pText->GetText());
    // The text starts at the click's page point.
    RECT rc = {};
    pText->GetBoundRect(rc);
    EXPECT_EQ(ptClick.x * 2 - m_pA->GetCenterOffset().x * 2 - 1, rc.left);
    EXPECT_EQ(ptClick.y * 2 - m_pA->GetCenterOffset().y * 2 - 1, rc.top);
    ExpectSamePixels();

    // An empty text is dropped without a record; ESC while typing leaves the text alone.
    m_fromA.clear();
    Click(POINT{100, 100});
    Key(m_pA, VK_ESCAPE);
    EXPECT_EQ(CWBView::MS_CREATING, m_pA->GetMouseState());
    Click(POINT{200, 200});
    EXPECT_TRUE(m_fromA.empty());
    EXPECT_EQ(1u, Objects(m_pA).size());
}

TEST_F(ViewTest, PointerMarkerIsARedDiscCentredOnTheConvertedPoint)
{
    OpenBoth(50);
    m_sA.bPointerSync = m_sB.bPointerSync = TRUE;
    m_pA->EnablePointerSync(TRUE);
    m_pB->EnablePointerSync(TRUE);
    // The mouse over A at a client point; A's timer tick sends it.
    POINT ptClient = {200, 150};
    Post(m_pA, WM_MOUSEMOVE, ptClient, 0);
    m_pA->SendMessage(WM_TIMER, CWBView::TIMER_POINTER, 0);
    ASSERT_EQ(1u, SentOfType(VD_POINTER).size());
    CPointerMarker& marker = m_pB->GetPointerMarker();
    ASSERT_TRUE(marker.IsWindowVisible());
    // Both views share zoom, size and offsets: the disc is centred on the same client point.
    EXPECT_EQ(ptClient.x, marker.GetCentre().x);
    EXPECT_EQ(ptClient.y, marker.GetCentre().y);
    CRect rc;
    marker.GetWindowRect(&rc);
    m_pB->ScreenToClient(&rc);
    EXPECT_EQ(CRect(ptClient.x - 6, ptClient.y - 6, ptClient.x + 6, ptClient.y + 6), rc);
    marker.UpdateWindow();
    DrainMessages();
    std::vector<COLORREF> px = CaptureClient(m_pB->GetSafeHwnd());
    CRect rcClient;
    m_pB->GetClientRect(&rcClient);
    auto At = [&](int x, int y) { return px[(size_t)y * rcClient.Width() + x]; };
    EXPECT_EQ(RGB(255, 0, 0), At(ptClient.x, ptClient.y));
    EXPECT_EQ(RGB(255, 0, 0), At(ptClient.x - 4, ptClient.y));
    EXPECT_NE(RGB(255, 0, 0), At(ptClient.x - 6, ptClient.y - 6)); // the corner is outside the disc
    EXPECT_NE(RGB(255, 0, 0), At(ptClient.x + 8, ptClient.y));

    // A still mouse sends nothing; a hidden view sends nothing.
    m_pA->SendMessage(WM_TIMER, CWBView::TIMER_POINTER, 0);
    EXPECT_EQ(1u, SentOfType(VD_POINTER).size());
    m_pA->ShowWindow(SW_HIDE);
    Post(m_pA, WM_MOUSEMOVE, POINT{50, 60}, 0);
    m_pA->SendMessage(WM_TIMER, CWBView::TIMER_POINTER, 0);
    EXPECT_EQ(1u, SentOfType(VD_POINTER).size());
    // Switching sync hides the marker.
    m_pB->EnablePointerSync(FALSE);
    EXPECT_FALSE(marker.IsWindowVisible());
}

TEST_F(ViewTest, AScrollBurstIsReportedOnceWhereItEnded)
{
    OpenBoth();
    for (int i = 0; i < 5; i++)
        Post(m_pA, WM_MOUSEWHEEL, POINT{100, 100}, MAKEWPARAM(0, (WORD)(short)-WHEEL_DELTA));
    EXPECT_TRUE(SentOfType(VD_MOVEPAGE).empty());
    int nPos = m_pA->GetScrollPosition().y;
    ASSERT_GT(nPos, 0);
    m_pA->SendMessage(WM_TIMER, CWBView::TIMER_SCROLL, 0);
    std::vector<RecordBytes> pages = SentOfType(VD_MOVEPAGE);
    ASSERT_EQ(1u, pages.size());
    VDMovePage mp;
    ASSERT_TRUE(ParseMovePage(pages[0].data(), pages[0].size(), mp));
    EXPECT_EQ(0u, mp.dwHorz & 0xFFFF); // the horizontal bar did not move
    EXPECT_EQ((DWORD)nPos, mp.dwVert & 0xFFFF);
    // B scrolled to the same place (same sizes).
    EXPECT_EQ(nPos, m_pB->GetScrollPosition().y);
    // The timer stopped itself: nothing more.
    DrainMessages();
    ::Sleep(1100);
    DrainMessages();
    EXPECT_EQ(1u, SentOfType(VD_MOVEPAGE).size());
    // Home scrolls to the top and tells the others.
    m_pA->ScrollHome();
    EXPECT_EQ(2u, SentOfType(VD_MOVEPAGE).size());
    EXPECT_EQ(0, m_pB->GetScrollPosition().y);
}

TEST_F(ViewTest, ReceivedScrollValuesAtTheEdges)
{
    OpenBoth();
    m_pB->ApplyScrollPosition(0, (1u << 16) | 1); // the sender at the end of its range
    int nEnd = m_pB->GetScrollPosition().y;
    EXPECT_GT(nEnd, 0);
    m_pB->ApplyScrollPosition(0, 1); // range 0 with a position: the end
    EXPECT_EQ(nEnd, m_pB->GetScrollPosition().y);
    m_pB->ApplyScrollPosition(0, 0);
    EXPECT_EQ(0, m_pB->GetScrollPosition().y);
}
} // namespace

namespace
{
TEST_F(ViewTest, SavesItsBoardOnlyAsAWhiteboardDocument)
{
    OpenBoth();
    SetTool(WBTOOL_RECT);
    Drag(POINT{50, 50}, POINT{150, 150});
    char szDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    CString strPath;
    strPath.Format("%swbview-save-%lu.vwb", szDir, ::GetCurrentProcessId());
    EXPECT_FALSE(m_pA->SaveDocument(strPath, 1));
    EXPECT_FALSE(FileExistsAt(strPath));
    ASSERT_TRUE(m_pA->SaveDocument(strPath, CWBView::SAVE_FORMAT_DOCUMENT));
    CWBDoc doc;
    ASSERT_TRUE(doc.Load(strPath));
    EXPECT_EQ(1, doc.GetObjectCount());
    ::DeleteFileA(strPath);
}
} // namespace
