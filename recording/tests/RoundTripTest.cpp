// Writer-to-reader round trips through both DLLs: several streams paced by the clock, the largest record,
// and an hour of recording whose index chains three blocks and serves seeks.
#include "RecFixture.h"
#include "TapeLibs.h"
#include "ClockTest.h"

#include "FinishesWithin.h"

#include <gtest/gtest.h>

namespace
{
// Zero-initialises the stream type and copies at most sizeof(szDesc) - 1 bytes, so the last byte
// keeps its zero and a long description stays terminated.
RecStreamType Stream(uint16_t wID, const char* pszDesc)
{
    RecStreamType t = {};
    t.wStreamID = wID;
    strncpy(t.szDesc, pszDesc, sizeof(t.szDesc) - 1);
    return t;
}

// One input record; dwTime is in milliseconds after the recording starts, added to the manual
// clock base of 100000 when written and to 500000 when played.
struct Timed
{
    uint32_t dwTime;
    uint16_t wID;
    uint32_t dwFlags;
    std::string strPayload;
};
// Closes a reader when the test leaves, also through a failed assertion.
struct OpenReader
{
    OpenReader(TapeLibs& l, void* hReader) : libs(l), h(hReader) {}
    // Before the reader is closed, the test clock goes back to real time, so the close does not
    // run against a manual or stepping clock that the test has left behind.
    ~OpenReader()
    {
        if (h)
        {
            TestClock::UseReal();
            libs.CloseReader(h);
        }
    }
    TapeLibs& libs;
    void* h;
};
} // namespace

// The members are built before SetUp, so each test gets fresh libraries, its own temporary
// directory and an empty collector; SetUp stops the test if any export is missing.
class RoundTripTest : public ClockTest
{
protected:
    void SetUp() override { ASSERT_TRUE(libs.Loaded()); }
    TapeLibs libs;
    TempDir dir;
    Collector collector;
};

TEST_F(RoundTripTest, SeveralStreamsComeBackInOrderAtTheirTimes)
{
    // Sorted by time, with several records sharing a time. Each stream's first record has flags 1
    // or 3, so the writer does not drop it as coming before a key; the last record is a 5000-byte
    // payload.
    const std::vector<Timed> input = {
        {0, 6, 1, "layout 0"},
        {0, 3, 1, "video key"},
        {0, 2, 1, "audio 0"},
        {20, 2, 2, "audio 1"},
        {40, 3, 0, "video delta"},
        {1000, 6, 0, "layout 1"},
        {1000, 8, 3, "chat kind 3"},
        {1500, 5, 1, "screen"},
        {1500, 7, 1, "media"},
        {2000, 6, 0, "layout 2"},
        {2750, 3, 1, std::string(5000, 'v')},
    };
    std::string path = dir.File("streams.vrf");
    TestClock::SetManual(100000);
    void* hw = libs.Create(path.c_str());
    ASSERT_NE(nullptr, hw);
    const RecStreamType streams[] = {Stream(2, "音频流"), Stream(3, "视频流"), Stream(5, "数据流"),
                                     Stream(6, "命令流"), Stream(7, "媒体流"), Stream(8, "聊天流")};
    for (const RecStreamType& t : streams)
        ASSERT_EQ(1, libs.AddStreamType(hw, &t));
    // The first record brings the 24,000-byte index block, and every record adds a 12-byte head
    // plus its payload. For example, "layout 0" makes the expected size the header size + 24000 +
    // 20.
    DWORD dwSize = FileSizeOf(path) + 24000;
    for (const Timed& r : input)
    {
        // The clock is set before WriteData so the record is stamped at that reading. Waiting for
        // the file to grow keeps the writer thread from seeing a later reading first.
        TestClock::Set(100000 + r.dwTime);
        ASSERT_EQ((int)r.strPayload.size(),
                  libs.WriteData(hw, r.wID, r.dwFlags, r.strPayload.data(), (WORD)r.strPayload.size()));
        dwSize += 12 + (DWORD)r.strPayload.size();
        ASSERT_TRUE(WaitForFileSize(path, dwSize)); // written at this clock reading
    }
    // The expected duration of 2750 is the last record's time minus the first record's time, 2750
    // - 0. The clock reading at close does not enter into it.
    TestClock::Set(103000);
    libs.Close(hw);

    // Playback times are measured on a new manual base, 500000, so a delivered time can only be
    // the stored offset and not the clock at which it was recorded.
    TestClock::SetManual(500000);
    void* hr = libs.Open(path.c_str(), Collector::Callback, &collector);
    ASSERT_NE(nullptr, hr);
    OpenReader guard(libs, hr);
    int nDuration = 0;
    libs.GetPlayDuration(hr, &nDuration);
    EXPECT_EQ(2750, nDuration);
    short nCount = 0;
    libs.GetStreamCount(hr, &nCount);
    EXPECT_EQ(6, nCount);
    libs.Play(hr);
    // When the time changes, the clock is first held 1 ms early for 20 ms to check that nothing of
    // the new time arrives too soon. A record that shares the previous record's time skips this
    // check and is only waited for.
    for (size_t i = 0; i < input.size(); i++)
    {
        if (i > 0 && input[i].dwTime != input[i - 1].dwTime)
        {
            TestClock::Set(500000 + input[i].dwTime - 1);
            Sleep(20);
            EXPECT_EQ(i, collector.Count()) << "record " << i << " came before its time";
        }
        TestClock::Set(500000 + input[i].dwTime);
        ASSERT_TRUE(collector.WaitForRecords(i + 1)) << "record " << i;
    }
    // The reader marks the end of playback with an all-zero callback, which the collector counts
    // in place of a record.
    ASSERT_TRUE(collector.WaitForEnd(1));
    std::vector<Delivery> got = collector.Records();
    ASSERT_EQ(input.size(), got.size());
    for (size_t i = 0; i < input.size(); i++)
    {
        // The delivered time equals the input offset. For example, the 5000-byte video record is
        // expected at 2750.
        Delivery expected{input[i].wID, input[i].dwFlags, input[i].strPayload, input[i].dwTime};
        EXPECT_EQ(expected, got[i]) << "record " << i;
    }
}

