// The document list panel and its tree on real windows over the recording file store: the list payload
// read into the tree (shape, sort, overruns, order, duplicates), the store's answers and failures, the menu
// by what was hit, cut and paste, drag and drop, renaming, deleting and opening.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>
#include <memory>
#include <string>
#include <vector>
#include "DlgDocList.h"
#include "DocListEntry.h"
#include "EnglishTexts.h"
#include "FakeWhiteboard.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"
#include "SkinConfig.h"

namespace
{
// One list entry. nKind is 1 for a folder and 2 for a document, as Standard uses them. nParent 0
// is the root, "Shared documents".
struct Entry
{
    int nId;
    int nKind;
    int nParent;
    std::string strName;
    std::string strPath;
    WORD wPages;
};

// Appends the raw bytes of a value in the machine's own byte order.
void Put(std::string& s, const void* p, size_t n)
{
    s.append((const char*)p, n);
}

// One packed entry; nNameLength < 0 takes the name's own length.
std::string Pack(const Entry& e, int nNameLength = -1)
{
    // The layout is: 16-byte id, kind byte, page word, a word, 16-byte parent id, attribute byte,
    // two words, access dword, then a name-length byte and a path-length byte. That head is 48
    // bytes, and the name and path follow it.
    std::string s;
    BYTE id[16], parent[16];
    // Ids come from MakeId on a number. IdText later shows them back as "#2" and so on.
    MakeId(id, e.nId);
    MakeId(parent, e.nParent);
    Put(s, id, 16);
    s += (char)e.nKind;
    Put(s, &e.wPages, 2);
    WORD wAttribute3 = 9;
    Put(s, &wAttribute3, 2);
    Put(s, parent, 16);
    s += (char)1; // attribute byte
    WORD w1 = 800, w2 = 600;
    Put(s, &w1, 2);
    Put(s, &w2, 2);
    // Different for each id (0x1002 for id 2), so the open test can tell which entry's fields
    // reached the store.
    DWORD dwAccess = 0x1000u + (DWORD)e.nId;
    Put(s, &dwAccess, 4);
    // A forced length can claim more bytes than follow. For example, Pack(c, 40) says 40 name
    // bytes, but only "C" and "/s/c", five bytes, come after the head. The cast keeps only one
    // byte, so a length of 256 or more would wrap.
    s += (char)(nNameLength < 0 ? (int)e.strName.size() : nNameLength);
    s += (char)e.strPath.size();
    s += e.strName + e.strPath;
    return s;
}

// Entries are simply concatenated, with nothing between them, the way the tree reads them.
std::string PackAll(const std::vector<Entry>& entries)
{
    std::string s;
    for (const Entry& e : entries)
        s += Pack(e);
    return s;
}

class OwnerLog : public IDocListEvent
{
public:
    // Packs each failure as nError * 10 + nValue, so 10 is error 1 with value 0.
    void OnDocListError(int nError, int nValue) override { m_codes.push_back(nError * 10 + nValue); }
    std::vector<int> m_codes;
};

class DocTreeTest : public ::testing::Test
{
protected:
    // Each test starts with English texts, a reset store and a 205 by 380 panel inside a visible
    // popup host. The call log is cleared last, so calls made while wiring the panel to the
    // store's file manager don't appear in any expectation.
    void SetUp() override
    {
        UseEnglishTexts();
        ResetFakeWhiteboard();
        m_store = FakeWhiteboardExports()->pfnInit(NULL);
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 400),
                                    NULL, 0));
        m_pPanel.reset(new CDlgDocList(7, &m_host));
        ASSERT_TRUE(m_pPanel->CreatePanel(&m_host));
        m_pPanel->MoveWindow(0, 0, 205, 380);
        m_pPanel->ShowWindow(SW_SHOW);
        m_pPanel->SetOwnerCallback(&m_owner);
        m_pPanel->SetFileTrsMgr(m_store->GetFileTrsMgr());
        WhiteboardCalls().clear();
    }
    // The panel goes first, while its parent window and the store it was handed still exist.
    void TearDown() override
    {
        m_pPanel.reset();
        m_host.DestroyWindow();
        FakeWhiteboardExports()->pfnDestroy(m_store);
    }
    CDocTreeCtrl& Tree() { return m_pPanel->GetTree(); }
    // Feeds the payload to the tree as the store's list answer.
    void List(const std::string& strPayload) { Tree().OnListData(strPayload.data(), (int)strPayload.size()); }
    // The tree as text: "Shared documents(A(B) C)".
    std::string Outline(HTREEITEM hItem)
    {
        // An item's label, then its children in tree order, in parentheses and separated by
        // spaces. An item with no children is its bare label.
        std::string s = (LPCSTR)Tree().GetItemText(hItem);
        HTREEITEM hChild = Tree().GetChildItem(hItem);
        if (hChild == NULL)
            return s;
        s += "(";
        for (bool bFirst = true; hChild != NULL; hChild = Tree().GetNextSiblingItem(hChild), bFirst = false)
            s += (bFirst ? "" : " ") + Outline(hChild);
        return s + ")";
    }
    std::string Outline() { return Outline(Tree().GetRootDocItem()); }
    HTREEITEM Item(int nId)
    {
        BYTE id[16];
        MakeId(id, nId);
        // NULL when no item carries that id, which the tests use to check removal.
        return Tree().FindItemById(Tree().GetRootDocItem(), id);
    }
    // A point on the item's label, in the tree's client coordinates.
    CPoint On(HTREEITEM hItem)
    {
        CRect rc;
        // GetItemRect only succeeds for a visible item, so the item is scrolled into view first.
        // TRUE asks for the label's rectangle alone.
        Tree().EnsureVisible(hItem);
        EXPECT_TRUE(Tree().GetItemRect(hItem, &rc, TRUE));
        return rc.CenterPoint();
    }
    // The enabled commands of the menu, in menu order.
    std::vector<UINT> Enabled()
    {
        std::vector<UINT> ids;
        BCMenu& menu = Tree().GetMenu();
        for (int i = 0; i < menu.GetItemCount(); i++)
        {
            BCMenuItem item;
            // Separators and grayed items are left out, so the list holds only commands that can
            // run.
            if (menu.GetItem(i, item) && !item.bSeparator && !item.bGrayed)
                ids.push_back(item.nID);
        }
        return ids;
    }
    // A folder A (1) holding document B (2), document C (3) at the root and an empty folder E (4).
    void Standard()
    {
        List(PackAll({{1, 1, 0, "A", "", 0}, {2, 2, 1, "B", "/s/b", 3}, {3, 2, 0, "C", "/s/c", 1},
                      {4, 1, 0, "E", "", 0}}));
        // A is opened so that B has a rectangle On can hit.
        Tree().Expand(Item(1), TVE_EXPAND);
    }

    CWnd m_host;
    std::unique_ptr<CDlgDocList> m_pPanel;
    CWBDataCtr* m_store = nullptr;
    OwnerLog m_owner;
};

