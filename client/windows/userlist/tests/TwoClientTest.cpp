// Two clients in one room of the stand-in conference server, each with its user list fed from its session
// as the main frame feeds it: the chair grants speech and the presenter role from its list, and both lists
// show the result.
// The server header brings Winsock, which has to come before windows.h.
#include "TestConfServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DlgUserList.h"
#include "HostWnd.h"
#include "LangText.h"
#include "MessagePump.h"
#include "QuietSession.h"
#include "SkinConfig.h"
#include "TestFiles.h"
#include "UserListHost.h"

namespace
{
const char* kServerIni = "[Conference]\n"
                         "Port=0\n"
                         "[Users]\n"
                         "admin=adminpw,chair,group=1\n"
                         "alice=alicepw,group=2\n"
                         "[Room1]\nID=1\nName=Main room\nMaxUsers=8\nMode=chair\nGuests=0\nMaxSpeakers=2\n";

// One client: a session whose conference and user events reach a user-list panel (the others are ignored).
class CListClient : public CQuietSession, public IUserListHost
{
public:
    CListClient(LPCSTR pszClientIni, CWnd* pHost) : CQuietSession(pszClientIni), m_panel(pHost)
    {
        m_panel.Create(CDlgUserList::IDD, pHost);
        m_panel.SetHost(this);
    }
    ~CListClient() override { m_panel.DestroyWindow(); }

    // After the login: the own user, the groups and the users, as the main frame fills the list.
    void FillList()
    {
        GetConference()->SetEventSink(this);
        GetUserList()->SetUserSink(this);
        m_panel.SetOwnUser(GetOwnUserId(), this);
        int nOrgs = 0;
        OrgNode* pOrgs = GetConference()->GetOrgList(&nOrgs);
        ConfUserInfo* pUsers = NULL;
        int nUsers = CopyUserList(&pUsers);
        m_panel.FillAtLogin(pOrgs, pOrgs ? nOrgs : 0, pUsers, nUsers);
        delete[] pUsers;
    }
    void PollOnce()
    {
        if (GetConference())
            GetConference()->Poll();
    }
    CDlgUserList& Panel() { return m_panel; }

    // IConfEvent
    void OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int) override
    {
        if (nResult == 0)
            m_panel.SetUserBroadcast(wMediaID, bOn);
    }
    void OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t, int) override
    {
        m_panel.SetUserSpeakState(wUserID, bNew);
    }
    // IUserEvent
    void OnUserLogin(ConfUserInfo* pUser) override
    {
        ConfUserInfo keyed = UserRecordForTree(*pUser);
        m_panel.AddUser(&keyed);
    }
    void OnUserLogout(uint16_t wUserID, int) override { m_panel.RemoveUser(wUserID); }
    void OnUserUpdate(ConfUserInfo* pUser) override
    {
        ConfUserInfo keyed = UserRecordForTree(*pUser);
        m_panel.UpdateUserInfo(&keyed);
    }
    void OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t) override { m_panel.SetUserLeadState(wUserID, bNew); }
    void OnUserType(uint16_t wUserID, uint8_t bType) override { m_panel.SetUserType(wUserID, bType); }

    // IUserListHost
    BOOL IsOperator() override { return GetOwnUserType() == 0; }
    int GetScreenBroadcastState() override { return 0; }
    void SendScreenControlGrant(uint16_t, int) override {}
    void SendRemoteControlRequest(uint16_t, int) override {}
    BOOL IsRemoteControlActive() override { return FALSE; }
    void ShowDeviceForUser(uint16_t, int) override {}
    void TransferUserToRoom(uint16_t, int) override {}
    const ConfOptions* GetConfOptions() override { return CConfSession::GetConfOptions(); }
    const PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t wUserID) override
    {
        return CConfSession::GetUserPrivateSpeak(wUserID);
    }
    const PrivateSpeakBlock* GetOwnPrivateSpeak() override { return CConfSession::GetOwnPrivateSpeak(); }
    CWnd* GetPromptParent() override { return NULL; }

protected:
    int GetSpeakerCount() override { return m_panel.GetSpeakerCount(); }

private:
    CDlgUserList m_panel;
};
} // namespace

