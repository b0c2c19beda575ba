// The participant tree on a real tree control: the build at login, the request group's transitions, group
// counts, video bits, removals, user-type changes, the own node and re-login.
#include "TreeFixture.h"

namespace
{
// Each entry is one Dump() line: the depth, a space, then the user name or the group label with
// its count.
typedef std::vector<std::string> Lines;

// Head office (Sales, Dev), a group whose parent never arrives, and five users.
struct LoginData
{
    // Group ids become keys offset by 10 in the tree, so org 0 is looked up as key 10, Sales as 11
    // and Dev as 12.
    std::vector<OrgNode> orgs;
    std::vector<ConfUserInfo> users;
    LoginData()
    {
        // Orphan's parent 7 never arrives, so it never appears in the dump. Lost's group 99 does
        // not exist, so Lost ends up as a root item after the groups.
        orgs = {MakeOrg(0, -1, "Head"), MakeOrg(1, 0, "Sales"), MakeOrg(2, 0, "Dev"), MakeOrg(3, 7, "Orphan")};
        ConfUserInfo own = MakeUser(8, "Own", 0, 1);
        ConfUserInfo speaker = MakeUser(16, "Speaker", 1, 2);
        speaker.bSpeakState = 2;
        ConfUserInfo lost = MakeUser(24, "Lost", 1, 99);
        ConfUserInfo listener = MakeUser(32, "Listener", 2, 1);
        ConfUserInfo applicant = MakeUser(40, "Applicant", 1, 2);
        applicant.bSpeakState = 1;
        // The own user, a type 0 chair, appears three times: as the first root item, in the
        // request group and under Sales. Speaker and Applicant each appear twice.
        users = {own, speaker, lost, listener, applicant};
    }
};
} // namespace

class TreeModel : public TreeFixture
{
protected:
    void Login()
    {
        LoginData data;
        // The vectors live only for this call, so FillAtLogin must copy what it keeps rather than
        // hold these pointers.
        m_tree.FillAtLogin(data.orgs.data(), (int)data.orgs.size(), data.users.data(), (int)data.users.size());
    }
};

TEST_F(TreeModel, BuildAtLogin)
{
    Login();
    // Head(4) counts the distinct users of Sales and Dev: Own, Listener, Speaker and Applicant.
    // The request group's 3 are the chair Own plus the two users with a non-zero speak state.
    const Lines expected = {"0 Own",
                            "0 Speakers and presenters(3)",
                            "1 Own",
                            "1 Speaker",
                            "1 Applicant",
                            "0 Head(4)",
                            "1 Sales(2)",
                            "2 Own",
                            "2 Listener",
                            "1 Dev(2)",
                            "2 Speaker",
                            "2 Applicant",
                            "0 Lost"};
    EXPECT_EQ(expected, Dump());
    // A speaker at login counts, an applicant at login does not; the chair is counted.
    EXPECT_EQ(1, m_tree.GetSpeakerCount());
    EXPECT_EQ(1, m_tree.GetChairCount());
    // The own node is that of the last insertion: the request group's copy.
    HTREEITEM hRequest = m_tree.FindGroupItem(REQUEST_GROUP_KEY);
    // The own node is not the first appearance in the dump (the root item) but the one under the
    // request group.
    EXPECT_EQ(m_tree.GetItemUser(m_tree.GetChildItem(hRequest)), m_tree.GetOwnNode());
}