TEST_F(DocTreeTest, ListPayloadsBuildTheTreeParentsFirst)
{
    const Entry a{1, 1, 0, "A", "", 0}, b{2, 2, 1, "B", "/s/b", 3}, c{3, 2, 0, "C", "/s/c", 1};
    const struct
    {
        const char* pszName;
        std::string strPayload;
        const char* pszOutline;
    } kCases[] = {
        {"A, B in A, C", PackAll({a, b, c}), "Shared documents(A(B) C)"},
        {"documents sorted by bytes", PackAll({{5, 2, 0, "Zed", "", 1}, {6, 2, 0, "Alpha", "", 1},
                                               {7, 2, 0, "Mid", "", 1}, {8, 2, 0, "alpha", "", 1}}),
         "Shared documents(Alpha Mid Zed alpha)"},
        {"a name running past the end keeps the earlier entries", PackAll({a, b}) + Pack(c, 40),
         "Shared documents(A(B))"},
        {"a head cut short", PackAll({a}) + Pack(c).substr(0, 47), "Shared documents(A)"},
        {"a child before its parent is skipped", PackAll({b, a, c}), "Shared documents(A C)"},
        {"a duplicate id is added once", PackAll({a, {1, 1, 0, "A again", "", 0}, b}), "Shared documents(A(B))"},
        {"the root's id is never an item", PackAll({{0, 1, 0, "Root again", "", 0}, c}), "Shared documents(C)"},
        {"an empty name is skipped", PackAll({{9, 2, 0, "", "/s/x", 1}, c}), "Shared documents(C)"},
        {"a name ends at its NUL", PackAll({{9, 2, 0, std::string("Na\0me", 5), "", 1}}), "Shared documents(Na)"},
    };
    // All cases run on one tree, and each List replaces what the previous one built. Ids 1 to 9
    // are expanded so nested items appear in the outline.
    for (const auto& k : kCases)
    {
        List(k.strPayload);
        for (int nId = 1; nId <= 9; nId++)
            if (HTREEITEM h = Item(nId))
                Tree().Expand(h, TVE_EXPAND);
        EXPECT_EQ(k.pszOutline, Outline()) << k.pszName;
    }
    // None of these payloads, not even the broken ones, counts as a failure reported to the owner.
    EXPECT_TRUE(m_owner.m_codes.empty());
}