// The writer accepts payloads up to 63,994 bytes; the reader gives every one of them back.
TEST_F(RoundTripTest, LargestRecordsReadBack)
{
    std::string path = dir.File("large.vrf");
    void* hw = libs.Create(path.c_str());
    RecStreamType t = Stream(3, "视频流");
    libs.AddStreamType(hw, &t);
    std::vector<std::string> payloads;
    // 63994 is the largest payload the writer accepts; a one-byte record sits among the large
    // ones. The first record has flags 1, so it is kept as the key.
    for (int n : {63994, 63989, 63988, 1, 63994})
    {
        std::string p((size_t)n, '\0');
        // Each payload is filled with (i * 7 + n), so records of different lengths hold different
        // bytes, and a shifted or mixed-up payload fails the comparison.
        for (size_t i = 0; i < p.size(); i++)
            p[i] = (char)(i * 7 + n);
        payloads.push_back(p);
        ASSERT_EQ(n, libs.WriteData(hw, 3, 1, p.data(), (WORD)p.size()));
    }
    libs.Close(hw);
    // The written file is checked first, so a record lost by the writer is told apart from one
    // lost by the reader.
    ParsedFile written = ParseRecording(ReadWholeFile(path));
    ASSERT_TRUE(written.bOk) << written.strError;
    ASSERT_EQ(payloads.size(), written.records.size());
    // The clock moves 10 ms at each reading from 1000, so playback proceeds without the test
    // setting times.
    TestClock::SetStepping(1000, 10, 0xFFFF0000);
    void* hr = libs.Open(path.c_str(), Collector::Callback, &collector);
    ASSERT_NE(nullptr, hr);
    OpenReader guard(libs, hr);
    libs.Play(hr);
    ASSERT_TRUE(collector.WaitForEnd(1));
    std::vector<Delivery> got = collector.Records();
    ASSERT_EQ(payloads.size(), got.size());
    for (size_t i = 0; i < payloads.size(); i++)
        EXPECT_TRUE(payloads[i] == got[i].strPayload) << "record " << i;
}