TEST_F(TreeModel, SpeakAndLeadTransitions)
{
    struct Case
    {
        // Each case starts from one user 16 in Dev with the given type, speak and lead states,
        // then changes one of the two states to bNew.
        const char* what;
        uint8_t bType, bSpeak, bLead;
        bool bSpeakChange; // else a lead change
        uint8_t bNew;
        bool bInRequest;
        bool bSpeaker;
    };
    // Trace for "stops speaking, still waiting for the presenter role": lead 1 keeps user 16 in
    // the request group even after speak goes 2 to 0, while the speaker entry goes. A chair (type
    // 0) stays there whatever the states.
    const Case cases[] = {
        {"applies to speak", 1, 0, 0, true, 1, true, true},
        {"starts speaking", 1, 0, 0, true, 2, true, true},
        {"stops speaking", 1, 2, 0, true, 0, false, false},
        {"stops speaking, still waiting for the presenter role", 1, 2, 1, true, 0, true, false},
        {"a chair stays after speaking", 0, 1, 0, true, 0, true, false},
        {"applicant granted", 1, 1, 0, true, 2, true, true},
        {"becomes presenter", 1, 0, 0, false, 2, true, false},
        {"asks for the presenter role", 1, 0, 0, false, 1, true, false},
        {"presenter role withdrawn", 1, 0, 2, false, 0, false, false},
        {"presenter role withdrawn, still applying (added applying: no speaker)", 1, 1, 2, false, 0, true, false},
        {"a chair stays after presenting", 0, 0, 2, false, 0, true, false},
    };
    for (const Case& c : cases)
    {
        // Each case rebuilds the request group and Dev (key 12) from an empty tree, so no state
        // carries over from the previous case.
        m_tree.DeleteAllUserItems();
        m_tree.AddRequestGroup();
        OrgNode org = OrgRecordForTree(MakeOrg(2, -1, "Dev"));
        m_tree.InsertRootGroup(org);
        ConfUserInfo info = MakeUser(16, "User", c.bType, 2);
        info.bSpeakState = c.bSpeak;
        info.bLeadState = c.bLead;
        Add(info);
        if (c.bSpeakChange)
            m_tree.SetUserSpeakState(16, c.bNew);
        else
            m_tree.SetUserLeadState(16, c.bNew);
        EXPECT_EQ(c.bInRequest, InRequestGroup(16)) << c.what;
        EXPECT_EQ(c.bSpeaker, m_tree.HasSpeaker(16)) << c.what;
        // Every appearance carries the new state.
        for (HTREEITEM h : m_tree.FindUserItems(16))
            EXPECT_EQ(c.bNew, c.bSpeakChange ? m_tree.GetItemUser(h)->bSpeakState : m_tree.GetItemUser(h)->bLeadState)
                << c.what;
    }
}

TEST_F(TreeModel, GroupCountsCountEachUserOnceAcrossNestedGroups)
{
    m_tree.AddRequestGroup();
    // Top, A, B, Empty and Deep get keys 10 to 14. Key 10 must already exist before the subgroups
    // can be inserted under it.
    m_tree.InsertRootGroup(OrgRecordForTree(MakeOrg(0, -1, "Top")));
    HTREEITEM hTop = m_tree.FindGroupItem(10);
    m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(1, 0, "A")), hTop);
    m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(2, 0, "B(east)")), hTop);
    m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(3, 0, "Empty")), hTop);
    HTREEITEM hA = m_tree.FindGroupItem(11);
    m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(4, 1, "Deep")), hA);
    Add(MakeUser(48, "U48", 1, 1));
    // Own is an attendee here with no speak or lead state, so the request group stays at (0).
    Add(MakeUser(8, "Own", 1, 4));
    // The same user 48 also in B: counted once in Top.
    m_tree.CopyUserUnder(*m_tree.FindUserNode(48), m_tree.FindGroupItem(12));
    m_tree.RefreshGroupCounts();
    // Top(2) counts Own and U48 once each, although U48 sits under both A and B. A(2) takes Own
    // from Deep plus its own U48. The label "B(east)" comes out as "B(1)", because the trailing
    // parenthesis part is taken as the count and replaced.
    const Lines expected = {"0 Own", "0 Speakers and presenters(0)", "0 Top(2)", "1 A(2)", "2 Deep(1)", "3 Own",
                            "2 U48", "1 B(1)", "2 U48", "1 Empty(0)"};
    EXPECT_EQ(expected, Dump());
}

