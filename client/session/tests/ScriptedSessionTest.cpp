// The session over the scripted conference back end: settings, server choice, room lists, login, commands.
#include <gtest/gtest.h>

#include <string.h>
#include <algorithm>
#include <memory>
#include <thread>
#include "DataMessage.h"
#include "LangText.h"
#include "ScriptedMoothub.h"
#include "ScriptedSessionFixture.h"
#include "SessionFixture.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TraceLog.h"

// ---------------------------------------------------------------------------------------------------------
// Settings

TEST_F(ScriptedSessionTest, EmptyClientIniGivesTheDefaultsAndCreatesTheFolders)
{
    // With an empty client file, the server port and the configuration port are both 8875.
    EXPECT_EQ(8875, m_session->GetServerPort());
    EXPECT_EQ(8875, m_session->GetConfigPort());
    EXPECT_EQ(6, m_session->m_nCycleInterval);
    EXPECT_TRUE(m_session->m_bShowPopDlg);
    EXPECT_TRUE(m_session->m_bShowSound);
    EXPECT_FALSE(m_session->m_bUseTcp);
    // The shown version and the client version differ: the shown one has a default and the client
    // version stays empty until Version= is read.
    EXPECT_STREQ("2.0.0.1", m_session->m_strClientVersionShown);
    EXPECT_EQ(Lang("IDS_TOLVANE"), (LPCSTR)m_session->m_strClientName);
    EXPECT_STREQ("", m_session->GetClientVersion());
    GUID nil = {};
    EXPECT_EQ(0, memcmp(&nil, &m_session->GetClientGuid(), sizeof(GUID)));
    EXPECT_EQ(m_dir.Dir() + "sRec", (LPCSTR)m_session->m_strRecordPath);
    EXPECT_EQ(m_dir.Dir() + "receivefile", (LPCSTR)m_session->m_strReceivePath);
    EXPECT_EQ(m_dir.Dir() + "toy.wav", (LPCSTR)m_session->m_strSoundFile);
    EXPECT_EQ(m_dir.Dir() + "voteProject", (LPCSTR)m_session->m_strVotePath);
    // The folders are created on disk, not only named.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_dir.Dir() + "sRec").c_str()));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_dir.Dir() + "receivefile").c_str()));
    // The session records the client file it read in the global g_strClientIni.
    EXPECT_EQ(m_dir.Dir() + "Quenlori.ini", (LPCSTR)g_strClientIni);
}

TEST_F(ScriptedSessionTest, ClientIniValuesAreRead)
{
    // LoadSettings can be called again after construction to read another file; UseTCP is read
    // from the [VideoParam] section, the other keys from [appinfo].
    m_session->LoadSettings(ClientIni("DsSvrPort=9100\r\nVersion=3.1.4\r\n"
                                      "clientguid=01234567-89ab-cdef-0123-456789abcdef\r\n"
                                      "cycleinterval=9\r\nshowpopdlg=0\r\nclientname=Board\r\n"
                                      "[VideoParam]\r\nUseTCP=1\r\n")
                                .c_str());
    // DsSvrPort=9100 sets both the server port and the configuration port.
    EXPECT_EQ(9100, m_session->GetServerPort());
    EXPECT_EQ(9100, m_session->GetConfigPort());
    EXPECT_STREQ("3.1.4", m_session->GetClientVersion());
    // The GUID text is parsed field by field: the first group 01234567 becomes Data1 and the last
    // pair "ef" becomes Data4[7].
    EXPECT_EQ(0x01234567u, m_session->GetClientGuid().Data1);
    EXPECT_EQ(0xefu, m_session->GetClientGuid().Data4[7]);
    EXPECT_EQ(9, m_session->m_nCycleInterval);
    EXPECT_FALSE(m_session->m_bShowPopDlg);
    EXPECT_TRUE(m_session->m_bUseTcp);
    EXPECT_STREQ("Board", m_session->m_strClientName);
}

TEST_F(ScriptedSessionTest, TheSnapshotFolderComesFromTheClientIniThenTheConfigurationIni)
{
    // Com.ini is rewritten in place; g_strConfigIni still names it, so the next LoadSettings reads
    // the new content.
    ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\nphotopath=C:\\conf\r\n"));
    m_session->LoadSettings(ClientIni("").c_str());
    EXPECT_STREQ("C:\\conf", m_session->m_strPhotoPath) << "an empty client value: the configuration's";
    m_session->LoadSettings(ClientIni("photopath=C:\\client\r\n").c_str());
    EXPECT_STREQ("C:\\client", m_session->m_strPhotoPath) << "where the local settings store it";
}

// ---------------------------------------------------------------------------------------------------------
// Server choice

