// The chat-group dialogs on real windows over a host that moves users between groups as the server would:
// creating with too few, enough and too many users, adding up to the limit, removing or ending, the labels.
#include <gtest/gtest.h>

#include <string.h>
#include <string>
#include <vector>
#include "ChatGroupLists.h"
#include "DlgCreateChatGroup.h"
#include "DlgManageChatGroup.h"
#include "EnglishTexts.h"
#include "PromptDlg.h"
#include "ScopedModalHook.h"

namespace
{
// Users 8, 16, ... named u1, u2, ...; the own user is the third one listed.
class FakeGroupHost : public IChatGroupHost
{
public:
    // Users get ids 8, 16, 24, … and names u1, u2, u3, …, so with 11 users the ids run 8 to 88 and
    // id 24 (u3) is the one OwnUserId reports. Each ConfUserInfo starts zeroed, so no user is in a
    // group until SetGroup writes one.
    explicit FakeGroupHost(int nUsers)
    {
        for (int i = 0; i < nUsers; i++)
        {
            ConfUserInfo user = {};
            user.wUserID = (uint16_t)(8 * (i + 1));
            snprintf(user.szUserName, sizeof(user.szUserName), "u%d", i + 1);
            m_users.push_back(user);
        }
    }
    // Hands the caller a new array holding a copy of every user and returns the count. The host
    // keeps no pointer to it, so a dialog reading it later sees the groups as they were at that
    // call.
    int CopyUsers(ConfUserInfo** ppUsers) override
    {
        *ppUsers = new ConfUserInfo[m_users.size()];
        std::copy(m_users.begin(), m_users.end(), *ppUsers);
        return (int)m_users.size();
    }
    uint16_t OwnUserId() override { return 24; }
    // Puts the own id in the high 16 bits and 0x8000 plus a running counter in the low ones. The
    // first call gives (24 << 16) | 0x8001 = 0x00188001, the group id the other tests set by hand.
    // m_nIds counts the calls.
    int32_t NewGroupId() override { return (24 << 16) | (0x8000 + ++m_nIds); }
    // Moves the invited user into the group at once, as the server would on acceptance. A dialog
    // that reloads its lists afterwards therefore shows the new member.
    int InvitePrivateSpeak(uint16_t wUserID, int32_t nGroupID) override
    {
        m_calls.push_back("invite " + std::to_string(wUserID));
        SetGroup(wUserID, nGroupID);
        return CHAT_INVITE_SENT;
    }
    // Only records the call: the users keep their group bytes, so a test that wants the group gone
    // clears them with SetGroup(…, 0).
    BOOL EndPrivateSpeakGroup(int32_t nGroupID) override
    {
        m_calls.push_back("end " + std::to_string(nGroupID));
        return TRUE;
    }
    // Only recorded, like ending a group; the user's group bytes are left as they were.
    BOOL SendGroupExit(uint16_t wUserID) override
    {
        m_calls.push_back("exit " + std::to_string(wUserID));
        return TRUE;
    }
    // The group id goes into the first four bytes of abyUserData, and 0 reads as no group. An id
    // that matches no user changes nothing.
    void SetGroup(uint16_t wUserID, int32_t nGroupID)
    {
        for (ConfUserInfo& u : m_users)
            if (u.wUserID == wUserID)
                memcpy(u.abyUserData, &nGroupID, sizeof(nGroupID));
    }

    std::vector<ConfUserInfo> m_users;
    std::vector<std::string> m_calls;
    int m_nIds = 0;
};

// Prompts are answered (OK unless told) and their texts kept.
class ChatGroupDialogsTest : public ::testing::Test
{
protected:
    // English texts make Lang(key) return the same strings the dialogs put into their prompts, so
    // the two can be compared.
    void SetUp() override { UseEnglishTexts(); }
    std::vector<std::string> m_prompts;
    INT_PTR m_nAnswer = IDOK;
    // Every modal dialog is answered before it appears, so no test blocks. A CPromptDlg adds its
    // message to m_prompts, any other dialog adds "dialog", and the dialog's result is m_nAnswer.
    ScopedModalHook m_hook{[this](const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult) {
        if (pRequest->nStage != afxModalBefore)
            return FALSE;
        CPromptDlg* pPrompt = dynamic_cast<CPromptDlg*>(pRequest->pWnd);
        m_prompts.push_back(pPrompt != nullptr ? (LPCSTR)pPrompt->m_strMessage : "dialog");
        *pnResult = m_nAnswer;
        return TRUE;
    }};
};

// Column 0 of every row, top to bottom.
std::vector<std::string> Names(const CListCtrl& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetItemCount(); i++)
        names.push_back((LPCSTR)list.GetItemText(i, 0));
    return names;
}