TEST_F(TreeModel, LongAndChineseGroupNamesStayWithinTheirField)
{
    std::string strName;
    // 62 bytes plus "(12)" would need 66, so the name has to be shortened for the label to fit in
    // 63 bytes and still end with the count.
    for (int i = 0; i < 31; i++)
        strName += "\xB2\xBF"; // 62 bytes of "部"
    OrgNode org = OrgRecordForTree(MakeOrg(5, -1, strName.c_str()));
    m_tree.InsertRootGroup(org);
    // Users 16, 24, … 104, twelve in all, go into group 5, whose key is 15.
    for (uint16_t w = 16; w < 16 + 8 * 12; w += 8)
        Add(MakeUser(w, "U", 1, 5));
    const OrgNode* pGroup = m_tree.GetGroupNode(m_tree.FindGroupItem(15));
    ASSERT_NE(nullptr, pGroup);
    std::string strLabel = pGroup->szName;
    EXPECT_LE(strLabel.size(), 63u);
    EXPECT_EQ("(12)", strLabel.substr(strLabel.size() - 4));
    EXPECT_EQ(strLabel, std::string(m_tree.GetItemText(m_tree.FindGroupItem(15))));
}

TEST_F(TreeModel, VideoBitsReachEveryAppearanceAndTheCounts)
{
    Login();
    // A media id is the user id plus a bit index. User ids step by 8, so 17 sets bit 1 of user 16
    // and 16 sets bit 0, giving mask 3 on both of that user's appearances.
    m_tree.SetRecvBit(16 + 1, TRUE);
    m_tree.SetRecvBit(16 + 0, TRUE);
    for (HTREEITEM h : m_tree.FindUserItems(16))
        EXPECT_EQ(3, m_tree.GetItemUser(h)->bRecvMask);
    EXPECT_EQ(2, m_tree.CountReceivedVideos());
    EXPECT_TRUE(m_tree.IsVideoReceived(17));
    EXPECT_FALSE(m_tree.IsVideoReceived(18));

    // The own camera is marked in the own nodes but never counted.
    m_tree.SetRecvBit(OWN, TRUE);
    for (HTREEITEM h : m_tree.FindUserItems(OWN))
        EXPECT_EQ(1, m_tree.GetItemUser(h)->bRecvMask);
    // -1 means the user has no entry in the stored map. The own camera changes only the nodes.
    EXPECT_EQ(-1, m_tree.GetStoredRecvMask(OWN));
    EXPECT_EQ(2, m_tree.CountReceivedVideos());

    // A mask back at 0 stays in the map.
    m_tree.SetRecvBit(17, FALSE);
    m_tree.SetRecvBit(16, FALSE);
    // The mask reads 0 rather than -1, so clearing bits never erases the entry.
    EXPECT_EQ(0, m_tree.GetStoredRecvMask(16));
    EXPECT_EQ(0, m_tree.CountReceivedVideos());

    // Broadcasts count for everybody, the own user included.
    m_tree.SetBroadcastBit(OWN + 2, TRUE);
    m_tree.SetBroadcastBit(32, TRUE);
    EXPECT_EQ(2, m_tree.CountBroadcastVideos());
    for (HTREEITEM h : m_tree.FindUserItems(OWN))
        EXPECT_EQ(4, m_tree.GetItemUser(h)->bBroadcastMask);
    // A media id of nobody changes nothing.
    m_tree.SetBroadcastBit(200, TRUE);
    // 200 is a multiple of 8, but no user 200 exists, so no entry is created.
    EXPECT_EQ(-1, m_tree.GetStoredBroadcastMask(200));
}

TEST_F(TreeModel, RemovingAUserRemovesEveryAppearanceAndEntry)
{
    Login();
    m_tree.SetRecvBit(16, TRUE);
    m_tree.SetBroadcastBit(16, TRUE);
    // The request group copy and the Dev copy.
    ASSERT_EQ(2u, m_tree.FindUserItems(16).size());
    m_tree.RemoveUser(16);
    EXPECT_TRUE(m_tree.FindUserItems(16).empty());
    EXPECT_FALSE(m_tree.HasSpeaker(16));
    EXPECT_EQ(-1, m_tree.GetStoredRecvMask(16));
    EXPECT_EQ(-1, m_tree.GetStoredBroadcastMask(16));
    // Both counts that included Speaker drop by one: Speakers 3 to 2, Dev 2 to 1 and Head 4 to 3.
    const Lines expected = {"0 Own", "0 Speakers and presenters(2)", "1 Own", "1 Applicant", "0 Head(3)",
                            "1 Sales(2)", "2 Own", "2 Listener", "1 Dev(1)", "2 Applicant", "0 Lost"};
    EXPECT_EQ(expected, Dump());
    m_tree.RemoveUser(8);
    // Removing the own user clears the own node pointer, and with it the only chair.
    EXPECT_EQ(nullptr, m_tree.GetOwnNode());
    EXPECT_EQ(0, m_tree.GetChairCount());
}