TEST_F(ScriptedSessionTest, ServerListsGoToTheRightCall)
{
    struct Case
    {
        const char* pszServers;
        int nPort;
        int nResult;
        const char* pszCommand; // first recorded command, "" for none
        const char* pszCurrent;
    };
    // "" and ";;" contain no address, so they return -1 and record no command. Port 0 means the
    // configured port 8875. "localhost" is recorded and kept as 127.0.0.1. Empty entries between
    // the semicolons are skipped.
    const Case cases[] = {
        {"", 0, -1, "", ""},
        {";;", 0, -1, "", ""},
        {"10.1.2.3", 0, 0, "ConnectServer address=10.1.2.3 port=8875", "10.1.2.3"},
        {"10.1.2.3", 7000, 0, "ConnectServer address=10.1.2.3 port=7000", "10.1.2.3"},
        {"localhost", 0, 0, "ConnectServer address=127.0.0.1 port=8875", "127.0.0.1"},
        // Several entries go to SelectBestServer, which tries them in order: the first answers.
        {"10.0.0.1;;10.0.0.2;", 7100, 0, "ConnectServer address=10.0.0.1 port=7100", "10.0.0.1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszServers);
        // Cleared for each case, so commands[0] is the first command of that case alone.
        m_pScript->ClearCommands();
        CString strError;
        EXPECT_EQ(c.nResult, m_session->ConnectBestServer(c.pszServers, strError, c.nPort));
        std::vector<std::string> commands = Commands();
        if (*c.pszCommand)
        {
            ASSERT_FALSE(commands.empty());
            // A find result of 0 means the command starts with the expected text; further
            // arguments may follow it.
            EXPECT_EQ(0u, commands[0].find(c.pszCommand)) << commands[0];
            EXPECT_STREQ(c.pszCurrent, m_session->GetCurrentServer());
        }
        else
            EXPECT_TRUE(commands.empty());
    }
}

TEST_F(ScriptedSessionTest, ConnectFailuresGiveTheirTextAndResetThePort)
{
    struct Case
    {
        int nResult;
        const char* pszKey;
    };
    // -3 and -9 both map to IDS_MES58, while -1 and -2 each have their own text.
    const Case cases[] = {{-1, "IDS_MES56"}, {-2, "IDS_MES57"}, {-3, "IDS_MES58"}, {-9, "IDS_MES58"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nResult);
        char szScript[64];
        // Sets the result that ConnectServer returns from now on; each case overwrites the value
        // the previous one set.
        snprintf(szScript, sizeof(szScript), "result ConnectServer %d\n", c.nResult);
        ASSERT_EQ(0, m_pScript->RunScript(szScript));
        CString strError;
        EXPECT_EQ(c.nResult, m_session->ConnectBestServer("10.0.0.9", strError, 7200));
        EXPECT_EQ(Lang(c.pszKey), (LPCSTR)strError);
        EXPECT_NE("Not found", Lang(c.pszKey)) << "the language file holds the text";
        // Even after trying port 7200, the working port returns to 8875 when the connection fails.
        EXPECT_EQ(8875, m_session->GetServerPort()) << "the working port returns to the configured one";
        // The attempted address becomes the current server whether or not the connection succeeds.
        EXPECT_STREQ("10.0.0.9", m_session->GetCurrentServer());
    }
}

// A list without a usable entry is refused with a text that says so (the caller shows it), and nothing is tried.
TEST_F(ScriptedSessionTest, AListWithoutAUsableServerSaysSo)
{
    // The same two empty lists as in the table above; this test checks the error text they
    // produce.
    for (const char* pszServers : {"", ";;"})
    {
        SCOPED_TRACE(pszServers);
        m_pScript->ClearCommands();
        CString strError;
        EXPECT_EQ(-1, m_session->ConnectBestServer(pszServers, strError, 0));
        EXPECT_EQ(Lang("IDS_NO_USABLE_SERVER"), (LPCSTR)strError);
        EXPECT_NE("Not found", Lang("IDS_NO_USABLE_SERVER"));
        EXPECT_TRUE(Commands().empty());
    }
}

TEST_F(ScriptedSessionTest, VersionMismatchGivesMinusFourAndKeepsTheServerText)
{
    m_session->LoadSettings(ClientIni("Version=2.0.0.1\r\n").c_str());
    ASSERT_EQ(0, m_pScript->RunScript("version 2.0.0.9\n"));
    CString strError;
    EXPECT_EQ(-4, m_session->ConnectBestServer("10.0.0.1", strError, 0));
    EXPECT_EQ(Lang("IDS_MES55"), (LPCSTR)m_session->GetMessageText());
    EXPECT_STREQ("2.0.0.9", m_session->GetServerVersion());

    // On the same session, once the versions agree the connection succeeds, so an earlier mismatch
    // leaves nothing that blocks a retry.
    ASSERT_EQ(0, m_pScript->RunScript("version 2.0.0.1\n"));
    EXPECT_EQ(0, m_session->ConnectBestServer("10.0.0.1", strError, 0));
}

TEST_F(ScriptedSessionTest, AVersionLongerThanTheLibraryFieldStillMatches)
{
    // The library hands back at most 11 characters; the own text is as long as its 19-character field.
    m_session->LoadSettings(ClientIni("Version=2.0.0.1-build0077\r\n").c_str());
    EXPECT_STREQ("2.0.0.1-build0077", m_session->GetClientVersion());
    ASSERT_EQ(0, m_pScript->RunScript("version 2.0.0.1-build0077\n"));
    CString strError;
    EXPECT_EQ(0, m_session->ConnectBestServer("10.0.0.1", strError, 0));
    ASSERT_EQ(0, m_pScript->RunScript("version 2.0.0.1-build0078\n"));
    EXPECT_EQ(0, m_session->ConnectBestServer("10.0.0.1", strError, 0)) << "only what the library returns counts";
    ASSERT_EQ(0, m_pScript->RunScript("version 2.0.0.2-build0077\n"));
    EXPECT_EQ(-4, m_session->ConnectBestServer("10.0.0.1", strError, 0));
}

TEST_F(ScriptedSessionTest, RoomServerListsAreSplitAndTheResultIsOneOrZero)
{
    // Two server lines give nCount 2; a successful call returns 1 rather than 0.
    ASSERT_EQ(0, m_pScript->RunScript("server 7001 127.0.0.1 East\nserver 7002 127.0.0.2 West\n"));
    RoomServerInfo* pServers = nullptr;
    int nCount = 0;
    // The arguments are the list, the port, the output array, the output count, conference 3, the
    // user, the password and the kind. The password never appears in the recorded command.
    EXPECT_EQ(1, m_session->ConnectRoomServer("10.0.0.1", 7000, &pServers, &nCount, 3, "me", "pw", 0));
    EXPECT_EQ(2, nCount);
    EXPECT_EQ("ConnectRoomServer address=10.0.0.1 port=7000 conf=3 user=me kind=0", Commands()[0]);
    m_pScript->ClearCommands();
    // From a list with several entries, only the first address reaches the command, and the kind
    // (2) is passed through.
    EXPECT_EQ(1, m_session->ConnectRoomServer("10.0.0.1;;10.0.0.2", 7000, &pServers, &nCount, 3, "me", "pw", 2));
    EXPECT_EQ("ConnectRoomServer address=10.0.0.1 port=7000 conf=3 user=me kind=2", Commands()[0]);
    // A library result of -1 becomes 0 for the caller.
    ASSERT_EQ(0, m_pScript->RunScript("result ConnectRoomServer -1\n"));
    EXPECT_EQ(0, m_session->ConnectRoomServer("10.0.0.1", 7000, &pServers, &nCount, 3, "me", "pw", 0));
}

// ---------------------------------------------------------------------------------------------------------
// Room lists

TEST_F(ScriptedSessionTest, RoomListIsCopiedAndTheLibraryBufferFreed)
{
    // Each room line starts with the conference id and ends with the name, which may contain
    // spaces.
    ASSERT_EQ(0, m_pScript->RunScript("room 7 16 2 1 Board room\nroom 8 4 0 0 Secret room\n"));
    RoomInfo* pRooms = nullptr;
    int nCount = 0;
    // The password reaches the library as its MD5 hex digest, and the port is the configured 8875.
    ASSERT_TRUE(m_session->GetRoomList("10.0.0.1", "me", "pw", &pRooms, &nCount, 0, nullptr));
    ASSERT_EQ(2, nCount);
    EXPECT_EQ(7u, pRooms[0].ConfID);
    EXPECT_STREQ("Secret room", pRooms[1].szConfName);
    std::vector<std::string> commands = Commands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ("ListRooms server=10.0.0.1 port=8875 user=me digest=" + Md5Hex("pw") + " conf=0", commands[0]);
    EXPECT_EQ("FreeRoomList", commands[1]);
    EXPECT_TRUE(m_session->m_prompts.empty());
    delete[] pRooms;

    m_pScript->ClearCommands();
    // The alternative list call works the same way but records ListRoomsAlt instead.
    ASSERT_TRUE(m_session->GetRoomListAlt("10.0.0.1", "me", "pw", &pRooms, &nCount, 0, nullptr));
    EXPECT_EQ(0u, Commands()[0].find("ListRoomsAlt "));
    delete[] pRooms;
}

TEST_F(ScriptedSessionTest, RoomListFailuresShowTheirTextThenNoRooms)
{
    struct Case
    {
        int nResult;
        const char* pszKey; // null: no error prompt
    };
    // Result 0 with no rooms scripted still fails, and it shows no error text of its own. -3 and
    // 0x8009 share IDS_MES14.
    const Case cases[] = {{0, nullptr},          {-1, "IDS_MES8"},      {-2, "IDS_MES9"},
                          {-4, "IDS_MES10"},     {0x8003, "IDS_MES11"}, {0x8005, "IDS_MES12"},
                          {0x8007, "IDS_MES85"}, {-3, "IDS_MES14"},     {0x8009, "IDS_MES14"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nResult);
        char szScript[64];
        snprintf(szScript, sizeof(szScript), "result ListRooms %d\n", c.nResult);
        ASSERT_EQ(0, m_pScript->RunScript(szScript));
        m_session->m_prompts.clear();
        // The outputs start as a non-null pointer and a count of 5, so the checks below show that
        // a failure writes nullptr and 0.
        RoomInfo* pRooms = reinterpret_cast<RoomInfo*>(1);
        int nCount = 5;
        EXPECT_FALSE(m_session->GetRoomList("10.0.0.1", "me", "pw", &pRooms, &nCount, 0, nullptr));
        EXPECT_EQ(nullptr, pRooms);
        EXPECT_EQ(0, nCount);
        std::vector<std::string> expected;
        if (c.pszKey)
        {
            EXPECT_NE("Not found", Lang(c.pszKey));
            expected.push_back(Lang(c.pszKey));
        }
        // Every failure ends with the same fixed final prompt, shown after the mapped error text
        // when there is one.
        expected.push_back("无可用会议室");
        EXPECT_EQ(expected, m_session->m_prompts);
    }
}

TEST_F(ScriptedSessionTest, GuestRoomListUsesTheServerList)
{
    RoomInfo* pRooms = nullptr;
    int nCount = 0;
    // With no rooms scripted the call returns false, yet the free command is still recorded after
    // the list command.
    EXPECT_FALSE(m_session->GetServerRoomList("10.0.0.1", 0, &pRooms, &nCount));
    std::vector<std::string> commands = Commands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(0u, commands[0].find("ListServerRooms server=10.0.0.1 port=8875"));
    EXPECT_EQ("FreeServerRoomList", commands[1]);
}

// ---------------------------------------------------------------------------------------------------------
// Login

TEST_F(ScriptedSessionTest, LoginSendsTheDigestAndFillsTheRecord)
{
    // Runs kRoom directly instead of calling LoginToRoom, so the commands that login causes can be
    // inspected.
    ASSERT_EQ(0, m_pScript->RunScript(kRoom));
    uint16_t wLeft = 77;
    ASSERT_EQ(0, m_session->Login(7, "me", "secret", &wLeft, 0));
    std::vector<std::string> commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ("Login conf=7 user=me digest=" + Md5Hex("secret") + " kind=0", commands[0]);
    for (const std::string& c : commands)
        EXPECT_EQ(std::string::npos, c.find("secret")) << c;
    EXPECT_EQ(77, wLeft);

    ASSERT_NE(nullptr, m_session->GetLoginInfo());
    EXPECT_EQ(16, m_session->GetOwnUserId());
    EXPECT_EQ(0, m_session->GetOwnUserType());
    EXPECT_TRUE(m_session->IsOwnChair());
    ASSERT_NE(nullptr, m_session->GetOwnUser());
    EXPECT_EQ(16, m_session->GetOwnUser()->wUserID);
    // The own private-speak block sits at the start of the own user's abyUserData.
    EXPECT_EQ(reinterpret_cast<PrivateSpeakBlock*>(m_session->GetOwnUser()->abyUserData),
              m_session->GetOwnPrivateSpeak());
    EXPECT_EQ(m_session->GetLoginInfo()->byParams, m_session->GetConfParams());
    // With option 10 scripted as 0200 in kRoom, wMaxSpeakers reads 2.
    EXPECT_EQ(2, m_session->GetConfOptions()->wMaxSpeakers);

    // The main frame's part: cycle, layout, skin lock, co-browse address, own user data cleared.
    const std::vector<std::string> services = {
        "StartVideoCycle list 6000", "AddCycleUser 16 mask=0",  "AddCycleUser 24 mask=5",
        "SetDefaultLayout 3",        "SetSkinLock 0", "SetWebStartAddress http://co.example",
    };
    // The cycle interval of 6 appears as 6000. Each member is added with its video mask: bob is
    // scripted with video=5, and me has none, so 0. The web start address comes from room
    // parameter 272.
    EXPECT_EQ(services, m_session->m_services);
    // 64 hex zeros means 32 bytes of the own user data, cleared with notify set.
    EXPECT_TRUE(HasCommand("SetUserData user=16 offset=0 notify=1 data=" + std::string(64, '0')));
    EXPECT_FALSE(HasCommand("SetConfParam")) << "two users: the room's defaults are left alone";
}

TEST_F(ScriptedSessionTest, LoginAloneSetsTheRoomDefaults)
{
    ASSERT_EQ(0, m_pScript->RunScript("login user 16\nmember 16 me\n"));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    // With the own user as the only member, parameters 270 and 271 are written with their room
    // defaults.
    EXPECT_TRUE(HasCommand("SetConfParam id=270 notify=1 data=01"));
    EXPECT_TRUE(HasCommand("SetConfParam id=271 notify=1 data=03"));
    // A member line without type= gives type 1, which is not chair.
    EXPECT_FALSE(m_session->IsOwnChair()) << "type 1 by default";
}

TEST_F(ScriptedSessionTest, LoginClearsALeftOverOwnScreenBroadcast)
{
    ASSERT_EQ(0, m_pScript->RunScript("login user 16\nmember 16 me\nmember 24 bob\nparam 0 100078563412\n"));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    EXPECT_TRUE(HasCommand("SetConfParam id=0 notify=0 data=000000000000"));

    m_pScript->ClearCommands();
    ASSERT_EQ(0, m_pScript->RunScript("param 0 180078563412\n"));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    EXPECT_FALSE(HasCommand("SetConfParam id=0")) << "another user's broadcast stays";
}

TEST_F(ScriptedSessionTest, NatModeChoosesLoginNat)
{
    // natmode=1 in the configuration file makes Login use LoginNat, and the kind (4) is passed
    // through unchanged.
    ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\nnatmode=1\r\n"));
    g_strConfigIni = m_dir.File("Com.ini").c_str();
    ASSERT_EQ(0, m_pScript->RunScript("login user 16\nmember 16 me\n"));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 4));
    EXPECT_EQ("LoginNat conf=7 user=me digest=" + Md5Hex("pw") + " kind=4", Commands()[0]);
}

