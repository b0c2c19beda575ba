// A participant tree on a real tree control inside a visible host, with the English texts, a recording
// command interface and a fake host; Dump() shows the tree as "depth label" lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostWnd.h"
#include "LangText.h"
#include "MyTreeCtr.h"
#include "SkinConfig.h"
#include "UserListFakes.h"

class TreeFixture : public ::testing::Test
{
protected:
    enum
    {
        OWN = 8
    };
    void SetUp() override
    {
        m_strSavedLang = g_strLangFile;
        g_strLangFile = GetAppDir() + "Language\\English.ini";
        ASSERT_TRUE(m_host.CreateHost(400, 460));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 380, 440),
                                  &m_host, 1233));
        m_tree.SetItemHeight(28);
        m_tree.SetOwnUserID(OWN);
        m_tree.SetCommandSink(&m_commands);
        m_tree.SetHost(&m_fakeHost);
    }
    void TearDown() override
    {
        m_tree.DestroyWindow();
        m_host.DestroyWindow();
        g_strLangFile = m_strSavedLang;
    }

    void Dump(HTREEITEM hFirst, int nDepth, std::vector<std::string>& lines)
    {
        for (HTREEITEM h = hFirst; h != NULL; h = m_tree.GetNextSiblingItem(h))
        {
            const UserNode* pUser = m_tree.GetItemUser(h);
            const OrgNode* pGroup = m_tree.GetGroupNode(h);
            std::string strLine = std::to_string(nDepth) + " " +
                                  (pUser ? std::string(pUser->szName) : pGroup ? pGroup->szName : "?");
            lines.push_back(strLine);
            Dump(m_tree.GetChildItem(h), nDepth + 1, lines);
        }
    }
    std::vector<std::string> Dump()
    {
        std::vector<std::string> lines;
        Dump(m_tree.GetRootItem(), 0, lines);
        return lines;
    }
    // Whether the user has an appearance directly under the request group.
    bool InRequestGroup(uint16_t wUserID)
    {
        HTREEITEM hRequest = m_tree.FindGroupItem(REQUEST_GROUP_KEY);
        for (HTREEITEM h = hRequest ? m_tree.GetChildItem(hRequest) : NULL; h; h = m_tree.GetNextSiblingItem(h))
        {
            const UserNode* p = m_tree.GetItemUser(h);
            if (p && p->wUserID == wUserID)
                return true;
        }
        return false;
    }
    // Adds a user as the main frame does (the group id becomes a key on a copy).
    void Add(const ConfUserInfo& info) { m_tree.AddUser(UserRecordForTree(info)); }

    CHostWnd m_host;
    CMyTreeCtr m_tree;
    RecordingCommands m_commands;
    FakeHost m_fakeHost;
    CString m_strSavedLang;
};