TEST_F(TreeModel, UserTypeChangeKeepsSpeechBroadcastAndReception)
{
    Login();
    m_tree.SetRecvBit(16, TRUE);
    m_tree.SetBroadcastBit(16, TRUE);
    m_tree.SetBroadcastBit(17, TRUE);
    ASSERT_EQ(1, m_tree.GetSpeakerCount());
    // Speaker becomes a chair: the chair count rises to 2, while the speaker entry and both
    // broadcast bits (media ids 16 and 17) and the received bit are kept.
    m_tree.SetUserType(16, 0);
    EXPECT_TRUE(m_tree.HasChair(16));
    EXPECT_EQ(2, m_tree.GetChairCount());
    EXPECT_EQ(1, m_tree.GetSpeakerCount());
    EXPECT_EQ(2, m_tree.CountBroadcastVideos());
    EXPECT_EQ(1, m_tree.CountReceivedVideos());
    EXPECT_TRUE(InRequestGroup(16));
    EXPECT_EQ(0, m_tree.FindUserNode(16)->bUserType);

    // A silent chair who becomes an attendee leaves the request group and the chairs.
    m_tree.SetUserType(8, 1);
    EXPECT_FALSE(InRequestGroup(OWN));
    EXPECT_FALSE(m_tree.HasChair(OWN));
    EXPECT_EQ("0 Own", Dump()[0]) << "the own user stays the first root item";
    ASSERT_NE(nullptr, m_tree.GetOwnNode());
    EXPECT_EQ(1, m_tree.GetOwnNode()->bUserType);
}

TEST_F(TreeModel, OwnNodeFollowsTheRemainingAppearances)
{
    LoginData data;
    // As an attendee with no speak state, Own appears only as a root item and under Sales. The
    // Sales appearance is inserted last and becomes the own node.
    data.users[0].bUserType = 1; // the own user is an attendee
    m_tree.FillAtLogin(data.orgs.data(), (int)data.orgs.size(), data.users.data(), (int)data.users.size());
    HTREEITEM hSales = m_tree.FindGroupItem(11);
    const UserNode* pUnderGroup = m_tree.GetItemUser(m_tree.GetChildItem(hSales));
    ASSERT_EQ(OWN, pUnderGroup->wUserID);
    EXPECT_EQ(pUnderGroup, m_tree.GetOwnNode());

    // Speaking adds a request group appearance, and the own node moves to that newest one.
    m_tree.SetUserSpeakState(OWN, 2);
    ASSERT_TRUE(InRequestGroup(OWN));
    HTREEITEM hRequest = m_tree.FindGroupItem(REQUEST_GROUP_KEY);
    EXPECT_EQ(m_tree.GetItemUser(m_tree.GetChildItem(hRequest)), m_tree.GetOwnNode());

    // Leaving the request group frees that appearance: the own node is the one under the own group again.
    m_tree.SetUserSpeakState(OWN, 0);
    ASSERT_FALSE(InRequestGroup(OWN));
    EXPECT_EQ(m_tree.GetItemUser(m_tree.GetChildItem(hSales)), m_tree.GetOwnNode());
    EXPECT_EQ(0, m_tree.GetOwnNode()->bSpeakState);

    // The own group replaced: the root appearance remains.
    HTREEITEM hHead = m_tree.FindGroupItem(10);
    // Inserting key 11 again replaces Sales and its users, so the own node falls back to the
    // remaining root appearance.
    m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(1, 0, "Sales")), hHead);
    EXPECT_EQ(m_tree.GetItemUser(m_tree.GetRootItem()), m_tree.GetOwnNode());
    // And the menus read it safely.
    m_tree.SetSelectedUser(16);
    EXPECT_EQ(MENU_NONE, m_tree.ContextMenuForSelected().nKind);
}