TEST_F(ScriptedSessionTest, KickedLoginGivesTheLeftTimeAndNoUserList)
{
    // A Login result of 0x1000 is MH_ERR_KICKED. kicktime 125 is written into wLeft, and nothing
    // about the room is kept.
    ASSERT_EQ(0, m_pScript->RunScript("result Login 0x1000\nkicktime 125\nmember 16 me\n"));
    uint16_t wLeft = 0;
    EXPECT_EQ(MH_ERR_KICKED, m_session->Login(7, "me", "pw", &wLeft, 0));
    EXPECT_EQ(125, wLeft);
    EXPECT_EQ(nullptr, m_session->GetUserList());
    EXPECT_EQ(nullptr, m_session->GetLoginInfo());
    EXPECT_TRUE(m_session->m_services.empty());
    EXPECT_FALSE(m_session->GetReloginData().bValid);
}

TEST_F(ScriptedSessionTest, ReloginDataKeepTheKindAndTheSecretApartFromTheDigest)
{
    struct Case
    {
        const char* pszUser;
        const char* pszSecret;
        uint8_t bKind;
    };
    // Each kind keeps its own secret. The guest with an empty secret still gets the digest of the
    // empty string.
    const Case cases[] = {{"me", "userpw", MH_KIND_USER},
                          {"guest", "", MH_KIND_GUEST},
                          {"guest", "roompw", MH_KIND_GUEST_ROOM_PASSWORD},
                          {"me", "roompw", MH_KIND_USER_ROOM_PASSWORD}};
    ASSERT_EQ(0, m_pScript->RunScript("login user 16\nmember 16 me\n"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bKind);
        ASSERT_EQ(0, m_session->Login(9, c.pszUser, c.pszSecret, nullptr, c.bKind));
        const ReloginData& r = m_session->GetReloginData();
        EXPECT_TRUE(r.bValid);
        EXPECT_EQ(9u, r.dwConfID);
        EXPECT_STREQ(c.pszUser, r.strUser);
        EXPECT_STREQ(c.pszSecret, r.strPassword);
        EXPECT_EQ(Md5Hex(c.pszSecret), (LPCSTR)r.strDigest);
        EXPECT_EQ(c.bKind, r.bKind);

        // A relogin from the kept data repeats the very same login.
        m_pScript->ClearCommands();
        // Logging in again from the kept ReloginData must produce exactly the same Login command
        // as the first time.
        ASSERT_EQ(0, m_session->Login(r.dwConfID, CString(r.strUser), CString(r.strPassword), nullptr, r.bKind));
        char szExpected[160];
        snprintf(szExpected, sizeof(szExpected), "Login conf=9 user=%s digest=%s kind=%u", c.pszUser,
                 Md5Hex(c.pszSecret).c_str(), c.bKind);
        EXPECT_EQ(szExpected, Commands()[0]);
    }
    // A failed login keeps what the last good one used.
    ASSERT_EQ(0, m_pScript->RunScript("result Login 0x1002\n"));
    // A failed login (0x1002, bad user) leaves the relogin data of the last successful login
    // untouched.
    EXPECT_EQ(MH_ERR_BAD_USER, m_session->Login(5, "other", "x", nullptr, 0));
    EXPECT_EQ(9u, m_session->GetReloginData().dwConfID);
    EXPECT_STREQ("me", m_session->GetReloginData().strUser);
}