// Checks rows 0 to n-1, the top of the list.
void CheckFirst(CListCtrl& list, int n)
{
    for (int i = 0; i < n; i++)
        list.SetCheck(i, TRUE);
}
} // namespace

TEST_F(ChatGroupDialogsTest, CreatingTakesTwoToEightFreeUsersWithTheOwnUserFirst)
{
    const struct
    {
        int nChecked;
        const char* pszRefusal; // null: the group is made
    } cases[] = {{1, "IDS_GROUP_LEAST_USER"}, {2, nullptr}, {8, nullptr}, {9, "IDS_GROUP_MAXIMUM_USER"}};
    for (const auto& c : cases)
    {
        // u1 is put into group 77, so 10 of the 11 users are free. Nine checked users is one over
        // the limit of eight.
        FakeGroupHost host(11);
        host.SetGroup(8, 77); // u1 is in a group already
        m_prompts.clear();
        CDlgCreateChatGroup dlg(host, nullptr);
        ASSERT_TRUE(dlg.Create(CDlgCreateChatGroup::IDD, nullptr));
        const std::vector<std::string> names = Names(dlg.m_list);
        ASSERT_EQ(10u, names.size()) << "the grouped user is not offered";
        EXPECT_EQ("u3", names[0]) << "the own user on top";
        EXPECT_EQ("u2", names[1]);
        EXPECT_EQ("u11", names[9]);
        // The own user u3 heads the list, then the others in host order (u2, u4, …). Checking from
        // the top therefore invites 24 first, then 16.
        CheckFirst(dlg.m_list, c.nChecked);
        dlg.OnCreate();
        if (c.pszRefusal != nullptr)
        {
            ASSERT_EQ(1u, m_prompts.size()) << c.nChecked;
            EXPECT_EQ(Lang(c.pszRefusal), m_prompts[0]);
            EXPECT_TRUE(host.m_calls.empty());
            EXPECT_TRUE(dlg.IsWindowVisible() || dlg.GetSafeHwnd() != NULL) << "stays open";
        }
        else
        {
            EXPECT_TRUE(m_prompts.empty());
            ASSERT_EQ((size_t)c.nChecked, host.m_calls.size());
            EXPECT_EQ("invite 24", host.m_calls[0]) << "in list order";
            EXPECT_EQ("invite 16", host.m_calls[1]);
            // However many users are invited, the dialog asks the host for a group id only once.
            EXPECT_EQ(1, host.m_nIds) << "one id for the group";
        }
        if (dlg.GetSafeHwnd() != NULL)
            dlg.DestroyWindow();
    }
}

TEST_F(ChatGroupDialogsTest, AddingStopsAtEightMembers)
{
    // Group nGroup holds u1, u2, u4, u5, u6 and u7 (six members). u8 is in the second group,
    // 0x00188002. That leaves u3 (24), u9 (72), u10 (80) and u11 (88) free.
    FakeGroupHost host(11);
    const int32_t nGroup = 0x00188001;
    for (uint16_t w : {8, 16, 32, 40, 48, 56})
        host.SetGroup(w, nGroup);
    host.SetGroup(64, 0x00188002);
    CDlgManageChatGroup dlg(host, nullptr);
    ASSERT_TRUE(dlg.Create(CDlgManageChatGroup::IDD, nullptr));
    // Groups numbered in the order of their first member; the first is chosen.
    ASSERT_EQ(2, dlg.m_groups.GetCount());
    // The groups are numbered by their first member: u1 is in nGroup and comes before u8, so
    // nGroup is the first entry and the other group is the second label.
    CString strLabel;
    dlg.m_groups.GetLBText(1, strLabel);
    EXPECT_STREQ("私聊组2", strLabel);
    EXPECT_EQ(nGroup, dlg.SelectedGroup());
    EXPECT_EQ(6, dlg.m_members.GetItemCount());
    EXPECT_EQ((std::vector<std::string>{"u3", "u9", "u10", "u11"}), Names(dlg.m_free)) << "list order, own user too";

    // None checked; then 3 (too many); then 2 (up to 8).
    dlg.OnAddMembers();
    // Adding with none checked gives one notice. Six members plus three checked makes 9, which is
    // over eight and refused without any invite.
    CheckFirst(dlg.m_free, 3);
    dlg.OnAddMembers();
    ASSERT_EQ(2u, m_prompts.size());
    EXPECT_EQ(Lang("IDS_PC_NOT_SEL_JOIN_USER"), m_prompts[0]);
    EXPECT_EQ(Lang("IDS_PC_USER_OVER_COUNT"), m_prompts[1]);
    EXPECT_TRUE(host.m_calls.empty());
    // Unchecking row 2 (u10) leaves u3 and u9: six plus two is exactly eight, so both are invited
    // in list order.
    dlg.m_free.SetCheck(2, FALSE);
    dlg.OnAddMembers();
    EXPECT_EQ((std::vector<std::string>{"invite 24", "invite 72"}), host.m_calls);
    // Eight members shows the list was read again after the invites, which the host had already
    // applied.
    EXPECT_EQ(8, dlg.m_members.GetItemCount()) << "reloaded";
    EXPECT_EQ(2u, m_prompts.size());
    dlg.DestroyWindow();
}