class TwoClients : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitAppPaths();
        LoadSkin();
        m_strSavedLang = g_strLangFile;
        g_strLangFile = GetAppDir() + "Language\\English.ini";
        m_strSavedConfig = g_strConfigIni;
        g_strConfigIni = m_dir.File("Com.ini").c_str();
        WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\n");
        WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n");
        std::string strError;
        ASSERT_TRUE(m_server.StartOnFreePort(kServerIni, &strError)) << strError;
        ASSERT_TRUE(m_host.CreateHost(440, 460));
    }
    void TearDown() override
    {
        m_clients.clear();
        m_server.Stop();
        m_host.DestroyWindow();
        g_strLangFile = m_strSavedLang;
        g_strConfigIni = m_strSavedConfig;
    }
    CListClient& Join(const char* pszUser, const char* pszPassword)
    {
        m_clients.emplace_back(new CListClient(m_dir.File("Quenlori.ini").c_str(), &m_host));
        CListClient& c = *m_clients.back();
        CString strError;
        EXPECT_EQ(0, c.ConnectBestServer("127.0.0.1", strError, m_server.GetPort())) << (LPCSTR)strError;
        EXPECT_EQ(0, c.Login(1, pszUser, pszPassword, nullptr, 0)) << pszUser;
        c.FillList();
        return c;
    }
    // Polls both clients (and pumps this thread's windows) until the condition holds.
    bool PollUntil(const std::function<bool()>& done)
    {
        DWORD dwStart = GetTickCount();
        while (!done())
        {
            if (GetTickCount() - dwStart > 10000)
                return false;
            for (auto& c : m_clients)
                c->PollOnce();
            PumpFor(5);
        }
        return true;
    }
    static const UserNode* Node(CListClient& c, uint16_t wUserID) { return c.Panel().FindUserNode(wUserID); }
    static bool InRequestGroup(CListClient& c, uint16_t wUserID)
    {
        CMyTreeCtr& tree = c.Panel().GetTree();
        HTREEITEM hRequest = tree.FindGroupItem(REQUEST_GROUP_KEY);
        for (HTREEITEM h = hRequest ? tree.GetChildItem(hRequest) : NULL; h; h = tree.GetNextSiblingItem(h))
            if (tree.GetItemUser(h) && tree.GetItemUser(h)->wUserID == wUserID)
                return true;
        return false;
    }

    TempDir m_dir{"userlist2"};
    CTestConfServer m_server;
    CHostWnd m_host;
    std::vector<std::unique_ptr<CListClient>> m_clients;
    CString m_strSavedLang, m_strSavedConfig;
};

TEST_F(TwoClients, ChairGrantsSpeechAndPresenterRoleAndBothListsShowIt)
{
    CListClient& chair = Join("admin", "adminpw");
    CListClient& alice = Join("alice", "alicepw");
    const uint16_t wAlice = alice.GetOwnUserId();
    ASSERT_NE(0, wAlice);
    ASSERT_TRUE(PollUntil([&] { return Node(chair, wAlice) != NULL; })) << "the chair's list shows alice";
    ASSERT_NE(nullptr, Node(alice, chair.GetOwnUserId()));
    // Alice reports her devices: a camera and a microphone (speech is granted only to users with audio).
    alice.UpdateDevice(1, 1, 1, 0, 1, 0);
    ASSERT_TRUE(PollUntil([&] { return Node(chair, wAlice)->bAudio != 0; }));
    EXPECT_TRUE(InRequestGroup(alice, chair.GetOwnUserId())) << "a chair is shown under the request group";
    EXPECT_FALSE(InRequestGroup(chair, wAlice));

    // The chair selects alice in its list and grants speech.
    chair.Panel().GetTree().SetSelectedUser(wAlice);
    chair.Panel().GetTree().RunCommand(ID_CHAIR_AWARD_SPEEK);
    ASSERT_TRUE(PollUntil([&] {
        return Node(chair, wAlice)->bSpeakState == 2 && Node(alice, wAlice) && Node(alice, wAlice)->bSpeakState == 2;
    }));
    EXPECT_TRUE(InRequestGroup(chair, wAlice));
    EXPECT_TRUE(InRequestGroup(alice, wAlice));
    EXPECT_EQ(1, chair.Panel().GetSpeakerCount());
    EXPECT_EQ(1, alice.Panel().GetSpeakerCount());

    // Then the presenter role.
    chair.Panel().GetTree().RunCommand(ID_CHAIR_AWARD_LEADING);
    ASSERT_TRUE(PollUntil([&] {
        return Node(chair, wAlice)->bLeadState == 2 && Node(alice, wAlice)->bLeadState == 2;
    }));
    // Alice, now presenter, gets the chair actions in her own list's menu.
    alice.Panel().GetTree().SetSelectedUser(chair.GetOwnUserId());
    EXPECT_EQ(MENU_SINGLE_CHAIR, alice.Panel().GetTree().ContextMenuForSelected().nKind);

    // Withdrawing speech keeps her under the request group as presenter; withdrawing the role removes her.
    chair.Panel().GetTree().RunCommand(ID_CHAIR_AWARD_SPEEK);
    ASSERT_TRUE(PollUntil([&] { return Node(alice, wAlice)->bSpeakState == 0 && Node(chair, wAlice)->bSpeakState == 0; }));
    EXPECT_TRUE(InRequestGroup(alice, wAlice));
    chair.Panel().GetTree().RunCommand(ID_CHAIR_AWARD_LEADING);
    ASSERT_TRUE(PollUntil([&] { return Node(alice, wAlice)->bLeadState == 0 && Node(chair, wAlice)->bLeadState == 0; }));
    EXPECT_FALSE(InRequestGroup(chair, wAlice));
    EXPECT_FALSE(InRequestGroup(alice, wAlice));
}