TEST_F(ScriptedSessionTest, NoSecretReachesTheLog)
{
    std::string strLog = m_dir.Dir() + "session.log";
    // The trace is sent to a file inside the test folder; the flags are switched back to the
    // debugger before closing, so later tests don't write to it.
    g_TraceLog.Open(strLog.c_str(), false);
    g_TraceLog.SetFlags(TRACE_FILE);
    ASSERT_EQ(0, m_pScript->RunScript(kRoom));
    ASSERT_EQ(0, m_pScript->RunScript("login ftp 127.0.0.1:9003\nlogin ftppwd ftpsecret\n"));
    m_session->Login(7, "me", "loginsecret", nullptr, 0);
    m_session->ObtainChair("chairsecret");
    g_TraceLog.SetFlags(TRACE_DEBUGGER);
    g_TraceLog.Close();
    std::string text = ReadWholeFile(strLog);
    // The log is expected to contain the login and ObtainChair traces, so it is not empty.
    EXPECT_NE(std::string::npos, text.find("dwConfeID=7")) << text;
    EXPECT_NE(std::string::npos, text.find("ObtainChair")) << text;
    // The four numbers are the avpwd, wbpwd, screenpwd and mediapwd values scripted in kRoom.
    for (const char* pszSecret : {"ftpsecret", "loginsecret", "chairsecret", "4660", "4661", "4662", "4663"})
        EXPECT_EQ(std::string::npos, text.find(pszSecret)) << pszSecret << " in\n" << text;
}