TEST_F(DocTreeTest, StoredDocumentsOpenWithEveryFieldOfTheirEntry)
{
    // B is id 2 with 3 pages, the words 800 and 600, attribute byte 1 and access 0x1002. Every one
    // of these must arrive at the store unchanged.
    Standard();
    HTREEITEM hB = Item(2);
    ASSERT_NE(nullptr, hB);
    Tree().OpenStoredItem(hB);
    const FakeWhiteboardState& s = FakeWhiteboard();
    EXPECT_EQ("#2", IdText(s.stored.id));
    EXPECT_EQ(0x1002u, s.stored.dwAccess);
    EXPECT_EQ(1, s.stored.bAttribute);
    EXPECT_EQ(800, s.stored.wAttribute1);
    EXPECT_EQ(600, s.stored.wAttribute2);
    EXPECT_EQ(3, s.stored.wPageCount);
    EXPECT_EQ("B", s.strStoredName);
    EXPECT_EQ("/s/b", s.strStoredPath);
    MSG msg;
    // The host is the panel's parent, and the request to show the whiteboard is found waiting in
    // its queue.
    EXPECT_TRUE(PeekMessage(&msg, m_host.GetSafeHwnd(), WM_SHOW_WHITEBOARD, WM_SHOW_WHITEBOARD, PM_REMOVE))
        << "the main window is asked to show the whiteboard";

    // Folders are not opened.
    WhiteboardCalls().clear();
    Tree().OpenStoredItem(Item(1));
    EXPECT_TRUE(WhiteboardCalls().empty());
}

TEST_F(DocTreeTest, RandomPayloadsNeverBreakTheTree)
{
    // A fixed seed makes the 300 rounds the same on every run.
    srand(52);
    for (int nRound = 0; nRound < 300; nRound++)
    {
        std::string s;
        // Mostly plausible entries, with random lengths and bytes mixed in.
        int nEntries = rand() % 6;
        for (int i = 0; i < nEntries; i++)
        {
            Entry e{rand() % 8, 1 + rand() % 2, rand() % 8, std::string(rand() % 5, 'a' + rand() % 26), "/p", 1};
            // About one entry in seven gets a random length byte of 0 to 255 in place of its own.
            s += Pack(e, rand() % 7 == 0 ? rand() % 256 : -1);
        }
        int nNoise = rand() % 60;
        for (int i = 0; i < nNoise; i++)
            s += (char)(rand() % 256);
        // Cuts the payload at a random point, often inside a head or a name.
        s = s.substr(0, (size_t)rand() % (s.size() + 1));
        if (s.empty())
            continue;
        List(s);
        // The count allows the root, one item per packed entry, and one more in case an entry is
        // read out of the leftover bytes and noise.
        EXPECT_LE(Tree().GetCount(), 1u + (unsigned)nEntries + 1u);
    }
}

