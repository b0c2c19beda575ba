// The login dialog's data: the server history in the client INI and the server page's best-row rule.
#include <gtest/gtest.h>

#include <windows.h>
#include <string>
#include "BestServerRow.h"
#include "PasswordStore.h"
#include "ServerHistory.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// Reads one key from the [login] section of the INI at strPath. A missing key gives the empty
// default. A value longer than the 1023 characters the buffer holds comes back cut.
std::string Ini(const std::string& strPath, const char* pszKey)
{
    char sz[1024] = {0};
    GetPrivateProfileStringA("login", pszKey, "", sz, sizeof(sz), strPath.c_str());
    return sz;
}

std::string Slot(const std::string& strPath, int i)
{
    char szKey[32];
    snprintf(szKey, sizeof(szKey), "serverip%d", i);
    std::string s = Ini(strPath, szKey);
    snprintf(szKey, sizeof(szKey), "username%d", i);
    return s + "/" + Ini(strPath, szKey);
}

// A history of n slots: server "10.0.0.<i+1>" with user "u<i>".
std::string History(int n, int nCount)
{
    // serverCount is written from nCount, separately from the n slots written below. Each slot
    // also gets the plain password "old<i>", which the password test reads back unchanged.
    std::string s = "[login]\r\nserverCount=" + std::to_string(nCount) + "\r\n";
    for (int i = 0; i < n; i++)
        s += "serverip" + std::to_string(i) + "=10.0.0." + std::to_string(i + 1) + "\r\nusername" +
             std::to_string(i) + "=u" + std::to_string(i) + "\r\nuserpws" + std::to_string(i) + "=old" +
             std::to_string(i) + "\r\n";
    return s;
}
} // namespace