TEST_F(ScriptedSessionTest, LeaderSkinGoesToTheRoomAndEveryone)
{
    // A leader (GLVer=1, bLeader=1) writes its m_nSkin of 3 to parameter 1296 and sends code 294
    // to target 0, carrying data 33 for that skin.
    ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[OEMVersion]\r\nGLVer=1\r\nbLeader=1\r\n"));
    g_strConfigIni = m_dir.File("Com.ini").c_str();
    m_session->m_nSkin = 3;
    ASSERT_EQ(0, m_pScript->RunScript(kRoom));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    EXPECT_TRUE(HasCommand("SetConfParam id=1296 notify=0 data=03"));
    EXPECT_TRUE(HasCommand("SendData target=0 code=294 data=33"));

    // A follower takes the room's skin.
    ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[OEMVersion]\r\nGLVer=1\r\nbLeader=0\r\n"));
    g_strConfigIni = m_dir.File("Com.ini").c_str();
    m_session->m_services.clear();
    m_pScript->ClearCommands();
    // A follower takes skin 5 from parameter 1296 and sends nothing to the room.
    ASSERT_EQ(0, m_pScript->RunScript("param 1296 05\n"));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    EXPECT_FALSE(HasCommand("SendData"));
    EXPECT_NE(m_session->m_services.end(),
              std::find(m_session->m_services.begin(), m_session->m_services.end(), "SetSkinIndex 5"));
}

TEST_F(ScriptedSessionTest, ReleaseForgetsTheLoginAndGuardedCallsDoNothing)
{
    LoginToRoom();
    // After release, the conference, login record and user list are gone. Guarded calls return 0,
    // Login returns MH_ERR_NOT_CONNECTED, and ConnectBestServer returns -1.
    m_session->ConfRelease();
    EXPECT_EQ(nullptr, m_session->GetConference());
    EXPECT_EQ(nullptr, m_session->GetLoginInfo());
    EXPECT_EQ(nullptr, m_session->GetUserList());
    EXPECT_EQ(0, m_session->SendData(0, DM_CHAT, "x", 1));
    EXPECT_EQ(0, m_session->LockConf());
    EXPECT_EQ(0, m_session->SetChatMode(1));
    EXPECT_EQ(MH_ERR_NOT_CONNECTED, m_session->Login(7, "me", "pw", nullptr, 0));
    CString strError;
    EXPECT_EQ(-1, m_session->ConnectBestServer("10.0.0.1", strError, 0));
    ConfUserInfo* pUsers = nullptr;
    EXPECT_EQ(0, m_session->CopyUserList(&pUsers));
    m_session->ConfRelease(); // twice is harmless
}

// ---------------------------------------------------------------------------------------------------------
// Commands

TEST_F(ScriptedSessionTest, CommandsReachTheLibraryInItsOrder)
{
    LoginToRoom();
    m_session->AwardSpeek(24, 2);
    m_session->ObtainLeading();
    m_session->AbandonLeading();
    m_session->AwardLeading(24, 1);
    m_session->BroadcastVideo(25, 1);
    m_session->UpdateDevice(1, 0, 2, 1, 3, 2); // video first here, audio first at the library
    m_session->AbandonChair();
    m_session->KickUser(24, 5, "bye");
    m_session->LockConf();
    m_session->UnlockConf();
    // A data message that is sent returns 1; DM_CHAT is recorded as code 257.
    EXPECT_EQ(1, m_session->SendData(24, DM_CHAT, "\x01\x02", 2));
    m_session->SetRecordAllowed(0);
    m_session->SetChatMode(2);
    m_session->SetSkinParam(4);
    m_session->SetSkinLockParam(1);
    m_session->RequestTVWallConfig(40);
    PrivateSpeakBlock block = {5, 0, 2};
    m_session->SetUserPrivateSpeak(24, &block);
    // SetRecordAllowed and SetChatMode write parameters 270 and 271 with notify set, while the
    // skin calls write 1296 and 1297 without it. RequestTVWallConfig sends code 279 with no data,
    // recorded as "-". The private-speak block is written at offset 0 of user 24's data.
    const std::vector<std::string> expected = {
        "AwardSpeak user=24 status=2",
        "ObtainLeading",
        "AbandonLeading",
        "AwardLeading user=24 status=1",
        "BroadcastVideo media=25 on=1",
        "UpdateDevice audio=0 video=1 videocount=2 videoindex=1 audiocount=3 audioindex=2",
        "AbandonChair",
        "KickUser user=24 lefttime=5 reason=bye",
        "LockConf lock=1",
        "LockConf lock=0",
        "SendData target=24 code=257 data=0102",
        "SetConfParam id=270 notify=1 data=00",
        "SetConfParam id=271 notify=1 data=02",
        "SetConfParam id=1296 notify=0 data=04",
        "SetConfParam id=1297 notify=0 data=01",
        "SendData target=40 code=279 data=-",
        "SetUserData user=24 offset=0 notify=1 data=050000000000000002",
    };
    EXPECT_EQ(expected, Commands());
}

