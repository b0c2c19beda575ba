// The player's pause, seek and stop while the replay panel's command queue is full and the play thread waits
// for room in it: each returns instead of waiting for a thread that waits for the UI thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfLayoutRecord.h"
#include "FinishesWithin.h"
#include "PlayerFixture.h"
#include "RecFormat.h"

class PlayerQueueTest : public PlayerFixture
{
};

TEST_F(PlayerQueueTest, PauseSeekAndStopEndWhileTheCommandQueueIsFull)
{
    // More command records than the queue holds, each a millisecond after the last.
    std::vector<TimedRecord> records;
    const std::string strBlock(CONF_LAYOUT_BLOCK_BYTES, '\0');
    for (DWORD i = 0; i < 1100; ++i)
        records.push_back({i, REC_STREAM_COMMAND, REC_FLAG_KEY, strBlock});
    std::string strPath = Recording("full queue.vrf", records);
    enum
    {
        OP_PAUSE,
        OP_SEEK,
        OP_STOP
    };
    for (int op : {OP_PAUSE, OP_SEEK, OP_STOP})
    {
        SCOPED_TRACE(op);
        const LONG nStart = m_pPlayer ? m_pPlayer->ReplayPanel().DispatchCount() : 0;
        if (!m_pPlayer)
            Player(strPath);
        else
            m_pPlayer->OpenFile(strPath.c_str());
        CDlgPlayer& player = *m_pPlayer;
        ASSERT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
        // The whole recording is due at once and no message is pumped: the queue fills and the play thread
        // waits for the UI thread to drain it.
        // The reader times the records from the first one delivered.
        ASSERT_TRUE(WaitDispatched(nStart + 1));
        TestClock::Advance(5000);
        LONG nLast = -1;
        for (int i = 0; i < 200 && player.ReplayPanel().DispatchCount() != nLast; ++i)
        {
            nLast = player.ReplayPanel().DispatchCount();
            Sleep(50);
        }
        ASSERT_GT(nLast - nStart, (LONG)CDlgReplayPanel::QUEUE_BUFFERS);
        ASSERT_LT(nLast - nStart, 1100);
        // A pause touches no window: it runs on a guarded thread. A seek and a stop move windows of the UI
        // thread, so they run on it; a hang there ends the entry by its time-out.
        if (op == OP_PAUSE)
            EXPECT_TRUE(FinishesWithin(10000, [&] { player.Pause(FALSE); }));
        else if (op == OP_SEEK)
            player.Seek(0);
        else
            player.Stop();
        EXPECT_GE(player.ReplayPanel().DroppedRecords(), 1);
        PumpFor(100);
    }
}