TEST_F(TreeModel, ReloginStartsFromEmptyCollections)
{
    Login();
    m_tree.SetRecvBit(16, TRUE);
    m_tree.SetBroadcastBit(32, TRUE);
    m_tree.SetUserSpeakState(40, 2);
    ASSERT_EQ(2, m_tree.GetSpeakerCount());

    // A relogin begins with DeleteAllUserItems, which empties the items and also the speaker,
    // chair and video maps.
    m_tree.DeleteAllUserItems();
    EXPECT_TRUE(Dump().empty()) << "groups go too, the request group included";
    EXPECT_EQ(nullptr, m_tree.GetOwnNode());
    EXPECT_EQ(0, m_tree.GetSpeakerCount());
    EXPECT_EQ(0, m_tree.GetChairCount());
    EXPECT_EQ(0, m_tree.CountReceivedVideos());
    EXPECT_EQ(0, m_tree.CountBroadcastVideos());

    // During the outage user 40 stopped speaking and user 32 stopped broadcasting.
    Login();
    EXPECT_EQ(1, m_tree.GetSpeakerCount());
    EXPECT_EQ(1, m_tree.GetChairCount());
    EXPECT_EQ(0, m_tree.CountBroadcastVideos());
    // The same 13 lines as in BuildAtLogin.
    EXPECT_EQ(13u, Dump().size());
}

TEST_F(TreeModel, ReplacingAGroupDropsItsUsersButNotTheirEntries)
{
    Login();
    HTREEITEM hHead = m_tree.FindGroupItem(10);
    // Re-inserting Dev (key 12) under Head drops Speaker's Dev appearance. The speaker map still
    // holds user 16.
    m_tree.InsertSubGroup(OrgRecordForTree(MakeOrg(2, 0, "Dev")), hHead);
    EXPECT_EQ(1u, m_tree.FindUserItems(16).size()) << "only the request group's appearance is left";
    EXPECT_TRUE(m_tree.HasSpeaker(16));
}

TEST_F(TreeModel, UpdatesChangeEveryNodeInPlace)
{
    Login();
    ConfUserInfo info = UserRecordForTree(MakeUser(16, "Renamed", 1, 2));
    info.bSpeakState = 2;
    info.bVideoMask = 3;
    info.bVideoCount = 2;
    m_tree.SetRecvBit(16, TRUE);
    // The update sets name and video fields in every appearance of user 16 in place, but leaves
    // bRecvMask alone, so the earlier SetRecvBit(16) result of 1 survives.
    m_tree.UpdateUserInfo(info);
    for (HTREEITEM h : m_tree.FindUserItems(16))
    {
        EXPECT_STREQ("Renamed", m_tree.GetItemUser(h)->szName);
        EXPECT_EQ(3, m_tree.GetItemUser(h)->bVideoMask);
        EXPECT_EQ(1, m_tree.GetItemUser(h)->bRecvMask) << "the received mask stays";
    }
    // The first, third and fourth arguments are checked below as video mask, video count and
    // device on all three own appearances.
    m_tree.UpdateOwnDevice(7, 1, 3, 2);
    ASSERT_EQ(3u, m_tree.FindUserItems(OWN).size());
    for (HTREEITEM h : m_tree.FindUserItems(OWN))
    {
        EXPECT_EQ(7, m_tree.GetItemUser(h)->bVideoMask);
        EXPECT_EQ(3, m_tree.GetItemUser(h)->bVideoCount);
        EXPECT_EQ(2, m_tree.GetItemUser(h)->bDevice);
    }
}

TEST_F(TreeModel, LanguageChangeRelabelsTheRequestGroup)
{
    Login();
    // The language file is read again on relabel. TearDown restores the English file for the next
    // test.
    g_strLangFile = GetAppDir() + "Language\\SimplifiedChinese.ini";
    m_tree.MarkSpeakRequests();
    const OrgNode* pGroup = m_tree.GetGroupNode(m_tree.FindGroupItem(REQUEST_GROUP_KEY));
    // The label is rebuilt from the new text plus the current count of 3.
    EXPECT_EQ(std::string(GetLangString("IDS_CHAIR_SPEEK_REQ")) + "(3)", pGroup->szName);
}