TEST_F(DocTreeTest, FailedAnswersReachTheOwnerAndUnknownIdsAreIgnored)
{
    Standard();
    const std::string strBefore = Outline();
    BYTE unknown[16], root[16];
    MakeId(unknown, 77);
    MakeId(root, 0);
    // Each null id, and the null list, is one failed answer. They reach the owner in call order as
    // errors 1 to 5, each with value 0.
    Tree().OnItemAdded(NULL, 0, 2, NULL, 0, 0, 0, 0, "upload.doc", NULL);
    Tree().OnItemDeleted(NULL);
    Tree().OnItemRenamed(NULL, NULL);
    Tree().OnItemMoved(NULL, NULL, NULL);
    Tree().OnListData(NULL, 0);
    EXPECT_EQ((std::vector<int>{10, 20, 30, 40, 50}), m_owner.m_codes);
    EXPECT_EQ(strBefore, Outline()) << "the failed list leaves the tree as it was";

    m_owner.m_codes.clear();
    // Ids the tree does not hold are dropped: an entry whose parent is unknown, and a delete,
    // rename or move of an unknown id. None of these reports an error.
    Tree().OnItemAdded(unknown, 5, 2, unknown, 0, 1, 0, 0, "orphan", "/s/o");
    Tree().OnItemDeleted(unknown);
    Tree().OnItemRenamed(unknown, "X");
    Tree().OnItemMoved(unknown, root, root);
    EXPECT_TRUE(m_owner.m_codes.empty());
    EXPECT_EQ(strBefore, Outline());

    // A new folder and a finished upload are added under their parents.
    BYTE folder[16], doc[16], a[16];
    MakeId(folder, 20);
    MakeId(doc, 21);
    MakeId(a, 1);
    Tree().OnItemAdded(folder, 0, 1, root, 0, 0, 0, 0, "New", NULL);
    // A new document under A sorts by bytes, so AA comes before B. The new folder under the root
    // comes after E.
    Tree().OnItemAdded(doc, 9, 2, a, 0, 2, 800, 600, "AA", "/s/aa");
    Tree().Expand(Item(1), TVE_EXPAND);
    EXPECT_EQ("Shared documents(A(AA B) C E New)", Outline());
}

TEST_F(DocTreeTest, TheListOfAnEmptyStoreEmptiesTheTreeWithoutAnError)
{
    Standard();
    // A non-null empty payload means the store is empty, unlike the null list above, which is a
    // failure. So the tree is cleared down to the root and nothing is reported.
    List("");
    EXPECT_TRUE(m_owner.m_codes.empty()) << "an empty store is not a failed refresh";
    EXPECT_EQ("Shared documents", Outline()) << "the last document deleted elsewhere leaves the tree";
}

TEST_F(DocTreeTest, TheStoresAnswerToOwnRequestShowsTheItemInItsClosedFolder)
{
    // An empty store: the list brings no entry, so nothing has opened the root yet; the first upload's
    // answer must not land in a closed root the user cannot see into.
    BYTE root[16], doc[16], folder[16], inner[16];
    MakeId(root, 0);
    MakeId(doc, 30);
    MakeId(folder, 31);
    MakeId(inner, 32);
    const struct
    {
        const BYTE* pId;
        int nKind;
        const BYTE* pParent;
        const char* pszName;
    } answers[] = {{doc, 2, root, "green"}, {folder, 1, root, "Folder"}, {inner, 2, folder, "inside"}};
    for (const auto& a : answers)
    {
        SCOPED_TRACE(a.pszName);
        Tree().OnItemAdded(a.pId, 5, a.nKind, a.pParent, 0, 1, 320, 240, a.pszName, a.nKind == 2 ? "/s/x" : NULL);
        HTREEITEM hItem = Tree().FindItemById(Tree().GetRootDocItem(), a.pId);
        ASSERT_NE(nullptr, hItem);
        CRect rc;
        // Each answer opens its parent, even the folder that the previous answer created, so the
        // new item has a visible rectangle.
        EXPECT_TRUE(Tree().GetItemRect(hItem, &rc, TRUE)) << "the item is shown";
        EXPECT_NE(0u, Tree().GetItemState(Tree().GetParentItem(hItem), TVIS_EXPANDED) & TVIS_EXPANDED);
    }
    EXPECT_EQ("Shared documents(green Folder(inside))", Outline());
}