// A data message meant for one user (a ballot, an answer, a file notice, ...) goes to that user alone: sent
// to everyone (0) or to the chairs (1) it would reach the whole room, so it is not sent at all. The messages
// for the room go to those targets as before.
TEST_F(ScriptedSessionTest, AMessageForOneUserNeverGoesToAGroup)
{
    LoginToRoom();
    const uint16_t kOneUser[] = {DM_DEVICE_GETPARAM,
                                 DM_DEVICE_RESPPARAM,
                                 DM_DEVICE_SETPARAM,
                                 DM_PTZ,
                                 DM_SCREEN_CONTROL,
                                 DM_REMOTE_CONTROL_REQUEST,
                                 DM_REMOTE_CONTROL_ANSWER,
                                 DM_FILE_SEND,
                                 DM_FILE_RECV,
                                 DM_PRIVATE_SPEAK_ENTER,
                                 DM_PRIVATE_SPEAK_EXIT,
                                 DM_TVWALL_CONFIG,
                                 DM_TVWALL_QUERY,
                                 DM_TVWALL_REPORT,
                                 DM_VOTE_CAST};
    for (uint16_t wCode : kOneUser)
    {
        SCOPED_TRACE(wCode);
        m_pScript->ClearCommands();
        EXPECT_EQ(0, m_session->SendData(0, wCode, "\x01", 1));
        EXPECT_EQ(0, m_session->SendData(1, wCode, "\x01", 1));
        EXPECT_TRUE(Commands().empty());
        EXPECT_EQ(1, m_session->SendData(24, wCode, "\x01", 1));
        EXPECT_EQ(std::vector<std::string>{"SendData target=24 code=" + std::to_string(wCode) + " data=01"},
                  Commands());
    }
    const uint16_t kForTheRoom[] = {
        DM_CHAT,    DM_LAYOUT,  DM_SCREEN_BROADCAST, DM_MEDIA_SHARE, DM_SWITCH_CONF, DM_PRIVATE_SPEAK_LEAVE,
        DM_TV_USER, DM_DISMISS, DM_COBROWSE,         DM_VOTE_START,  DM_SKIN_CHANGE, DM_VOTE_NOTE,
        DM_CLAP};
    for (uint16_t wCode : kForTheRoom)
    {
        SCOPED_TRACE(wCode);
        m_pScript->ClearCommands();
        // Messages for the room are accepted for both group targets, which gives one command each.
        EXPECT_EQ(1, m_session->SendData(0, wCode, "\x01", 1));
        EXPECT_EQ(1, m_session->SendData(1, wCode, "\x01", 1));
        EXPECT_EQ(2u, Commands().size());
    }
    // A file offer (kind 0) may go to everyone at once; its notices (withdrawn 1, ready 2) go to one receiver.
    m_pScript->ClearCommands();
    EXPECT_EQ(1, m_session->SendData(0, DM_FILE_SEND, "\x00", 1));
    // The first data byte tells an offer (0, allowed to everyone) from a notice (2, refused for
    // target 0).
    EXPECT_EQ(0, m_session->SendData(0, DM_FILE_SEND, "\x02", 1));
    EXPECT_EQ(std::vector<std::string>{"SendData target=0 code=" + std::to_string(DM_FILE_SEND) + " data=00"},
              Commands());
}

TEST_F(ScriptedSessionTest, RequestSpeekAppliesWithdrawsOrRefusesAtTheMaximum)
{
    struct Case
    {
        uint8_t bState;
        int nSpeakers;
        const char* pszCommand; // null: refused with a prompt
    };
    // The maximum is 2, from option 10 scripted as 0200. States: 0 not speaking, 1 waiting, 2
    // speaking.
    const Case cases[] = {
        {0, 2, nullptr},                 // maximum 2 reached
        {0, 3, nullptr},                 // beyond it
        {0, 1, "RequestSpeak apply=1"},  // below
        {1, 2, "RequestSpeak apply=0"},  // waiting: withdraw, whatever the count
        {2, 5, "RequestSpeak apply=0"},  // speaking: give the right back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << int(c.bState) << " " << c.nSpeakers);
        char szRoom[128];
        snprintf(szRoom, sizeof(szRoom), "login user 16\noption 10 0200\nmember 16 me speak=%u\nmember 24 bob\n",
                 c.bState);
        // The conference is rebuilt while a ScriptedMoothub object is alive, so ConfInit creates a
        // scripted conference again.
        m_session->ConfRelease();
        {
            ScriptedMoothub scripted;
            m_session->ConfInit();
        }
        // The old script pointer belonged to the released conference, so it is fetched again.
        m_pScript = ScriptedMoothub::ScriptOf(m_session->GetConference());
        ASSERT_NE(nullptr, m_pScript);
        ASSERT_EQ(0, m_pScript->RunScript(szRoom));
        ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
        m_pScript->ClearCommands();
        m_session->m_prompts.clear();
        // Set after login so that the speaker count is exactly the one each case needs.
        m_session->m_nSpeakers = c.nSpeakers;
        m_session->RequestSpeek();
        if (c.pszCommand)
        {
            EXPECT_EQ(std::vector<std::string>{c.pszCommand}, Commands());
            EXPECT_TRUE(m_session->m_prompts.empty());
        }
        else
        {
            EXPECT_TRUE(Commands().empty());
            ASSERT_EQ(1u, m_session->m_prompts.size());
            CString strText;
            // The expected prompt is the language text formatted with the maximum of 2.
            strText.Format(GetLangString("IDS_MAX_SPEAK_AUDIOS"), 2);
            EXPECT_EQ((LPCSTR)strText, m_session->m_prompts[0]);
            EXPECT_NE(std::string::npos, m_session->m_prompts[0].find('2'));
        }
    }
}