// One hour of recording on a clock that moves a third of a second at every reading: the writer thread
// sees every second, so the index gets an entry per second in three chained blocks.
class HourRecording : public ClockTest
{
protected:
    static const DWORD kStart = 1000000;
    // An hour and half a second: the clock stops stepping at kEnd, and the tests expect the play
    // duration and the last entry's time to be 3600500.
    static const DWORD kEnd = kStart + 3600500;

    // The file is written once for both tests. If the libraries fail to load, s_file keeps bOk
    // false and each test stops at its first assertion.
    static void SetUpTestSuite()
    {
        s_pDir = new TempDir;
        s_strPath = s_pDir->File("hour.vrf");
        TapeLibs libs;
        if (!libs.Loaded())
            return;
        TestClock::SetManual(kStart);
        void* h = libs.Create(s_strPath.c_str());
        RecStreamType cmd = Stream(6, "命令流"), video = Stream(3, "视频流");
        libs.AddStreamType(h, &cmd);
        libs.AddStreamType(h, &video);
        // From here each clock reading adds 333 ms, up to kEnd.
        TestClock::SetStepping(kStart, 333, kEnd);
        libs.WriteData(h, 6, 1, "layout 0", 8);
        DWORD dwNext = 60000;
        int n = 1;
        while (TestClock::Peek() < kEnd)
        {
            // One record per minute. n is incremented before the stream is chosen, so "record 1"
            // goes to stream 3 as its key with flags 1, and the streams then alternate.
            if (TestClock::Peek() - kStart >= dwNext)
            {
                std::string p = "record " + std::to_string(n++);
                libs.WriteData(h, (n % 2) ? 6 : 3, 1, p.data(), (WORD)p.size());
                dwNext += 60000;
            }
            // The sleep gives the writer thread turns to read the clock, which is what moves the
            // stepping clock on.
            Sleep(1);
        }
        // "last" goes to stream 6, which already had its key in "layout 0", so flags 0 are kept.
        libs.WriteData(h, 6, 0, "last", 4);
        libs.Close(h);
        TestClock::UseReal();
        s_file = ParseRecording(ReadWholeFile(s_strPath));
    }
    static void TearDownTestSuite()
    {
        delete s_pDir;
        s_pDir = NULL;
    }

    static TempDir* s_pDir;
    static std::string s_strPath;
    static ParsedFile s_file;
};
TempDir* HourRecording::s_pDir = NULL;
std::string HourRecording::s_strPath;
ParsedFile HourRecording::s_file;

TEST_F(HourRecording, IndexHasAnEntryPerSecondInThreeChainedBlocks)
{
    ASSERT_TRUE(s_file.bOk) << s_file.strError;
    EXPECT_EQ(3600500u, s_file.dwDuration);
    ASSERT_EQ(3u, s_file.blocks.size());
    // (24000 - 20) / 16 = 1498.75: a block has a 20-byte head and 16-byte entries, so it holds
    // 1498 entries. The last block holds 3601 - 2 * 1498 = 605.
    EXPECT_EQ(1498u, s_file.blocks[0].wCount);
    EXPECT_EQ(1498u, s_file.blocks[1].wCount);
    EXPECT_EQ(605u, s_file.blocks[2].wCount); // 3,600 seconds and the entry at close
    EXPECT_EQ(0u, s_file.blocks[0].dwStart);
    EXPECT_EQ(0u, s_file.blocks[2].dwNext);
    EXPECT_EQ(2u, s_file.indexRecords.size()); // the chained blocks sit among the data records

    std::vector<ParsedEntry> all;
    for (size_t b = 0; b < s_file.blocks.size(); b++)
    {
        const ParsedBlock& block = s_file.blocks[b];
        EXPECT_EQ(1u, block.wType);
        EXPECT_EQ(24000u, block.dwSize);
        // A block's dwEnd equals the dwTo of its own last entry.
        EXPECT_EQ(block.entries.back().dwTo, block.dwEnd) << "block " << b;
        if (b > 0)
        {
            // Chained at the end of the file as it was when the previous block filled up.
            const ParsedEntry& last = s_file.blocks[b - 1].entries.back();
            // The next block is written where the file ended, which the previous block's last
            // entry records as its offset. Its first entry therefore points just past its own
            // 24,000 bytes.
            EXPECT_EQ(last.dwOffset, block.dwOffset) << "block " << b;
            EXPECT_EQ(last.dwTo, block.dwStart) << "block " << b;
            EXPECT_EQ(block.dwOffset + 24000, block.entries.front().dwOffset) << "block " << b;
        }
        all.insert(all.end(), block.entries.begin(), block.entries.end());
    }
    ASSERT_EQ(3601u, all.size());
    // The first entry covers no time: its dwFrom equals its dwTo.
    EXPECT_EQ(all[0].dwFrom, all[0].dwTo);
    for (size_t i = 0; i < all.size(); i++)
    {
        EXPECT_EQ(i + 1, all[i].dwSeq);
        if (i > 0)
        {
            EXPECT_EQ(all[i - 1].dwTo, all[i].dwFrom) << i;
            EXPECT_LE(all[i - 1].dwOffset, all[i].dwOffset) << i;
        }
        // Entries 1 to 3600 each end inside their own second; entry 3601 is the one written at
        // close, ending at 3600500.
        if (i < 3600)
        {
            EXPECT_EQ(i + 1, all[i].dwTo / 1000) << "entry " << i + 1 << " is not at its second";
        }
    }
    EXPECT_EQ(3600500u, all.back().dwTo);
    // The entry written at close points at the end of the file, so no record follows its offset.
    EXPECT_EQ(FileSizeOf(s_strPath), all.back().dwOffset);
    EXPECT_EQ("last", s_file.records.back().strPayload);
}

