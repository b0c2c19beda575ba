// The player's pause, seek and stop while the replay panel's command queue is full and the play thread waits
// for room in it: each returns instead of waiting for a thread that waits for the UI thread. A burst of
// layout records does not hold back the chat recorded after it.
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

TEST_F(PlayerQueueTest, TheChatAfterABurstOfLayoutRecordsShowsWhilePlaying)
{
    // A thousand layout records within a second, switching layouts and names, then a chat message; videos
    // go on for eight seconds more.
    std::vector<TimedRecord> records;
    for (DWORD i = 0; i < 1000; ++i)
    {
        ConfLayoutRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.block.bMode = (uint8_t)(i % 2 == 0 ? 13 : 1);
        rec.block.bMainDisplay = 2;
        rec.block.wAreaWidth = 800;
        rec.block.wAreaHeight = 600;
        rec.block.wRefHeight = 768;
        rec.block.wSplitter = 500;
        for (int k = 0; k < CONF_LAYOUT_SLOTS; ++k)
            SetConfLayoutTitle(rec, k, (std::string(i % 2 == 0 ? "user " : "guest ") + std::to_string(k)).c_str());
        records.push_back({i, REC_STREAM_COMMAND, REC_FLAG_KEY, std::string((const char*)&rec, sizeof(rec))});
    }
    const COLORREF crText = RGB(0, 0, 255);
    const DWORD dwChat = 1100, dwLast = 9100;
    records.push_back({dwChat, REC_STREAM_CHAT, 1, std::string((const char*)&crText, 4)});
    records.push_back({dwChat, REC_STREAM_CHAT, 2, std::string((const char*)&crText, 4)});
    records.push_back({dwChat, REC_STREAM_CHAT, 3, "Alice 10:00"});
    records.push_back({dwChat, REC_STREAM_CHAT, 4, "after the burst"});
    for (DWORD t = dwChat + 500; t <= dwLast; t += 500)
        records.push_back({t, REC_STREAM_VIDEO, REC_FLAG_KEY, "frame"});
    std::string strPath = Recording("burst.vrf", records);

    // Played in real time: the chat line shows while the videos after it still play, not once the recording
    // has run out.
    TestClock::UseReal();
    CDlgPlayer& player = Player(strPath);
    ASSERT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    CRichEditCtrl& chat = player.ReplayPanel().ChatPane()->TextControl();
    auto chatText = [&] {
        CString str;
        chat.GetWindowText(str);
        return std::string(str);
    };
    bool bShown = PumpUntil(
        [&] {
            return chatText().find("after the burst") != std::string::npos ||
                   player.GetState() != CDlgPlayer::STATE_PLAYING;
        },
        60000);
    ASSERT_TRUE(bShown);
    EXPECT_NE(std::string::npos, chatText().find("after the burst"));
    EXPECT_LT(player.GetPosition(), dwLast) << "the chat showed only after the recording had played to its end";
    EXPECT_EQ(CDlgPlayer::STATE_PLAYING, player.GetState());
    EXPECT_EQ(1, player.ReplayPanel().CurrentBlock().bMode);
    EXPECT_EQ("guest 0", std::string(player.ReplayPanel().VideoWindow(0)->GetCaption()));
}
