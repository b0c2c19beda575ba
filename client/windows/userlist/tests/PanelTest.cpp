// The user-list panel from its dialog template: the tree inside it, the keys it swallows, its layout and
// background, and the operations it forwards.
#include <gtest/gtest.h>

#include "DlgUserList.h"
#include "HostWnd.h"
#include "LangText.h"
#include "MessagePump.h"
#include "Pixels.h"
#include "SkinConfig.h"
#include "UIFont.h"
#include "UserListFakes.h"

namespace
{
class TestPanel : public CDlgUserList
{
public:
    explicit TestPanel(CWnd* pParent) : CDlgUserList(pParent) {}
    using CDlgUserList::PreTranslateMessage;
};

CWnd* TopOfTree(CDlgUserList& panel)
{
    // The skin scroll frame takes the tree's place in the panel.
    HWND h = panel.GetTree().GetSafeHwnd();
    while (h != NULL && ::GetParent(h) != panel.GetSafeHwnd())
        h = ::GetParent(h);
    return CWnd::FromHandle(h);
}
} // namespace

class PanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateUIFont();
        InitAppPaths();
        LoadSkin();
        m_strSavedLang = g_strLangFile;
        g_strLangFile = GetAppDir() + "Language\\English.ini";
        ASSERT_TRUE(m_host.CreateHost(400, 460));
        ASSERT_TRUE(m_panel.Create(CDlgUserList::IDD, &m_host));
        m_panel.MoveWindow(0, 0, 206, 400);
        m_panel.ShowWindow(SW_SHOW);
        PumpFor(50);
    }
    void TearDown() override
    {
        m_panel.DestroyWindow();
        m_host.DestroyWindow();
        g_strLangFile = m_strSavedLang;
    }
    CHostWnd m_host;
    TestPanel m_panel{&m_host};
    CString m_strSavedLang;
};

TEST_F(PanelTest, TemplateHoldsTheSubclassedTree)
{
    CMyTreeCtr& tree = m_panel.GetTree();
    ASSERT_NE((HWND)NULL, tree.GetSafeHwnd());
    EXPECT_EQ(CDlgUserList::IDC_TREE, ::GetDlgCtrlID(tree.GetSafeHwnd()));
    EXPECT_EQ(RGB(255, 255, 255), tree.GetBkColor());
    EXPECT_EQ(28, tree.GetItemHeight());
    EXPECT_TRUE(m_panel.HasScrollFrame());
    CRect rcFrame;
    TopOfTree(m_panel)->GetWindowRect(&rcFrame);
    m_panel.ScreenToClient(&rcFrame);
    // Attached at (6, 3) by the first layout; every later layout places the frame at (5, 3).
    EXPECT_EQ(5, rcFrame.left);
    EXPECT_EQ(3, rcFrame.top);
}

TEST_F(PanelTest, EnterAndEscapeAreSwallowed)
{
    for (WPARAM nKey : {(WPARAM)VK_RETURN, (WPARAM)VK_ESCAPE})
    {
        MSG msg = {m_panel.GetTree().GetSafeHwnd(), WM_KEYDOWN, nKey, 0, 0, {0, 0}};
        EXPECT_TRUE(m_panel.PreTranslateMessage(&msg));
    }
    // Through the dialog's own key handling Enter would end the panel; sent straight to it, nothing happens.
    m_panel.SendMessage(WM_COMMAND, IDOK, 0);
    m_panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(m_panel.IsWindowVisible());
}

TEST_F(PanelTest, SameSizeCausesNoLayoutNorRepaint)
{
    CRect rcClient;
    m_panel.GetClientRect(&rcClient);
    PumpFor(50);
    m_panel.ValidateRect(NULL);
    m_panel.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.Width(), rcClient.Height()));
    EXPECT_FALSE(::GetUpdateRect(m_panel.GetSafeHwnd(), NULL, FALSE));

    CRect rcBefore;
    TopOfTree(m_panel)->GetWindowRect(&rcBefore);
    m_panel.MoveWindow(0, 0, 206, 440);
    EXPECT_TRUE(::GetUpdateRect(m_panel.GetSafeHwnd(), NULL, FALSE));
    CRect rcAfter;
    TopOfTree(m_panel)->GetWindowRect(&rcAfter);
    EXPECT_EQ(rcBefore.Height() + 40, rcAfter.Height());
}