TEST_F(DocTreeTest, TheMenuFollowsWhatWasHit)
{
    Standard();
    const struct
    {
        const char* pszName;
        // 0 stands for the root, a positive value for the item with that id, and -1 for a spot
        // where no item lies.
        int nHit; // item id; -1: empty space
        bool bCut;
        std::vector<UINT> enabled;
    } kCases[] = {
        {"empty space", -1, false, {32810}},
        {"the root", 0, false, {32802, 32803, 32810}},
        {"the root after a cut", 0, true, {32802, 32803, 32818, 32810}},
        {"an empty folder", 4, false, {32802, 32803, 32804, 32806, 32810}},
        {"an empty folder after a cut", 4, true, {32802, 32803, 32818, 32804, 32806, 32810}},
        {"a folder with documents", 1, false, {32802, 32803, 32806, 32810}},
        {"a document", 3, false, {32808, 32811, 32804, 32806, 32810}},
        {"a document after a cut", 3, true, {32808, 32811, 32804, 32806, 32810}},
    };
    for (const auto& c : kCases)
    {
        // Looked up on every pass, because the list at the end of each pass rebuilds the tree.
        HTREEITEM hCut = Item(2);
        if (c.bCut)
        {
            // 32811 run on B makes B the cut item, as GetCutItem then shows. The cases marked for
            // a cut add 32818 on the root and on folders, but not on a document.
            ASSERT_TRUE(Tree().PrepareMenu(On(hCut)));
            Tree().RunCommand(32811);
            ASSERT_EQ(hCut, Tree().GetCutItem());
        }
        HTREEITEM hHit = c.nHit == 0 ? Tree().GetRootDocItem() : c.nHit > 0 ? Item(c.nHit) : NULL;
        // The point (100, 300) lies below the items, so nothing is hit and GetCurrentItem is NULL.
        CPoint pt = hHit != NULL ? On(hHit) : CPoint(100, 300);
        ASSERT_TRUE(Tree().PrepareMenu(pt)) << c.pszName;
        EXPECT_EQ(c.enabled, Enabled()) << c.pszName;
        EXPECT_EQ(hHit, Tree().GetCurrentItem()) << c.pszName;
        Tree().RunCommand(32810); // refresh: forgets the cut item with the items
        List(PackAll({{1, 1, 0, "A", "", 0}, {2, 2, 1, "B", "/s/b", 3}, {3, 2, 0, "C", "/s/c", 1},
                      {4, 1, 0, "E", "", 0}}));
        Tree().Expand(Item(1), TVE_EXPAND);
    }
    Tree().SetOperate(FALSE);
    // Without the right to operate, no menu is prepared for any item.
    EXPECT_FALSE(Tree().PrepareMenu(On(Item(3)))) << "no menu without the right to operate";
}