TEST_F(HourRecording, SeekLandsOnTheFirstRecordAfterTheCoveringEntry)
{
    ASSERT_TRUE(s_file.bOk) << s_file.strError;
    TapeLibs libs;
    ASSERT_TRUE(libs.Loaded());
    std::vector<ParsedEntry> all;
    for (const ParsedBlock& block : s_file.blocks)
        all.insert(all.end(), block.entries.begin(), block.entries.end());
    TestClock::SetManual(50000000);
    Collector collector;
    void* h = libs.Open(s_strPath.c_str(), Collector::Callback, &collector);
    ASSERT_NE(nullptr, h);
    OpenReader guard(libs, h);
    // The times include points near block boundaries (second 1498 and second 2996), a time just
    // after a minute record (3540000), and one near the close (3600400).
    for (DWORD t : {56500u, 61000u, 1498999u, 1800000u, 2996500u, 3000000u, 3540100u, 3600400u})
    {
        const ParsedEntry* pEntry = NULL;
        // Consecutive entries share an endpoint (dwTo = next dwFrom), so a time on a boundary
        // matches the earlier entry because the search takes the first match.
        for (const ParsedEntry& e : all)
        {
            if (e.dwFrom <= t && t <= e.dwTo)
            {
                pEntry = &e;
                break;
            }
        }
        ASSERT_NE(nullptr, pEntry) << t;
        const ParsedRecord* pExpected = NULL;
        // The expected record is the first data record at or after the entry's offset. When there
        // is none, as after the entry written at close, only the end of playback is expected.
        for (const ParsedRecord& r : s_file.records)
        {
            if (r.dwOffset >= pEntry->dwOffset)
            {
                pExpected = &r;
                break;
            }
        }
        // The record the play thread may hold falls due, so the pause inside the seek returns.
        TestClock::Advance(10000000);
        ASSERT_EQ(1, libs.Seek(h, (int)t)) << t;
        collector.Clear();
        libs.Play(h);
        if (pExpected)
        {
            ASSERT_TRUE(collector.WaitForRecords(1)) << t;
            Delivery got = collector.Records()[0];
            EXPECT_EQ(pExpected->strPayload, got.strPayload) << t;
            EXPECT_EQ(pExpected->dwTime, got.dwTime) << t;
            // The record the seek lands on is never earlier than the end of the entry that covers
            // the time.
            EXPECT_GE(got.dwTime, pEntry->dwTo) << t;
        }
        else
        {
            EXPECT_TRUE(collector.WaitForEnd(1)) << t;
            EXPECT_EQ(0u, collector.Count()) << t;
        }
    }
    TestClock::Advance(10000000);
    // 3700000 is beyond the 3600500 duration, so Seek returns 0.
    EXPECT_EQ(0, libs.Seek(h, 3700000));
}
