// The whiteboard host panel on a real window over the recording library stand-in: the library's object made
// and destroyed with the window, the frame sized with the panel, the calls forwarded with their arguments,
// an absent library leaving every call without effect, and the keys the panel swallows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "DlgWhiteboard.h"
#include "EnglishTexts.h"
#include "FakeWhiteboard.h"

namespace
{
// Each test gets a visible 800 by 600 popup host window, made in SetUp and destroyed in TearDown;
// a test that opens the panel puts a ScopedFakeWhiteboard in scope first.
class WhiteboardPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The English texts are set before any panel exists, so Lang() in the checks gives the
        // same texts the panel hands on.
        UseEnglishTexts();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600),
                                    NULL, 0));
    }
    void TearDown() override
    {
        // The panel is released first, while the host window, its parent, still exists.
        m_pPanel.reset();
        m_host.DestroyWindow();
    }
    bool Open()
    {
        // Each call replaces any earlier panel. The result says only whether CreatePanel
        // succeeded, not whether the library object was made; the test without a library object
        // also opens successfully.
        m_pPanel.reset(new CDlgWhiteboard(&m_host));
        return m_pPanel->CreatePanel(&m_host) != FALSE;
    }
    // Every forwarding call once; the results of those that answer.
    std::vector<int> CallEverything()
    {
        // The calls go in the order of the expected record in the first test. The calls that
        // answer (IsConverterRunning, IsSending and the two getters) leave no entry in the record;
        // only their results are returned, with the getters as 1 or 0.
        CDlgWhiteboard& p = *m_pPanel;
        p.SetStatusSink(NULL);
        p.EnableOperate(TRUE);
        p.EnablePointerSync(TRUE);
        // The numbers are all different so each one can be found in its own login field: port
        // 4321, meeting 7, user 16, password 99, file server port 21.
        int nLogin = p.Login("10.0.0.5", 4321, 7, 16, 99, "10.0.0.6", 21);
        p.Logout();
        // VK_NEXT is 34, which is why the record shows "OnHookKey 34".
        p.OnHookKey(VK_NEXT);
        p.SetLanguageFile();
        p.ReloadSkin();
        p.SetMaxState(TRUE);
        int nConverter = p.IsConverterRunning();
        p.ShowConvertDlg();
        int nSending = p.IsSending();
        p.ShowSendDlg();
        p.HideConvertDlg();
        p.OpenDocument("C:\\d\\a.jpg", 0);
        return {nLogin, nConverter, nSending, p.GetFileTrsMgr() != NULL, p.GetFrameIf() != NULL};
    }

    CWnd m_host;
    std::unique_ptr<CDlgWhiteboard> m_pPanel;
};

TEST_F(WhiteboardPanelTest, TheLibraryObjectLivesWithTheWindowAndGetsEveryCall)
{
    ScopedFakeWhiteboard fake;
    // Both answers are set, so a forwarded call returns 1 in CallEverything. When no library
    // object exists, the same flags still give 0, as the third test checks.
    FakeWhiteboard().bConverterRunning = TRUE;
    FakeWhiteboard().bSending = TRUE;
    ASSERT_TRUE(Open());
    EXPECT_EQ(m_pPanel->GetSafeHwnd(), FakeWhiteboard().hParent) << "the frame is the panel's child";
    EXPECT_EQ(1, FakeWhiteboard().nLive);
    // Opening the panel makes exactly two calls: Init, then the language file.
    ASSERT_EQ(2u, WhiteboardCalls().size());
    EXPECT_EQ("Init", WhiteboardCalls()[0]);
    EXPECT_EQ("SetLanguageFile " + std::string((LPCSTR)g_strLangFile), WhiteboardCalls()[1]);

    WhiteboardCalls().clear();
    // Moving the panel reaches the library as one call with the same rectangle.
    m_pPanel->MoveWindow(0, 0, 640, 480);
    EXPECT_EQ((std::vector<std::string>{"MoveWindow 0 0 640 480"}), WhiteboardCalls());

    WhiteboardCalls().clear();
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1}), CallEverything());
    const std::string strLang = "SetLanguageFile " + std::string((LPCSTR)g_strLangFile);
    EXPECT_EQ((std::vector<std::string>{"SetStatusSink none", "EnableOperate 1", "EnablePointerSync 1", "Login",
                                        "Logout", "OnHookKey 34", strLang, "ReloadSkin", "SetMaxState 1",
                                        "ShowConvertDlg", "ShowSendDlg", "HideConvertDlg",
                                        "OpenDocument C:\\d\\a.jpg #0 1 0"}),
              WhiteboardCalls());

    // The login record as the library reads it.
    const FakeWhiteboardState& s = FakeWhiteboard();
    EXPECT_EQ(16u, s.login.dwUserId);
    EXPECT_EQ(7u, s.login.dwMeetingId);
    EXPECT_EQ(4321, s.login.wServerPort);
    EXPECT_EQ("10.0.0.5", s.strLoginServer);
    EXPECT_EQ(99u, s.login.dwPassword);
    EXPECT_EQ("10.0.0.6", s.strLoginFileServer);
    EXPECT_EQ(21, s.login.wFileServerPort);
    EXPECT_EQ(Lang("IDS_TOLVANE"), s.strLoginCaption);

    // Destroying the window releases the library object: Destroy is recorded last and the live
    // count drops to 0.
    m_pPanel->DestroyWindow();
    EXPECT_EQ(0, FakeWhiteboard().nLive);
    EXPECT_EQ("Destroy", WhiteboardCalls().back());
    WhiteboardCalls().clear();
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), CallEverything()) << "nothing after the window is gone";
    EXPECT_TRUE(WhiteboardCalls().empty());
}