// Full screen folds the left column to nothing and gives it back: the tree's frame comes back at its size
// (it followed the fold to a width of 0 and came back wider by its margins).
TEST_F(PanelTest, AFoldedPanelGetsItsTreeBackAtItsSize)
{
    CRect rcBefore;
    TopOfTree(m_panel)->GetWindowRect(&rcBefore);
    for (CSize size : {CSize(0, 0), CSize(0, 400), CSize(206, 0)})
    {
        m_panel.MoveWindow(0, 0, size.cx, size.cy);
        m_panel.MoveWindow(0, 0, 206, 400);
        CRect rcAfter;
        TopOfTree(m_panel)->GetWindowRect(&rcAfter);
        EXPECT_EQ(rcBefore.Size(), rcAfter.Size()) << size.cx << " x " << size.cy;
    }
}

TEST_F(PanelTest, BackgroundShowsTheSkinLines)
{
    m_panel.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(100);
    CRect rc;
    m_panel.GetClientRect(&rc);
    EXPECT_EQ(g_crLineCol, ScreenPixel(m_panel.GetSafeHwnd(), 3, rc.Height() / 2));
    EXPECT_EQ(g_crLineCol, ScreenPixel(m_panel.GetSafeHwnd(), rc.Width() - 1, rc.Height() / 2));
    EXPECT_EQ(g_crAudioCol, ScreenPixel(m_panel.GetSafeHwnd(), 1, rc.Height() / 2));
    m_panel.ReloadSkin();
    EXPECT_TRUE(m_panel.HasScrollFrame());
}

TEST_F(PanelTest, OperationsReachTheTree)
{
    RecordingCommands commands;
    m_panel.SetOwnUser(8, &commands);
    m_panel.SetOwnUser(16, NULL);
    EXPECT_EQ(8, m_panel.GetOwnUserID()) << "set once";
    m_panel.AddRequestGroup();
    OrgNode org = OrgRecordForTree(MakeOrg(1, -1, "Room"));
    m_panel.AddGroup(&org);
    m_panel.AddGroup(NULL);
    m_panel.AddUser(NULL);
    ConfUserInfo own = UserRecordForTree(MakeUser(8, "Own", 0, 1));
    m_panel.AddUser(&own);
    ConfUserInfo other = UserRecordForTree(MakeUser(16, "Other", 1, 1));
    m_panel.AddUser(&other);
    EXPECT_EQ(1, m_panel.GetChairCount());
    m_panel.SetUserSpeakState(16, 2);
    EXPECT_EQ(1, m_panel.GetSpeakerCount());

    UserNode node = {};
    EXPECT_EQ(0, m_panel.GetSelectedUser(&node));
    m_panel.GetTree().SetSelectedUser(16);
    EXPECT_EQ(16, m_panel.GetSelectedUser(&node));
    EXPECT_STREQ("Other", node.szName);
    EXPECT_EQ(2, node.bSpeakState);

    m_panel.ClearOwnUser(&commands);
    EXPECT_EQ(0, m_panel.GetOwnUserID());
    m_panel.RemoveAllUsers();
    EXPECT_EQ(0, m_panel.GetSpeakerCount());
    EXPECT_EQ(NULL, m_panel.FindGroup(REQUEST_GROUP_KEY));
    m_panel.SetOwnUser(16, &commands);
    EXPECT_EQ(16, m_panel.GetOwnUserID());
}

TEST_F(PanelTest, RealClicksReachTheTreeThroughThePanel)
{
    // The tree's notifications reach it as reflected messages wherever the skin frame put it.
    RecordingCommands commands;
    FakeHost host;
    host.bOperator = TRUE;
    host.options.bMaxRecv = 4;
    m_panel.SetHost(&host);
    m_panel.SetOwnUser(8, &commands);
    ConfUserInfo own = UserRecordForTree(MakeUser(8, "Own", 0, 1));
    ConfUserInfo other = UserRecordForTree(MakeUser(16, "Other", 1, 1));
    other.bVideoMask = 1;
    other.bVideoCount = 1;
    m_panel.AddUser(&own);
    m_panel.AddUser(&other);
    CMyTreeCtr& tree = m_panel.GetTree();
    HTREEITEM hOther = tree.FindUserItem(16);
    ASSERT_NE((HTREEITEM)NULL, hOther);
    CRect rc;
    ASSERT_TRUE(tree.GetItemRect(hOther, &rc, TRUE));
    CPoint pt = rc.CenterPoint();
    tree.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
    CPoint ptClient = rc.CenterPoint();
    // The button-up waits in the queue: the control's press handling reads it to tell a click from a drag.
    tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
    PumpUntil([&] { return !commands.calls.empty(); }, 3000);
    EXPECT_EQ(std::vector<std::string>{"RecvVideo(16,1)"}, commands.calls);
    EXPECT_EQ(16, tree.GetSelectedUser());
}