// A language file whose speaker-limit text asks for more than the one number given: it is shown as it is.
TEST_F(ScriptedSessionTest, ASpeakerLimitTextWithOtherConversionsIsShownAsItIs)
{
    TempDir dir("speaklimit");
    const std::string strLang = dir.File("Lang.ini");
    WriteWholeFile(strLang, "[String]\r\nIDS_MAX_SPEAK_AUDIOS=at most %s of %d\r\n");
    const CString strOldLang = g_strLangFile;
    g_strLangFile = strLang.c_str();
    m_session->ConfRelease();
    {
        ScriptedMoothub scripted;
        m_session->ConfInit();
    }
    m_pScript = ScriptedMoothub::ScriptOf(m_session->GetConference());
    ASSERT_NE(nullptr, m_pScript);
    ASSERT_EQ(0, m_pScript->RunScript("login user 16\noption 10 0200\nmember 16 me\nmember 24 bob\n"));
    ASSERT_EQ(0, m_session->Login(7, "me", "pw", nullptr, 0));
    m_session->m_prompts.clear();
    m_session->m_nSpeakers = 2;
    m_session->RequestSpeek();
    g_strLangFile = strOldLang;
    // A text with conversions beyond the one number is shown unformatted, exactly as the file
    // holds it.
    EXPECT_EQ(std::vector<std::string>{"at most %s of %d"}, m_session->m_prompts);
}

TEST_F(ScriptedSessionTest, RecvVideoOfAnOwnCameraNeverReachesTheLibrary)
{
    LoginToRoom();
    struct Case
    {
        uint16_t wMedia;
        uint8_t bOn;
        const char* pszEvent;   // delivered at once, or ""
        const char* pszCommand; // or ""
    };
    // Media 0 does nothing. Media 16 and 23 are answered at once with an event and reach no
    // library call. Media 24 goes to the library. Switching off 26 or 17 gives only an event.
    const Case cases[] = {
        {0, 1, "", ""},
        {16, 1, "video 16 0 123", ""},
        {23, 1, "video 23 0 123", ""},
        {24, 1, "", "RecvVideo media=24"},
        {26, 0, "video 26 0 0", ""},
        {17, 0, "video 17 0 0", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wMedia);
        m_session->m_events.clear();
        m_pScript->ClearCommands();
        m_session->RecvVideo(c.wMedia, c.bOn);
        EXPECT_EQ(*c.pszEvent ? std::vector<std::string>{c.pszEvent} : std::vector<std::string>{},
                  m_session->m_events);
        EXPECT_EQ(*c.pszCommand ? std::vector<std::string>{c.pszCommand} : std::vector<std::string>{}, Commands());
    }
}

TEST_F(ScriptedSessionTest, MarqueeIsCutAndReadBack)
{
    LoginToRoom();
    std::string strLong(300, 'm');
    m_session->SetMarquee(strLong.c_str(), 1);
    // 300 characters are cut to 241, so the length byte is f1 (241), followed by 241 bytes of
    // text.
    EXPECT_EQ("SetConfParam id=13 notify=1 data=f1" + HexOf(strLong.data(), 241), Commands().at(0));
    m_pScript->ClearCommands();
    // Switched on without a text, nothing is written.
    m_session->SetMarquee(nullptr, 1);
    EXPECT_TRUE(Commands().empty()) << "on without a text writes nothing";
    // Switched off, the length 0 is written and the text is ignored.
    m_session->SetMarquee("ignored", 0);
    EXPECT_EQ("SetConfParam id=13 notify=1 data=00", Commands().at(0));
    m_pScript->ClearCommands();
    m_session->SetMarquee("Hello", 1);
    // The length byte 05 is followed by the five bytes of "Hello".
    EXPECT_EQ("SetConfParam id=13 notify=1 data=0548656c6c6f", Commands().at(0));

    // The setter's block changes at once.
    char sz[16] = {0};
    // GetMarquee returns the number of bytes copied; with a buffer of 16 the text is terminated.
    EXPECT_EQ(5, m_session->GetMarquee(sz, sizeof(sz)));
    EXPECT_STREQ("Hello", sz);
    char szSmall[4] = {0, 0, 0, 'x'};
    // A 3-byte buffer receives "Hel" with no terminator, and the fourth byte 'x' stays untouched.
    EXPECT_EQ(3, m_session->GetMarquee(szSmall, 3));
    EXPECT_EQ(0, memcmp(szSmall, "Helx", 4));
    // A length byte beyond the field is bounded by it.
    m_session->GetConfParams()[CP_MARQUEE] = 0xff;
    std::vector<char> big(400);
    EXPECT_EQ(241, m_session->GetMarquee(big.data(), (int)big.size()));
}