TEST_F(WhiteboardPanelTest, OpenDocumentTurnsTheFlagAndPassesAZeroId)
{
    ScopedFakeWhiteboard fake;
    ASSERT_TRUE(Open());
    const struct
    {
        int nFlag;
        int nLibraryFlag;
    } kCases[] = {{0, 1}, {1, 0}, {2, 0}, {-1, 0}};
    for (const auto& c : kCases)
    {
        WhiteboardCalls().clear();
        // The id buffer is filled with 0xAB before each call, so all zeros afterwards show that
        // the panel wrote a zero id.
        memset(FakeWhiteboard().openedId, 0xAB, 16);
        m_pPanel->OpenDocument("D:\\x.pdf", c.nFlag);
        EXPECT_EQ((std::vector<std::string>{"OpenDocument D:\\x.pdf #0 " + std::to_string(c.nLibraryFlag) + " 0"}),
                  WhiteboardCalls())
            << c.nFlag;
        const BYTE zero[16] = {0};
        EXPECT_EQ(0, memcmp(zero, FakeWhiteboard().openedId, 16));
    }
}

TEST_F(WhiteboardPanelTest, WithoutTheLibraryObjectThePanelStaysEmpty)
{
    ScopedFakeWhiteboard fake;
    // With bCreates FALSE the library hands back no object. Init is still called, but nothing
    // after it, not even the language file.
    FakeWhiteboard().bCreates = FALSE;
    FakeWhiteboard().bConverterRunning = TRUE;
    ASSERT_TRUE(Open());
    EXPECT_EQ((std::vector<std::string>{"Init"}), WhiteboardCalls());
    WhiteboardCalls().clear();
    m_pPanel->MoveWindow(0, 0, 640, 480);
    // bConverterRunning is TRUE, yet the answer is 0, so the panel answers without asking the
    // library.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0}), CallEverything());
    EXPECT_TRUE(WhiteboardCalls().empty());
    m_pPanel->DestroyWindow();
    EXPECT_TRUE(WhiteboardCalls().empty()) << "nothing to destroy";
}

TEST_F(WhiteboardPanelTest, EscapeIsSwallowedAndReturnOnlyOutsideTheTextBox)
{
    const struct
    {
        UINT nKey;
        int nFocusId;
        BOOL bSwallowed;
    } kCases[] = {{VK_ESCAPE, 0, TRUE},        {VK_ESCAPE, CDlgWhiteboard::IDC_WB_TEXT_BOX, TRUE},
                  {VK_RETURN, 0, TRUE},        {VK_RETURN, 1000, TRUE},
                  {VK_RETURN, CDlgWhiteboard::IDC_WB_TEXT_BOX, FALSE},
                  {VK_NEXT, 0, FALSE},         {'A', 0, FALSE}};
    // Escape is swallowed wherever the focus is. Return is swallowed only when the focus is not
    // IDC_WB_TEXT_BOX (1000 is some other control's id). Other keys pass through.
    for (const auto& c : kCases)
        EXPECT_EQ(c.bSwallowed, CDlgWhiteboard::SwallowsKey(c.nKey, c.nFocusId)) << c.nKey << " " << c.nFocusId;

    // On the window, with the focus in one of its controls.
    ScopedFakeWhiteboard fake;
    ASSERT_TRUE(Open());
    m_pPanel->ShowWindow(SW_SHOW);
    CEdit box;
    // The edit box gets id 1000, not the text box id, so Return from it is swallowed, as in the
    // table.
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), m_pPanel.get(), 1000));
    box.SetFocus();
    for (UINT nKey : {VK_RETURN, VK_ESCAPE})
    {
        // The key message is handed straight to PreTranslateMessage, the way the MFC message loop
        // does before dispatching.
        MSG msg = {box.GetSafeHwnd(), WM_KEYDOWN, nKey, 0, 0, {0, 0}};
        EXPECT_TRUE(m_pPanel->PreTranslateMessage(&msg)) << nKey;
    }
    // Swallowed keys are not passed on, so the panel is still shown after both of them.
    EXPECT_TRUE(m_pPanel->IsWindowVisible()) << "neither key closes the panel";
    box.DestroyWindow();
}
} // namespace
