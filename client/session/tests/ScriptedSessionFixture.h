// The session over the scripted conference back end, as a test fixture: a session whose conference object is
// scripted, its script, and the login to the room of kRoom.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "ScriptedMoothub.h"
#include "SessionFixture.h"
#include "SkinConfig.h"
#include "TempDir.h"
#include "TestFiles.h"

// The room most tests log in to: the own user 16 ("me", chair) and bob (24).
inline const char* const kRoom = R"(login confid 7
login name Board room
login user 16
login type 0
login av 127.0.0.1:9001
login avpwd 4660
login wb 127.0.0.1:9002
login wbpwd 4661
login screenpwd 4662
login mediapwd 4663
option 0 03
option 10 0200
param 272 687474703a2f2f636f2e6578616d706c65
member 16 me type=0
member 24 bob video=5 count=2
)";

// Each test gets a session whose conference object is scripted through ScriptedMoothub, settings
// files in its own temporary folder, and helpers that read the commands the scripted back end
// recorded.
class ScriptedSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test at once when the scripted back end cannot be loaded, since every later
        // step goes through it.
        ASSERT_TRUE(ScriptedMoothub::Available()) << "Moothub.dll or its test ordinals are missing";
        UseEnglishTexts();
        // The configuration file is written and g_strConfigIni pointed at it before the session is
        // made, so construction reads a file with only an empty [appinfo] section.
        ASSERT_TRUE(WriteWholeFile(m_dir.File("Com.ini"), "[appinfo]\r\n"));
        g_strConfigIni = m_dir.File("Com.ini").c_str();
        // ClientIni("") writes a client file with an empty [appinfo] section, so the session
        // starts from its built-in defaults.
        m_session = ScriptedMoothub::Make<CTestSession>(ClientIni("").c_str());
        ASSERT_NE(nullptr, m_session->GetConference());
        // The script handle is taken from the session's own conference object; tests drive the
        // back end and read its recorded commands through it.
        m_pScript = ScriptedMoothub::ScriptOf(m_session->GetConference());
        ASSERT_NE(nullptr, m_pScript);
    }
    void TearDown() override
    {
        // The session is destroyed while g_strConfigIni still names this test's file; the path is
        // cleared afterwards so no later test inherits it.
        m_session.reset();
        g_strConfigIni.Empty();
    }
    std::string ClientIni(const std::string& strAppinfo)
    {
        // Each call overwrites the same Quenlori.ini, so a later call replaces earlier values
        // rather than adding to them.
        EXPECT_TRUE(WriteWholeFile(m_dir.File("Quenlori.ini"), "[appinfo]\r\n" + strAppinfo));
        return m_dir.File("Quenlori.ini");
    }
    std::vector<std::string> Commands() const
    {
        return ScriptedMoothub::Commands(m_pScript);
    }
    bool HasCommand(const std::string& strPrefix) const
    {
        // A prefix match: "SetConfParam id=0" matches "SetConfParam id=0 notify=0 data=...".
        for (const std::string& c : Commands())
            if (c.compare(0, strPrefix.size(), strPrefix) == 0)
                return true;
        return false;
    }
    void LoginToRoom(const char* pszExtra = "")
    {
        // kRoom runs before pszExtra, so the extra script can add to or change what kRoom set up.
        ASSERT_EQ(0, m_pScript->RunScript(kRoom));
        ASSERT_EQ(0, m_pScript->RunScript(pszExtra));
        uint16_t wLeft = 0;
        // Conference 7 and user "me" match "login confid 7" and "member 16 me" in kRoom.
        ASSERT_EQ(0, m_session->Login(7, "me", "pw", &wLeft, 0));
        // Drops the commands that login produced, so a test sees only the ones its own steps
        // cause.
        m_pScript->ClearCommands();
    }

    TempDir m_dir{"ses"};
    std::unique_ptr<CTestSession> m_session;
    // Not owned; it points into the session's current conference, so a test that re-initialises
    // the conference must fetch it again.
    IConfScript* m_pScript = nullptr;
};