TEST_F(DocTreeTest, CutAndPasteOrDragSendOneMoveAndTheTreeWaitsForTheAnswer)
{
    Standard();
    ASSERT_TRUE(Tree().PrepareMenu(On(Item(3))));
    // C is cut, then 32818 runs on A. This sends one move naming the item, its old parent and its
    // new parent (#3 #0 #1), and it clears the cut item.
    Tree().RunCommand(32811);
    ASSERT_TRUE(Tree().PrepareMenu(On(Item(1))));
    Tree().RunCommand(32818);
    EXPECT_EQ((std::vector<std::string>{"MoveItem #3 #0 #1"}), WhiteboardCalls());
    EXPECT_EQ(nullptr, Tree().GetCutItem());
    EXPECT_EQ("Shared documents(A(B) C E)", Outline()) << "unchanged until the store answers";

    // Drag B (in A) onto its own folder: nothing; onto E: one move.
    WhiteboardCalls().clear();
    ASSERT_TRUE(Tree().StartDrag(Item(2)));
    // Dropping B on A, the folder it is already in, sends nothing.
    Tree().DropAt(On(Item(1)));
    EXPECT_TRUE(WhiteboardCalls().empty());
    EXPECT_FALSE(Tree().StartDrag(Item(1))) << "folders are not dragged";
    EXPECT_FALSE(Tree().StartDrag(Tree().GetRootDocItem()));
    ASSERT_TRUE(Tree().StartDrag(Item(2)));
    // While dragging, the folder under the point is highlighted. Dropping there clears both the
    // highlight and the drag item.
    Tree().DragTo(On(Item(4)));
    EXPECT_EQ(Item(4), Tree().GetDropHilightItem());
    Tree().DropAt(On(Item(4)));
    EXPECT_EQ((std::vector<std::string>{"MoveItem #2 #1 #4"}), WhiteboardCalls());
    EXPECT_EQ(nullptr, Tree().GetDropHilightItem());
    EXPECT_EQ(nullptr, Tree().GetDragItem());

    // The answers move the items.
    BYTE b[16], c[16], a[16], e[16], root[16];
    MakeId(a, 1);
    MakeId(b, 2);
    MakeId(c, 3);
    MakeId(e, 4);
    MakeId(root, 0);
    // The move answers, not the requests, are what re-parent the items in the tree.
    Tree().OnItemMoved(c, root, a);
    Tree().OnItemMoved(b, a, e);
    EXPECT_EQ("Shared documents(A(C) E(B))", Outline());

    // A folder is never moved under itself or below.
    BYTE inner[16];
    MakeId(inner, 30);
    // Inner is a child of A. Moving A under Inner or under A itself is ignored, and the tree keeps
    // its shape.
    Tree().OnItemAdded(inner, 0, 1, a, 0, 0, 0, 0, "Inner", NULL);
    Tree().OnItemMoved(a, root, inner);
    Tree().OnItemMoved(a, root, a);
    Tree().Expand(Item(1), TVE_EXPAND);
    EXPECT_EQ("Shared documents(A(C Inner) E(B))", Outline());

    // Without the right nothing is dragged.
    Tree().SetOperate(FALSE);
    EXPECT_FALSE(Tree().StartDrag(Item(3)));
}

TEST_F(DocTreeTest, RenameAndDeleteAreRequestsAnsweredByTheStore)
{
    Standard();
    // Rename C in place: the request goes out, the label waits for the answer.
    HTREEITEM hC = Item(3);
    Tree().SetFocus();
    CEdit* pEdit = Tree().EditLabel(hC);
    ASSERT_NE(nullptr, pEdit);
    pEdit->SetWindowText("Renamed");
    // FALSE ends the edit and keeps the typed text, which sends the rename. The label still shows
    // "C" until the store's answer arrives.
    Tree().SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
    EXPECT_EQ((std::vector<std::string>{"RenameItem #3 Renamed"}), WhiteboardCalls());
    EXPECT_EQ("C", std::string((LPCSTR)Tree().GetItemText(hC)));
    BYTE c[16];
    MakeId(c, 3);
    Tree().OnItemRenamed(c, "Renamed");
    EXPECT_EQ("Renamed", std::string((LPCSTR)Tree().GetItemText(hC)));

    // The root is never edited in place.
    WhiteboardCalls().clear();
    EXPECT_EQ(nullptr, Tree().EditLabel(Tree().GetRootDocItem()));
    EXPECT_TRUE(WhiteboardCalls().empty());

    // Delete: asked first, sent on Yes only; with nothing chosen, a notice.
    std::vector<std::string> prompts;
    INT_PTR nAnswer = IDCANCEL;
    // Each prompt is recorded as title, message and its style number. The lambda captures nAnswer
    // by reference, so changing nAnswer between the deletes changes what the hook returns.
    ScopedModalHook hook([&](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore)
            return FALSE;
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
        prompts.push_back(pPrompt != nullptr ? std::string((LPCSTR)pPrompt->m_strTitle) + ": " +
                                                   (LPCSTR)pPrompt->m_strMessage + " " +
                                                   std::to_string(pPrompt->m_nStyle)
                                             : "dialog");
        *pnResult = nAnswer;
        return TRUE;
    });
    ASSERT_TRUE(Tree().PrepareMenu(On(hC)));
    // Deleting C is refused because the answer is Cancel, so only E's delete, answered OK, sends
    // DeleteItem. The third delete, with nothing hit, only gives the notice.
    Tree().RunCommand(32804);
    nAnswer = IDOK;
    ASSERT_TRUE(Tree().PrepareMenu(On(Item(4))));
    Tree().RunCommand(32804);
    ASSERT_TRUE(Tree().PrepareMenu(CPoint(100, 300)));
    Tree().RunCommand(32804);
    EXPECT_EQ((std::vector<std::string>{"Notice: Delete the document \"Renamed\"? 2",
                                        "Notice: Delete the folder \"E\"? 2",
                                        "Notice: Choose the document or folder to delete first. 0"}),
              prompts);
    EXPECT_EQ((std::vector<std::string>{"DeleteItem #4"}), WhiteboardCalls());
    // A delete request removes nothing by itself. The item goes only when OnItemDeleted answers.
    EXPECT_NE(nullptr, Item(4)) << "still there until the store answers";
    BYTE e[16];
    MakeId(e, 4);
    Tree().OnItemDeleted(e);
    EXPECT_EQ(nullptr, Item(4));
}