TEST(ServerHistoryTest, SaveMovesTheUsedServerToTheTop)
{
    struct Case
    {
        const char* pszName;
        int nSlots;
        const char* pszServer;
        const char* pszSlots; // slots 0.. as "server/user", "|" between them
        int nCount;
    };
    const Case cases[] = {
        {"already first: only its login changes", 5, "10.0.0.1",
         "10.0.0.1/new|10.0.0.2/u1|10.0.0.3/u2|10.0.0.4/u3|10.0.0.5/u4", 5},
        {"slot 3 of five moves up, slot 4 stays", 5, "10.0.0.4",
         "10.0.0.4/new|10.0.0.1/u0|10.0.0.2/u1|10.0.0.3/u2|10.0.0.5/u4", 5},
        {"a new server: everyone moves down, one more", 3, "10.9.9.9",
         "10.9.9.9/new|10.0.0.1/u0|10.0.0.2/u1|10.0.0.3/u2", 4},
        {"an empty history", 0, "10.9.9.9", "10.9.9.9/new", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        // Each case gets a fresh directory and file, so one case's save never shows up in the
        // next.
        TempDir dir("hist");
        std::string strIni = dir.File("Quenlori.ini");
        WriteWholeFile(strIni, History(c.nSlots, c.nSlots));
        // The asserts below read TRUE back as ReservePWS=1 and the final 1 as AutoLogin=1.
        CServerHistory::Save(strIni.c_str(), c.pszServer, "new", "pw", TRUE, 1);
        std::string strSlots;
        // Only the first nCount slots are compared. When the count grows, slot nCount-1 holds the
        // entry that was pushed off the end of the old list.
        for (int i = 0; i < c.nCount; i++)
            strSlots += (i ? "|" : "") + Slot(strIni, i);
        EXPECT_EQ(c.pszSlots, strSlots);
        EXPECT_EQ(std::to_string(c.nCount), Ini(strIni, "serverCount"));
        EXPECT_EQ("1", Ini(strIni, "AutoLogin"));
        EXPECT_EQ("1", Ini(strIni, "ReservePWS"));
        // The saved password is protected and reads back.
        CString strUser, strPassword;
        CServerHistory::ReadSlotLogin(strIni.c_str(), 0, strUser, strPassword);
        EXPECT_STREQ("new", strUser);
        EXPECT_STREQ("pw", strPassword);
        // On disk the password text begins with "dp1:", yet ReadSlotLogin returns the plain "pw".
        // So the INI never holds the password as typed.
        EXPECT_EQ(0u, Ini(strIni, "userpws0").find("dp1:"));
    }
}

TEST(ServerHistoryTest, PasswordNotRememberedIsStoredEmpty)
{
    TempDir dir("hist");
    std::string strIni = dir.File("Quenlori.ini");
    WriteWholeFile(strIni, History(2, 2));
    CServerHistory::Save(strIni.c_str(), "10.0.0.2", "bob", "secret", FALSE, 0);
    EXPECT_EQ("", Ini(strIni, "userpws0"));
    EXPECT_EQ("0", Ini(strIni, "ReservePWS"));
    EXPECT_EQ("0", Ini(strIni, "AutoLogin"));
    EXPECT_EQ("old0", Ini(strIni, "userpws1")) << "older entries keep their stored values";
}

TEST(ServerHistoryTest, LoadShowsLabelsConnectsToAddressesAndListsTwenty)
{
    TempDir dir("hist");
    std::string strIni = dir.File("Quenlori.ini");
    // Slot 0 carries a label after a colon. The test expects the label as the shown text, the part
    // before the colon as the address, and the whole string as the stored text. Twenty-five
    // entries are written, but only twenty are expected in the list.
    std::string s = "[login]\r\nserverCount=25\r\nserverip0=10.0.0.5:Office\r\nserverip1=10.0.0.6\r\n";
    for (int i = 2; i < 25; i++)
        s += "serverip" + std::to_string(i) + "=10.1.0." + std::to_string(i) + "\r\n";
    WriteWholeFile(strIni, s);
    CServerHistory history;
    history.Load(strIni.c_str());
    ASSERT_EQ(20u, history.m_shown.size());
    EXPECT_STREQ("Office", history.m_shown[0]);
    EXPECT_STREQ("10.0.0.5", history.AddressOf(0));
    EXPECT_STREQ("10.0.0.5:Office", history.StoredTextOf(0));
    EXPECT_STREQ("10.0.0.6", history.AddressOf(1));
    EXPECT_STREQ("10.0.0.6", history.StoredTextOf(1));

    // Saving the labelled entry keeps its full text in slot 0.
    CServerHistory::Save(strIni.c_str(), history.StoredTextOf(0), "amy", "pw", TRUE, 0);
    EXPECT_EQ("10.0.0.5:Office", Ini(strIni, "serverip0"));
    EXPECT_EQ("amy", Ini(strIni, "username0"));
}

TEST(ServerHistoryTest, OverlongServerTextIsCutToASlot)
{
    TempDir dir("hist");
    std::string strIni = dir.File("Quenlori.ini");
    WriteWholeFile(strIni, "[login]\r\n");
    // The Ini buffer holds 1023 characters, so the cut to 255 seen here comes from Save, not from
    // reading back.
    CServerHistory::Save(strIni.c_str(), CString('a', 256), "amy", "", TRUE, 0);
    EXPECT_EQ(std::string(255, 'a'), Ini(strIni, "serverip0"));
}

TEST(BestServerRowTest, LeastLossThenLeastDelayFirstOnATie)
{
    struct Case
    {
        std::vector<ServerSpeed> rows;
        int nBest;
    };
    // Traces: an empty list gives -1. In {0,40},{0,20},{5,10}, rows 0 and 1 tie on loss 0 and row
    // 1 wins with delay 20. An exact tie keeps row 0. In the fourth case, loss 2 ties rows 1 and
    // 2, and row 2 wins with delay 800.
    const Case cases[] = {
        {{}, -1},
        {{{0, 40}, {0, 20}, {5, 10}}, 1},
        {{{0, 20}, {0, 20}}, 0},
        {{{3, 1}, {2, 900}, {2, 800}}, 2},
        {{{0, 1}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nBest, BestServerRow(c.rows));
}