TEST_F(ScriptedSessionTest, MarqueeAndParametersBeforeLoginAreEmpty)
{
    char sz[8];
    // Before login every getter returns 0 or false.
    EXPECT_EQ(0, m_session->GetMarquee(sz, sizeof(sz)));
    EXPECT_FALSE(m_session->IsRecordAllowed());
    EXPECT_EQ(0, m_session->GetChatMode());
    EXPECT_EQ(0, m_session->IsConfLocked());
    EXPECT_EQ(0, m_session->GetOwnSpeakState());
    ConfUserInfo info;
    memset(&info, 0xab, sizeof(info));
    // Before login GetOwnUserInfo returns 0 and leaves the 0xab filler in place.
    EXPECT_EQ(0, m_session->GetOwnUserInfo(&info));
    EXPECT_EQ(0xab, (uint8_t)info.szUserName[0]) << "the buffer stays untouched";
}

TEST_F(ScriptedSessionTest, RequestIdsCountInTheLowWordOnly)
{
    LoginToRoom();
    // The high word is the own id 16. The low word is 0x8000 plus a counter that starts at 1, cut
    // to 16 bits. So counter 0x8000 gives 0x0000, counter 0xffff gives 0x7fff, and the counter
    // then wraps to 0, which gives 0x8000.
    EXPECT_EQ((16u << 16) | 0x8001u, m_session->NextRequestId());
    EXPECT_EQ((16u << 16) | 0x8002u, m_session->NextRequestId());
    uint32_t dwId = 0;
    for (int i = 3; i <= 0x8000; ++i)
        dwId = m_session->NextRequestId();
    EXPECT_EQ((16u << 16) | 0x0000u, dwId) << "counter 0x8000 wraps the low word";
    for (int i = 0x8001; i <= 0xffff; ++i)
        dwId = m_session->NextRequestId();
    EXPECT_EQ((16u << 16) | 0x7fffu, dwId);
    EXPECT_EQ((16u << 16) | 0x8000u, m_session->NextRequestId()) << "the counter itself wraps to 0";
}

TEST_F(ScriptedSessionTest, TVUserListKeepsOneEntryPerIdAcrossThreads)
{
    // With an empty list, the first TV user and the count are both 0.
    EXPECT_EQ(0, m_session->GetFirstTVUser());
    EXPECT_EQ(0, m_session->GetTVUserCount());
    m_session->AddTVUser(40);
    m_session->AddTVUser(48);
    // A duplicate id is ignored, so the count stays 2 and 40 stays first.
    m_session->AddTVUser(40);
    EXPECT_EQ(2, m_session->GetTVUserCount());
    EXPECT_EQ(40, m_session->GetFirstTVUser());
    EXPECT_TRUE(m_session->HasTVUser(48));
    EXPECT_FALSE(m_session->HasTVUser(56));

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            // Four threads each add ids 100 to 299 two or three times. Only one entry per id may
            // remain: 200 new entries plus 40 and 48 make 202.
            for (int i = 0; i < 500; ++i)
                m_session->AddTVUser(uint16_t(100 + i % 200));
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_EQ(202, m_session->GetTVUserCount());
    std::vector<uint16_t> ids(202);
    // The earlier entries keep their insertion order; the threaded ones are sorted before
    // checking, because the thread order varies.
    m_session->CopyTVUsers(ids.data());
    EXPECT_EQ(40, ids[0]);
    EXPECT_EQ(48, ids[1]);
    std::sort(ids.begin() + 2, ids.end());
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(100 + i, ids[size_t(i) + 2]);
}

TEST_F(ScriptedSessionTest, ChangePasswordNeedsTheOwnName)
{
    // Before login there is no own record, so nothing is sent.
    m_session->ChangePassword("a", "b", "b");
    EXPECT_TRUE(Commands().empty()) << "no own record: nothing happens";
    LoginToRoom();
    m_session->ChangePassword("old", "new", "new");
    // Only the own user name is recorded; none of the three passwords appears in the command.
    EXPECT_EQ(std::vector<std::string>{"ChangePassword user=me"}, Commands());
}

TEST_F(ScriptedSessionTest, CopyUserListAndOwnRecord)
{
    LoginToRoom();
    ConfUserInfo* pUsers = nullptr;
    // CopyUserList returns the count and a new array, freed with delete[], in the order the
    // members were scripted.
    ASSERT_EQ(2, m_session->CopyUserList(&pUsers));
    EXPECT_EQ(16, pUsers[0].wUserID);
    EXPECT_EQ(24, pUsers[1].wUserID);
    delete[] pUsers;
    ConfUserInfo own;
    ASSERT_EQ(1, m_session->GetOwnUserInfo(&own));
    EXPECT_STREQ("me", own.szUserName);
    // An unknown user id gives nullptr, while a known member gives its block.
    EXPECT_EQ(nullptr, m_session->GetUserPrivateSpeak(99));
    EXPECT_NE(nullptr, m_session->GetUserPrivateSpeak(24));
    EXPECT_FALSE(m_session->IsInPrivateSpeak());
}

TEST_F(ScriptedSessionTest, UpgradeQueriesCarryTheOwnVersionAndDismissForwardsTheDigest)
{
    m_session->LoadSettings(ClientIni("Version=2.0.0.1\r\nclientguid=01234567-89ab-cdef-0123-456789abcdef\r\n").c_str());
    UpgradeInfo info;
    memset(&info, 0, sizeof(info));
    m_session->GetUpgradeInfo(&info, "10.0.0.5", 8876);
    m_session->QueryUpgrade(&info);
    // The caller passes an already computed digest, and it is forwarded unchanged.
    m_session->DismissConf("me", Md5Hex("pw").c_str());
    // UseRoomServer(nullptr) returns 0 and records nothing, so only three commands remain.
    EXPECT_EQ(0, m_session->UseRoomServer(nullptr));
    std::vector<std::string> commands = Commands();
    ASSERT_EQ(3u, commands.size());
    EXPECT_EQ("GetUpgradeInfo server=10.0.0.5 port=8876 version=2.0.0.1", commands[0]);
    EXPECT_EQ("QueryUpgrade version=2.0.0.1", commands[1]);
    EXPECT_EQ("DismissConf user=me digest=" + Md5Hex("pw"), commands[2]);
}