TEST_F(DocTreeTest, ReturnOpensWithoutTheRightAndDoubleClickNeedsIt)
{
    Standard();
    Tree().SetOperate(FALSE);
    HTREEITEM hC = Item(3);
    Tree().SelectItem(hC);
    // The message fields are: window, message, key, lParam, time and point. It is routed from the
    // host through the panel's PreTranslateMessage.
    MSG msg = {Tree().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(m_host.GetSafeHwnd(), &msg)) << "the panel swallows Return";
    EXPECT_EQ((std::vector<std::string>{"OpenStoredDoc #3 C"}), WhiteboardCalls());

    WhiteboardCalls().clear();
    CPoint pt = On(hC);
    // A double click on C opens nothing while the right to operate is off. After SetOperate(TRUE),
    // the same click opens C.
    Tree().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(WhiteboardCalls().empty());
    Tree().SetOperate(TRUE);
    Tree().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ((std::vector<std::string>{"OpenStoredDoc #3 C"}), WhiteboardCalls());
}

TEST_F(DocTreeTest, PanelOperationsReachTheStore)
{
    // The three EnableOperate calls together send a single RefreshList. The empty path passed to
    // OpenOrShareFile sends nothing, and the BOOL argument shows up as the middle flag of each
    // OpenOrShareFile call.
    m_pPanel->EnableOperate(TRUE, FALSE);
    m_pPanel->EnableOperate(FALSE, TRUE);
    m_pPanel->EnableOperate(TRUE, TRUE);
    m_pPanel->ShareFile("C:\\d\\a.doc");
    m_pPanel->OpenOrShareFile("", TRUE);
    m_pPanel->OpenOrShareFile("C:\\d\\b.jpg", TRUE);
    m_pPanel->OpenOrShareFile("C:\\d\\c.jpg", FALSE);
    m_pPanel->BrowseAndShare();
    CString strTitle;
    m_pPanel->GetDocTitle(strTitle);
    EXPECT_EQ((std::vector<std::string>{"RefreshList", "ShareFile C:\\d\\a.doc", "OpenOrShareFile #0 C:\\d\\b.jpg 0 1 0",
                                        "OpenOrShareFile #0 C:\\d\\c.jpg 0 0 0", "BrowseAndShare", "GetDocTitle"}),
              WhiteboardCalls());
    EXPECT_EQ("title", std::string((LPCSTR)strTitle));

    Standard();
    WhiteboardCalls().clear();
    // Refreshing empties everything below the root at once. The store's list answer fills it again
    // later.
    m_pPanel->RefreshList();
    EXPECT_EQ("Shared documents", Outline()) << "emptied below the root";
    EXPECT_EQ((std::vector<std::string>{"RefreshList"}), WhiteboardCalls());
}
} // namespace
