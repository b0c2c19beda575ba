// A player window of one test, over recordings written in a scratch folder, with its hook calls and prompts
// recorded and the test clock standing still unless the test moves it.
#pragma once

#include "ClockTest.h"
#include "DlgPlayer.h"
#include "MessagePump.h"
#include "PlayerTestSupport.h"
#include "TempDir.h"

#include <memory>

class PlayerFixture : public ClockTest
{
protected:
    void SetUp() override
    {
        UsePlayerSkinAndTexts(0);
        if (RecordHooks())
            m_pHooks.reset(new HookRecorder);
        m_pAnswers.reset(new ModalAnswers);
    }
    void TearDown() override
    {
        m_pPlayer.reset();
        PumpFor(50);
        m_pAnswers.reset();
        m_pHooks.reset();
        ClockTest::TearDown();
    }
    virtual bool RecordHooks() const { return true; }

    // A recording in the scratch folder; the clock then stands still at a value of its own.
    std::string Recording(const std::string& strName, const std::vector<TimedRecord>& records,
                          uint32_t dwVersion = 6)
    {
        std::string strPath = m_dir.File(strName);
        std::string strError = WriteRecording(strPath, records, dwVersion);
        EXPECT_EQ("", strError);
        TestClock::SetManual(5000000);
        return strPath;
    }

    // The player window, made and shown as the program makes it (without its modal loop).
    CDlgPlayer& Player(const std::string& strFile = "")
    {
        m_pPlayer.reset(new CDlgPlayer(strFile.c_str()));
        EXPECT_TRUE(m_pPlayer->CreateModeless());
        m_pPlayer->ShowWindow(SW_SHOW);
        PumpFor(50);
        return *m_pPlayer;
    }

    bool WaitDispatched(LONG n)
    {
        return PumpUntil([&] { return m_pPlayer->ReplayPanel().DispatchCount() >= n; });
    }
    bool WaitStopped()
    {
        return PumpUntil([&] { return m_pPlayer->GetState() == CDlgPlayer::STATE_STOPPED; });
    }
    // Moves the clock on until n records have arrived.
    bool AdvanceUntilDispatched(LONG n, DWORD dwStep = 100)
    {
        return PumpUntil([&] {
            if (m_pPlayer->ReplayPanel().DispatchCount() >= n)
                return true;
            TestClock::Advance(dwStep);
            return false;
        });
    }

    TempDir m_dir{"player window"};
    std::unique_ptr<HookRecorder> m_pHooks;
    std::unique_ptr<ModalAnswers> m_pAnswers;
    std::unique_ptr<CDlgPlayer> m_pPlayer;
};