TEST_F(ChatGroupDialogsTest, RemovingLeavesTwoOrEndsTheGroup)
{
    // nGroup has three members, u1, u2 and u4; u3, the own user, is outside it. Removing one
    // member leaves two, and the removed user exits alone. Removing two would leave one, so the
    // dialog asks first and ends the whole group, but only on OK.
    const int32_t nGroup = 0x00188001;
    const struct
    {
        int nChecked;
        INT_PTR nAnswer;
        std::vector<std::string> calls;
        bool bAsked;
    } cases[] = {
        {0, IDOK, {}, false},
        {1, IDOK, {"exit 8"}, false},
        {2, IDOK, {"end " + std::to_string(nGroup)}, true},
        {2, IDCANCEL, {}, true},
    };
    for (const auto& c : cases)
    {
        FakeGroupHost host(4);
        for (uint16_t w : {8, 16, 32})
            host.SetGroup(w, nGroup);
        m_prompts.clear();
        // Set before the dialog is made, so the hook returns this answer to the prompt this case
        // raises.
        m_nAnswer = c.nAnswer;
        CDlgManageChatGroup dlg(host, nullptr);
        ASSERT_TRUE(dlg.Create(CDlgManageChatGroup::IDD, nullptr));
        CheckFirst(dlg.m_members, c.nChecked);
        dlg.OnRemoveMembers();
        EXPECT_EQ(c.calls, host.m_calls) << c.nChecked << " " << c.nAnswer;
        if (c.nChecked == 0)
            EXPECT_EQ(std::vector<std::string>{Lang("IDS_PC_NOT_SEL_EXIT_USER")}, m_prompts);
        else if (c.bAsked)
            EXPECT_EQ(std::vector<std::string>{Lang("IDS_PC_EXIT_GROUP")}, m_prompts);
        else
            EXPECT_TRUE(m_prompts.empty());
        dlg.DestroyWindow();
    }

    // Dismissing asks first; without any group both lists stay empty.
    FakeGroupHost host(3);
    host.SetGroup(16, nGroup);
    host.SetGroup(24, nGroup);
    m_nAnswer = IDOK;
    m_prompts.clear();
    CDlgManageChatGroup dlg(host, nullptr);
    ASSERT_TRUE(dlg.Create(CDlgManageChatGroup::IDD, nullptr));
    dlg.OnDismiss();
    EXPECT_EQ(std::vector<std::string>{Lang("IDS_PC_EXIT_CUR_GROUP")}, m_prompts);
    EXPECT_EQ(std::vector<std::string>{"end " + std::to_string(nGroup)}, host.m_calls);
    host.SetGroup(16, 0);
    host.SetGroup(24, 0);
    // With no group left there is nothing to select, and the groups, members and free list all
    // come back empty.
    dlg.RefreshGroups();
    EXPECT_EQ(0, dlg.m_groups.GetCount());
    EXPECT_EQ(0, dlg.m_members.GetItemCount());
    EXPECT_EQ(0, dlg.m_free.GetItemCount());
    dlg.DestroyWindow();
}
