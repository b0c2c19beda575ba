// Tests of the reader through Tapescan's exports, on recordings built byte by byte from the format tables.
#include "VRecFileReader.h"
#include "RecFixture.h"
#include "TapeLibs.h"
#include "ClockTest.h"

#include "FinishesWithin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// Three streams registered out of id order, five records, one index block of three entries.
Fixture StandardFixture()
{
    Fixture f;
    f.streams = {{3, "视频流"}, {8, "聊天流"}, {2, "音频流"}};
    f.records = {{3, 1, 0, "v-key"},
                 {2, 1, 40, "a1"},
                 {8, 0x100, 1000, "chat"},
                 {3, 0, 1500, "v-delta"},
                 {2, 1, 2500, "a2"}};
    f.entries = {{1, 0, 1000, 2}, {2, 1000, 2000, 4}, {3, 2000, 3000, 5}};
    f.dwBlockStart = 0;
    f.dwBlockEnd = 3000;
    f.dwDuration = 2500;
    f.dwConfID = 4711;
    f.strConfName = "周会";
    f.texts[1] = "text two";
    f.dwReserved = 0xA5A5;
    return f;
}

// A clock that moves on by itself (10 ms at every reading), so records fall due whenever they are read.
void RunningClock()
{
    TestClock::SetStepping(1000, 10, 0xFFFF0000);
}

Delivery AsDelivery(const FixtureRecord& r)
{
    return Delivery{r.wStreamID, r.dwFlags, r.strPayload, r.dwTime};
}

class ReaderTest : public ClockTest
{
protected:
    void SetUp() override { ASSERT_TRUE(libs.Loaded()); }
    // A reader left open by a failed assertion is closed here, before the collector goes away.
    void TearDown() override
    {
        while (!open.empty())
            CloseGuarded(open.back());
        ClockTest::TearDown();
    }
    void* OpenFixture(const Fixture& f) { return OpenBytes(f.Build()); }
    void* OpenBytes(const std::string& bytes)
    {
        path = dir.File("fixture.vrf");
        WriteWholeFile(path, bytes);
        void* h = libs.Open(path.c_str(), Collector::Callback, &collector);
        if (h)
            open.push_back(h);
        return h;
    }
    void CloseGuarded(void* h)
    {
        for (size_t i = 0; i < open.size(); i++)
        {
            if (open[i] == h)
                open.erase(open.begin() + i);
        }
        PFN_TapescanClose pfnClose = libs.CloseReader;
        EXPECT_TRUE(FinishesWithin(20000, [=] { pfnClose(h); })) << "TapescanClose hung";
    }

    std::vector<void*> open;

    TapeLibs libs;
    TempDir dir;
    std::string path;
    Collector collector;
};
} // namespace

TEST_F(ReaderTest, ExportsOnlyTheTenOrdinals)
{
    EXPECT_EQ(nullptr, GetProcAddress(libs.hScan, MAKEINTRESOURCEA(11)));
    EXPECT_EQ(nullptr, GetProcAddress(libs.hScan, "TapescanOpen"));
    EXPECT_EQ(nullptr, GetProcAddress(libs.hForge, MAKEINTRESOURCEA(6)));
    EXPECT_EQ(nullptr, GetProcAddress(libs.hForge, "TapeforgeCreate"));
}

TEST_F(ReaderTest, NullHandleGivesZero)
{
    int n = 0;
    short c = 0;
    RecFileDesc desc;
    RecStreamType type;
    EXPECT_EQ(0, libs.GetPlayDuration(NULL, &n));
    EXPECT_EQ(0, libs.GetFileDesc(NULL, &desc));
    EXPECT_EQ(0, libs.GetStreamCount(NULL, &c));
    EXPECT_EQ(0, libs.GetStreamType(NULL, 1, &type));
    EXPECT_EQ(0, libs.Play(NULL));
    EXPECT_EQ(0, libs.Seek(NULL, 0));
    EXPECT_EQ(0, libs.Pause(NULL));
    EXPECT_EQ(0, libs.Rewind(NULL));
    libs.CloseReader(NULL);
    EXPECT_EQ(nullptr, libs.Open(NULL, Collector::Callback, &collector));
    EXPECT_EQ(nullptr, libs.Open(dir.File("missing.vrf").c_str(), Collector::Callback, &collector));
}

TEST_F(ReaderTest, ReportsDescriptionDurationAndStreamsInIdOrder)
{
    void* h = OpenFixture(StandardFixture());
    ASSERT_NE(nullptr, h);
    int nDuration = 0;
    EXPECT_EQ(1, libs.GetPlayDuration(h, &nDuration));
    EXPECT_EQ(2500, nDuration);
    RecFileDesc desc;
    memset(&desc, 0xCC, sizeof(desc));
    EXPECT_EQ(1, libs.GetFileDesc(h, &desc));
    EXPECT_EQ(6u, desc.layoutVersion);
    EXPECT_EQ(4711u, desc.ConfID);
    EXPECT_STREQ("周会", desc.ConfName);
    EXPECT_STREQ("", desc.text[0]);
    EXPECT_STREQ("text two", desc.text[1]);
    EXPECT_EQ(0xA5A5u, desc.reserved);

    short nCount = 0;
    EXPECT_EQ(1, libs.GetStreamCount(h, &nCount));
    EXPECT_EQ(3, nCount);
    struct
    {
        WORD wIndex;
        int nResult;
        WORD wID;
        const char* pszDesc;
    } cases[] = {{0, 0, 0, ""}, {1, 1, 2, "音频流"}, {2, 1, 3, "视频流"}, {3, 1, 8, "聊天流"}, {4, 0, 0, ""}};
    for (const auto& c : cases)
    {
        RecStreamType type = {};
        EXPECT_EQ(c.nResult, libs.GetStreamType(h, c.wIndex, &type)) << "index " << c.wIndex;
        if (c.nResult)
        {
            EXPECT_EQ(c.wID, type.wStreamID);
            EXPECT_STREQ(c.pszDesc, type.szDesc);
        }
    }
    CloseGuarded(h);
}

TEST_F(ReaderTest, DeliversEachRecordAtItsTimeThenOneEndAndPlaysAgain)
{
    Fixture f = StandardFixture();
    TestClock::SetManual(5000);
    void* h = OpenFixture(f);
    ASSERT_NE(nullptr, h);
    Sleep(50);
    EXPECT_EQ(0u, collector.Count()); // nothing before Play
    EXPECT_EQ(1, libs.Play(h));
    ASSERT_TRUE(collector.WaitForRecords(1));
    // Each record waits until the clock has moved on by its time since the first.
    for (size_t i = 1; i < f.records.size(); i++)
    {
        TestClock::Set(5000 + f.records[i].dwTime - 1);
        Sleep(30);
        EXPECT_EQ(i, collector.Count()) << "record " << i << " came early";
        TestClock::Set(5000 + f.records[i].dwTime);
        ASSERT_TRUE(collector.WaitForRecords(i + 1)) << "record " << i;
    }
    ASSERT_TRUE(collector.WaitForEnd(1));
    std::vector<Delivery> expected;
    for (const FixtureRecord& r : f.records)
        expected.push_back(AsDelivery(r));
    EXPECT_EQ(expected, collector.Records());
    Sleep(50);
    EXPECT_EQ(1, collector.Ends());

    // Play again: from the first record, at the recorded pace from now.
    TestClock::Set(20000);
    EXPECT_EQ(1, libs.Play(h));
    ASSERT_TRUE(collector.WaitForRecords(6));
    Sleep(30);
    EXPECT_EQ(6u, collector.Count());
    TestClock::Set(20040);
    ASSERT_TRUE(collector.WaitForRecords(7));
    EXPECT_EQ(expected[0], collector.Records()[5]);
    EXPECT_EQ(expected[1], collector.Records()[6]);
    CloseGuarded(h);
}

// A record far ahead of the one before it (a long gap in a recording, or a corrupt time) does not hold up
// Pause, Seek or Rewind: each returns at once, the awaited record is not delivered, and Play goes on from
// where the call left playback (the pacing restarts from that record).
TEST_F(ReaderTest, PauseSeekAndRewindDuringTheWaitForARecordReturnAtOnce)
{
    Fixture f = StandardFixture();
    f.records[1].dwTime = 1500000; // 25 minutes after the first
    f.records[2].dwTime = 1500100;
    f.records[3].dwTime = 1500200;
    f.records[4].dwTime = 1500300;
    struct
    {
        const char* pszName;
        PFN_TapescanPause pfnCall; // Pause, Rewind, or Seek bound to 0 below
        bool bSeek;
        int nResult;
        size_t nNext; // the record Play delivers next
    } cases[] = {
        {"pause", libs.Pause, false, 1, 1}, {"seek", NULL, true, 1, 0}, {"rewind", libs.Rewind, false, 1, 0}};
    for (const auto& c : cases)
    {
        collector.Clear();
        TestClock::SetManual(1000);
        void* h = OpenFixture(f);
        ASSERT_NE(nullptr, h) << c.pszName;
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForRecords(1)) << c.pszName;
        ASSERT_TRUE(WaitForForeignReads(3)) << c.pszName; // the play thread waits for record 1's time
        int nResult = -1;
        PFN_TapescanPause pfnCall = c.pfnCall;
        PFN_TapescanSeek pfnSeek = libs.Seek;
        bool bSeek = c.bSeek;
        bool bReturned =
            FinishesWithin(5000, [=, &nResult] { nResult = bSeek ? pfnSeek(h, 0) : pfnCall(h); });
        EXPECT_TRUE(bReturned) << c.pszName << " waited for the record's time";
        if (!bReturned)
        {
            TestClock::Set(5000000); // the record falls due and the call returns
            Sleep(500);
        }
        EXPECT_EQ(c.nResult, nResult) << c.pszName;
        EXPECT_EQ(1u, collector.Count()) << c.pszName;
        // Paused: nothing more however far the clock goes.
        TestClock::Set(10000000);
        Sleep(50);
        EXPECT_EQ(1u, collector.Count()) << c.pszName;
        EXPECT_EQ(1, libs.Play(h));
        ASSERT_TRUE(collector.WaitForRecords(2)) << c.pszName;
        EXPECT_EQ(AsDelivery(f.records[c.nNext]), collector.Records()[1]) << c.pszName;
        CloseGuarded(h);
    }
}

TEST_F(ReaderTest, SeekResumesAtTheOffsetOfTheCoveringEntry)
{
    Fixture f = StandardFixture();
    struct
    {
        int nMs;
        int nFirstRecord; // -1: the end of the file comes first
    } cases[] = {{0, 0}, {500, 2}, {1000, 2}, {1001, 4}, {1500, 4}, {2999, -1}};
    TestClock::SetManual(1000);
    for (const auto& c : cases)
    {
        collector.Clear();
        void* h = OpenFixture(f);
        ASSERT_NE(nullptr, h);
        EXPECT_EQ(1, libs.Seek(h, c.nMs)) << c.nMs;
        libs.Play(h);
        if (c.nFirstRecord < 0)
        {
            EXPECT_TRUE(collector.WaitForEnd(1)) << c.nMs;
            EXPECT_EQ(0u, collector.Count()) << c.nMs;
        }
        else
        {
            ASSERT_TRUE(collector.WaitForRecords(1)) << c.nMs;
            EXPECT_EQ(AsDelivery(f.records[c.nFirstRecord]), collector.Records()[0]) << c.nMs;
        }
        CloseGuarded(h);
    }
}

TEST_F(ReaderTest, SeekToAnUncoveredTimeFailsAndRewindStartsOver)
{
    Fixture f = StandardFixture();
    TestClock::SetManual(1000);
    void* h = OpenFixture(f);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, libs.Seek(h, 3001));
    EXPECT_EQ(0, libs.Seek(h, 100000));
    EXPECT_EQ(1, libs.Rewind(h));
    libs.Play(h);
    ASSERT_TRUE(collector.WaitForRecords(1));
    EXPECT_EQ(AsDelivery(f.records[0]), collector.Records()[0]);
    CloseGuarded(h);
}

// Two records of the same stream id give a header longer than 414 + 70 x (distinct streams): the data
// must still be found after the header length the file states, also when reading starts over.
TEST_F(ReaderTest, FirstDataRecordFollowsTheStatedHeaderLength)
{
    Fixture f = StandardFixture();
    f.streams = {{3, "视频流"}, {3, "视频流 again"}};
    f.records = {{3, 1, 0, "one"}, {3, 0, 10, "two"}};
    f.entries.clear();
    RunningClock();
    void* h = OpenFixture(f);
    ASSERT_NE(nullptr, h);
    short nCount = 0;
    libs.GetStreamCount(h, &nCount);
    EXPECT_EQ(1, nCount);
    libs.Play(h);
    ASSERT_TRUE(collector.WaitForEnd(1));
    EXPECT_EQ(2u, collector.Count());
    libs.Play(h); // from the first record again
    ASSERT_TRUE(collector.WaitForEnd(2));
    ASSERT_EQ(4u, collector.Count());
    EXPECT_EQ("one", collector.Records()[2].strPayload);
    EXPECT_EQ(1, libs.Rewind(h));
    libs.Play(h);
    ASSERT_TRUE(collector.WaitForRecords(5));
    EXPECT_EQ("one", collector.Records()[4].strPayload);
    CloseGuarded(h);
}

namespace
{
struct ParseCase
{
    const char* pszName;
    std::function<std::string()> build;
    int nCode;
};

std::string WithHeaderLength(uint32_t H, size_t nSize)
{
    std::string s = StandardFixture().Build();
    Put32(s, 0, H);
    s.resize(nSize, '\0');
    return s;
}

std::string WithStreams(size_t n)
{
    Fixture f;
    for (size_t i = 0; i < n; i++)
        f.streams.push_back({(uint16_t)(10 + i), "s"});
    f.records = {{10, 1, 0, "x"}};
    return f.Build();
}

std::string WithIndexHead(size_t nOffset, uint32_t v, bool b16)
{
    std::string s = StandardFixture().Build();
    uint32_t H = StandardFixture().HeaderLength();
    if (b16)
        Put16(s, H + nOffset, (uint16_t)v);
    else
        Put32(s, H + nOffset, v);
    return s;
}
} // namespace

TEST_F(ReaderTest, ParseFileRefusesBadHeadersWithTheirCodes)
{
    const uint32_t H = StandardFixture().HeaderLength();
    const size_t nSize = StandardFixture().Build().size();
    ParseCase cases[] = {
        {"valid", [] { return StandardFixture().Build(); }, 0},
        {"empty file", [] { return std::string(); }, 2},
        {"three bytes", [] { return std::string("\x9e\x02\x00", 3); }, 2},
        {"header length above 4000", [=] { return WithHeaderLength(4001, nSize); }, 3},
        {"header cut short", [=] { return WithHeaderLength(900, 700); }, 4},
        {"never written to (344)", [] { return WithHeaderLength(344, 414); }, 5},
        {"header length 415", [=] { return WithHeaderLength(415, nSize); }, 6},
        {"51 streams", [] { return WithStreams(51); }, 0},
        {"52 streams", [] { return WithStreams(52); }, 3},
        {"no index block", [=] { return StandardFixture().Build().substr(0, H); }, 7},
        {"index block cut short", [=] { return StandardFixture().Build().substr(0, H + 23999); }, 7},
        {"index type 2", [] { return WithIndexHead(0, 2, true); }, 8},
        {"index count 1499", [] { return WithIndexHead(6, 1499, true); }, 8},
        {"next block inside the header", [=] { return WithIndexHead(8, H - 1, false); }, 9},
        {"next block past the end", [=] { return WithIndexHead(8, (uint32_t)nSize + 1, false); }, 9},
    };
    for (const ParseCase& c : cases)
    {
        std::string strPath = dir.File("parse.vrf");
        WriteWholeFile(strPath, c.build());
        {
            VRecFileReader reader;
            EXPECT_EQ(c.nCode, reader.OpenAndParse(strPath.c_str())) << c.pszName;
        }
        void* h = libs.Open(strPath.c_str(), Collector::Callback, &collector);
        EXPECT_EQ(c.nCode == 0, h != nullptr) << c.pszName;
        if (h)
            CloseGuarded(h);
    }
    VRecFileReader reader;
    EXPECT_EQ(VRecFileReader::OPEN_FAILED, reader.OpenAndParse(dir.File("missing.vrf").c_str()));
}

// A record that is not one ends reading: what came before is delivered, nothing after, no end call;
// the reader still seeks, pauses and closes without hanging.
TEST_F(ReaderTest, CorruptRecordsEndReadingWithoutAHang)
{
    struct
    {
        const char* pszName;
        uint16_t wStream;
        uint16_t wLength;
    } cases[] = {{"length 0", 3, 0}, {"length 5", 3, 5}, {"length 11", 3, 11}, {"short index block", 1, 100}};
    for (const auto& c : cases)
    {
        collector.Clear();
        Fixture f = StandardFixture();
        f.entries.clear();
        std::string s = f.Build();
        // Corrupt the third record's head.
        uint32_t dwAt = f.RecordOffset(2);
        Put16(s, dwAt, c.wStream);
        Put16(s, dwAt + 2, c.wLength);
        RunningClock();
        void* h = OpenBytes(s);
        ASSERT_NE(nullptr, h) << c.pszName;
        libs.Play(h);
        EXPECT_TRUE(collector.WaitForRecords(2)) << c.pszName;
        Sleep(200);
        EXPECT_EQ(2u, collector.Count()) << c.pszName;
        EXPECT_EQ(0, collector.Ends()) << c.pszName;
        PFN_TapescanSeek pfnSeek = libs.Seek;
        PFN_TapescanPause pfnPause = libs.Pause;
        EXPECT_TRUE(FinishesWithin(20000,
                                   [=] {
                                       pfnSeek(h, 0);
                                       pfnPause(h);
                                   }))
            << c.pszName << ": seek hung";
        CloseGuarded(h);
    }
}

TEST_F(ReaderTest, TruncatedFilesFailOrEndWithinBoundedTime)
{
    Fixture f = StandardFixture();
    const std::string full = f.Build();
    struct
    {
        const char* pszName;
        size_t nSize;
        bool bOpens;
        size_t nRecords;
        int nEnds;
    } cases[] = {
        {"inside the header", 200, false, 0, 0},
        {"inside the stream records", 500, false, 0, 0},
        {"inside the first index block", f.HeaderLength() + 1000, false, 0, 0},
        {"no data at all", f.FirstDataOffset(), true, 0, 1},
        {"three bytes of a record", f.FirstDataOffset() + 3, true, 0, 1},
        // The only bytes read hold a record head whose length exceeds them: the failure path.
        {"inside the first record", f.FirstDataOffset() + 8, true, 0, 0},
        // A cut-short last record after whole ones is dropped at the end of the file.
        {"inside the last record", full.size() - 1, true, 4, 1},
    };
    for (const auto& c : cases)
    {
        collector.Clear();
        RunningClock();
        void* h = OpenBytes(full.substr(0, c.nSize));
        EXPECT_EQ(c.bOpens, h != nullptr) << c.pszName;
        if (!h)
            continue;
        libs.Play(h);
        if (c.nEnds)
            EXPECT_TRUE(collector.WaitForEnd(c.nEnds)) << c.pszName;
        else
            Sleep(200);
        EXPECT_EQ(c.nRecords, collector.Count()) << c.pszName;
        EXPECT_EQ(c.nEnds, collector.Ends()) << c.pszName;
        for (size_t i = 0; i < collector.Count(); i++)
            EXPECT_EQ(AsDelivery(f.records[i]), collector.Records()[i]) << c.pszName;
        CloseGuarded(h);
    }
}

// Index blocks chained to themselves or backwards end a seek instead of looping for ever.
TEST_F(ReaderTest, SeekOverALoopingIndexChainFails)
{
    Fixture f = StandardFixture();
    const uint32_t dwSecond = (uint32_t)f.Build().size();
    const uint32_t H = f.HeaderLength();
    struct
    {
        const char* pszName;
        uint32_t dwNextOfSecond;
    } cases[] = {{"to itself", dwSecond}, {"back to the first", H}, {"past the end", dwSecond + 48000}};
    for (const auto& c : cases)
    {
        std::string s = f.Build();
        Put32(s, H + 8, dwSecond); // first block -> second block
        s += BuildIndexBlock(0, c.dwNextOfSecond, 900000, 900000, {});
        TestClock::SetManual(1000);
        void* h = OpenBytes(s);
        ASSERT_NE(nullptr, h) << c.pszName;
        int nResult = -1;
        PFN_TapescanSeek pfnSeek = libs.Seek;
        EXPECT_TRUE(FinishesWithin(20000, [=, &nResult] { nResult = pfnSeek(h, 50000); })) << c.pszName;
        EXPECT_EQ(0, nResult) << c.pszName;
        // A time the second block covers is still found through the chain.
        EXPECT_EQ(1, libs.Seek(h, 900000)) << c.pszName;
        CloseGuarded(h);
    }
}

namespace
{
// A callback that calls into the reader from the play thread when the first record arrives.
struct Reentrant
{
    TapeLibs* pLibs = nullptr;
    Collector* pCollector = nullptr;
    void* h = nullptr;
    bool bClose = false; // Close instead of Pause, Seek and Rewind
    int results[3] = {-1, -1, -1};
    std::atomic<bool> bCalled{false};

    static int __cdecl Callback(void* pUser, unsigned int nStreamID, DWORD dwFlags, const void* pPayload,
                                int nLength, DWORD dwTime)
    {
        Reentrant* p = static_cast<Reentrant*>(pUser);
        if (nStreamID != 0 && !p->bCalled.exchange(true))
        {
            if (p->bClose)
            {
                p->pLibs->CloseReader(p->h);
            }
            else
            {
                p->results[0] = p->pLibs->Pause(p->h);
                p->results[1] = p->pLibs->Seek(p->h, 0);
                p->results[2] = p->pLibs->Rewind(p->h);
            }
        }
        return Collector::Callback(p->pCollector, nStreamID, dwFlags, pPayload, nLength, dwTime);
    }
};
} // namespace

// Pause, Seek, Rewind and Close wait for the play thread, so called from the callback (on that thread) they
// fail at once and change nothing: playback goes on to the end.
TEST_F(ReaderTest, CallsFromInsideTheCallbackFailAtOnce)
{
    Fixture f = StandardFixture();
    path = dir.File("fixture.vrf");
    WriteWholeFile(path, f.Build());
    for (bool bClose : {false, true})
    {
        collector.Clear();
        RunningClock();
        Reentrant* r = new Reentrant; // left behind if the play thread hangs in it
        r->pLibs = &libs;
        r->pCollector = &collector;
        r->bClose = bClose;
        void* h = libs.Open(path.c_str(), Reentrant::Callback, r);
        ASSERT_NE(nullptr, h);
        open.push_back(h);
        r->h = h;
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForEnd(1)) << (bClose ? "close" : "pause") << " hung the play thread";
        EXPECT_EQ(f.records.size(), collector.Count());
        if (!bClose)
        {
            EXPECT_EQ(0, r->results[0]);
            EXPECT_EQ(0, r->results[1]);
            EXPECT_EQ(0, r->results[2]);
        }
        CloseGuarded(h);
        delete r;
    }
}

// The end of the file is reported after the last record of each pass, also when the read thread queues the
// last records just as the play thread finds the queue empty (large records keep the read thread behind).
TEST_F(ReaderTest, EndComesAfterTheLastRecordOfEveryPass)
{
    Fixture f;
    f.streams = {{3, "v"}};
    const size_t kRecords = 40;
    for (size_t i = 0; i < kRecords; i++)
        f.records.push_back({3, 1, 0, std::string(40000, (char)('a' + i % 26))});
    RunningClock();
    void* h = OpenFixture(f);
    ASSERT_NE(nullptr, h);
    for (int nPass = 1; nPass <= 25; nPass++)
    {
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForEnd(nPass)) << "pass " << nPass;
        ASSERT_EQ(kRecords * nPass, collector.Count()) << "the end came early in pass " << nPass;
    }
    CloseGuarded(h);
}

// A seek that fails (no index entry covers the time) leaves playback where it was: the records already read
// ahead come next, nothing is skipped or repeated, and the end comes once, after the last record.
TEST_F(ReaderTest, FailedSeekResumesWithTheFirstRecordNotYetDelivered)
{
    Fixture f;
    f.streams = {{3, "v"}};
    const size_t kRecords = 800;
    for (size_t i = 0; i < kRecords; i++)
        f.records.push_back({3, 1, (uint32_t)(i * 10), "rec " + std::to_string(i) + std::string(1500, 'x')});
    f.entries = {{1, 0, 1000, 100}};
    f.dwBlockEnd = 1000;
    // The clock moves only when the test moves it, so each pass delivers exactly 25 records (the first at
    // once, the others 10 ms apart) and none slips past the seek, however late the test's thread runs.
    TestClock::SetManual(1000);
    void* h = OpenFixture(f);
    ASSERT_NE(nullptr, h);
    for (int i = 0; i < 20 && collector.Count() + 60 < kRecords; i++)
    {
        const size_t nBefore = collector.Count();
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForRecords(nBefore + 1)); // the pace starts from this record
        TestClock::Advance(240);
        ASSERT_TRUE(collector.WaitForRecords(nBefore + 25));
        EXPECT_EQ(0, libs.Seek(h, 900000)); // no block covers it
        EXPECT_EQ(nBefore + 25, collector.Count()) << "a record came before its time";
    }
    // The count before Play: the first record may come at once, before a count read after it.
    const size_t nResumed = collector.Count();
    libs.Play(h);
    ASSERT_TRUE(collector.WaitForRecords(nResumed + 1));
    TestClock::Advance((DWORD)kRecords * 10);
    ASSERT_TRUE(collector.WaitForEnd(1));
    std::vector<Delivery> got = collector.Records();
    EXPECT_EQ(1, collector.Ends());
    ASSERT_EQ(kRecords, got.size());
    for (size_t i = 0; i < kRecords; i++)
        ASSERT_EQ(f.records[i].strPayload.substr(0, 10), got[i].strPayload.substr(0, 10)) << "delivery " << i;
    CloseGuarded(h);
}

// An index entry whose offset is not where data records lie (in the header, at or inside an index block,
// past the end of the file) does not cover its time: the seek takes the next entry that does.
TEST_F(ReaderTest, SeekIgnoresEntriesThatPointOutsideTheData)
{
    const Fixture f = StandardFixture();
    const uint32_t H = f.HeaderLength();
    const uint32_t dwSize = (uint32_t)f.Build().size();
    const uint32_t dwSecond = dwSize; // a chained block appended at the end
    struct
    {
        const char* pszName;
        uint32_t dwOffset;
    } cases[] = {{"in the header", 100},
                 {"at the first index block", H},
                 {"inside the first index block", H + 20},
                 {"inside a chained index block", dwSecond + 20},
                 {"past the end of the file", dwSecond + 24000 + 1}};
    for (const auto& c : cases)
    {
        collector.Clear();
        std::string s = f.Build();
        Put32(s, H + 8, dwSecond); // first block -> second block
        s += BuildIndexBlock(0, 0, 900000, 900000, {});
        Put32(s, H + 20 + 12, c.dwOffset); // entry 1 (0..1000 ms) points elsewhere
        // Entry 4 covers 0..1000 ms too and points at record 2.
        Put16(s, H + 6, 4);
        Put32(s, H + 20 + 48, 4);
        Put32(s, H + 20 + 52, 0);
        Put32(s, H + 20 + 56, 1000);
        Put32(s, H + 20 + 60, f.RecordOffset(2));
        TestClock::SetManual(1000);
        void* h = OpenBytes(s);
        ASSERT_NE(nullptr, h) << c.pszName;
        EXPECT_EQ(1, libs.Seek(h, 500)) << c.pszName;
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForRecords(1)) << c.pszName;
        EXPECT_EQ(AsDelivery(f.records[2]), collector.Records()[0]) << c.pszName;
        CloseGuarded(h);
    }
}

namespace
{
// A recording whose reads end inside records: the records of each case are laid out so that the record after
// the fillers has nInside of its bytes in the current read (its head cut, its body cut, one byte missing; 0:
// the read ends between records), followed by a few short records. Returns the indexes of those records.
struct Straddle
{
    const char* pszName;
    uint32_t nInside;
    uint16_t wStreamID; // 1: an index block (never delivered)
    uint32_t nLength;   // whole record, head included
};

const Straddle kStraddles[] = {
    {"read ends between records", 0, 3, 5000},
    {"read ends inside the head", 3, 3, 40000},
    {"read ends after the length", 6, 8, 20000},
    {"read ends inside the body", 100, 3, 64006},
    {"one byte missing", 64005, 2, 64006},
    {"index block", 1000, 1, 24000},
    {"shortest record", 11, 6, 12},
};

std::vector<size_t> LayOutStraddles(Fixture& f, uint32_t* pdwReadEnd = NULL)
{
    f.streams = {{2, "a"}, {3, "v"}, {6, "c"}, {8, "t"}};
    std::vector<size_t> straddlers;
    uint32_t dwAt = f.FirstDataOffset();
    uint32_t dwReadEnd = dwAt + VRecFileReader::CHUNK_SIZE;
    uint32_t nTime = 0;
    auto add = [&](uint16_t wStream, uint32_t nLength) {
        char c = (char)('a' + f.records.size() % 26);
        std::string p = "#" + std::to_string(f.records.size());
        p += std::string(nLength - 12 - std::min<size_t>(p.size(), nLength - 12), c);
        p.resize(nLength - 12);
        uint32_t dwFlags = wStream == 1 ? 0 : 1; // an index block's count and size stay as the format has them
        uint32_t dwTime = wStream == 1 ? 0 : (nTime += 10);
        f.records.push_back({wStream, dwFlags, dwTime, wStream == 1 ? std::string(nLength - 12, '\0') : p});
        dwAt += nLength;
    };
    for (const Straddle& s : kStraddles)
    {
        // Fillers up to nInside bytes before the end of the read.
        while (dwReadEnd - s.nInside - dwAt > 0)
        {
            uint32_t nGap = dwReadEnd - s.nInside - dwAt;
            uint32_t nLength = nGap > 50000 ? 40000 : nGap;
            EXPECT_GE(nLength, 12u) << s.pszName;
            add(3, nLength);
        }
        straddlers.push_back(f.records.size());
        add(s.wStreamID, s.nLength);
        // The next read starts after the record that the last one ended inside.
        dwReadEnd = (s.nInside ? dwAt : dwReadEnd) + VRecFileReader::CHUNK_SIZE;
        if (pdwReadEnd)
            pdwReadEnd[straddlers.size() - 1] = s.nInside ? dwAt - s.nLength + s.nInside : dwAt;
        for (int i = 0; i < 3; i++)
            add(8, 30 + i);
    }
    f.dwDuration = nTime;
    return straddlers;
}

// The same records in the same order; the first difference is named (payloads are too long to print).
::testing::AssertionResult SameRecords(const std::vector<Delivery>& expected, const std::vector<Delivery>& got)
{
    for (size_t i = 0; i < expected.size() && i < got.size(); i++)
    {
        if (!(expected[i] == got[i]))
            return ::testing::AssertionFailure()
                   << "delivery " << i << " differs: stream " << got[i].nStreamID << ", time " << got[i].dwTime
                   << ", " << got[i].strPayload.size() << " bytes \"" << got[i].strPayload.substr(0, 8)
                   << "\", expected time " << expected[i].dwTime << ", \"" << expected[i].strPayload.substr(0, 8)
                   << "\"";
    }
    if (expected.size() != got.size())
        return ::testing::AssertionFailure() << got.size() << " deliveries, expected " << expected.size();
    return ::testing::AssertionSuccess();
}

std::vector<Delivery> DataRecordsFrom(const Fixture& f, size_t nFirst)
{
    std::vector<Delivery> v;
    for (size_t i = nFirst; i < f.records.size(); i++)
    {
        if (f.records[i].wStreamID != 1)
            v.push_back(AsDelivery(f.records[i]));
    }
    return v;
}
} // namespace

// Reads of the file end inside records of every kind (head or body cut, one byte left, an index block, the
// shortest record): every data record comes once, whole and in order, in each pass.
TEST_F(ReaderTest, RecordsThatAReadEndsInsideComeWholeAndInOrder)
{
    Fixture f;
    LayOutStraddles(f);
    const std::vector<Delivery> expected = DataRecordsFrom(f, 0);
    RunningClock();
    void* h = OpenFixture(f);
    ASSERT_NE(nullptr, h);
    for (int nPass = 1; nPass <= 2; nPass++)
    {
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForEnd(nPass)) << "pass " << nPass;
        std::vector<Delivery> got = collector.Records();
        ASSERT_EQ(expected.size() * nPass, got.size()) << "pass " << nPass;
        std::vector<Delivery> pass(got.begin() + expected.size() * (nPass - 1), got.end());
        ASSERT_TRUE(SameRecords(expected, pass)) << "pass " << nPass;
    }
    CloseGuarded(h);
}

// A seek onto a record that a read ended inside resumes with that record, then every later one once.
TEST_F(ReaderTest, SeekOntoARecordThatAReadEndedInside)
{
    Fixture base;
    const std::vector<size_t> straddlers = LayOutStraddles(base);
    TestClock::SetManual(1000);
    for (size_t k = 0; k < straddlers.size(); k++)
    {
        if (kStraddles[k].wStreamID == 1)
            continue;
        Fixture f = base;
        const uint32_t dwTime = f.records[straddlers[k]].dwTime;
        f.entries = {{1, dwTime - 5, dwTime + 5, straddlers[k]}};
        f.dwBlockEnd = f.dwDuration;
        collector.Clear();
        void* h = OpenFixture(f);
        ASSERT_NE(nullptr, h) << kStraddles[k].pszName;
        // Reading ahead has passed the record before the seek moves back to it.
        Sleep(20);
        EXPECT_EQ(1, libs.Seek(h, dwTime)) << kStraddles[k].pszName;
        libs.Play(h);
        ASSERT_TRUE(collector.WaitForRecords(1)) << kStraddles[k].pszName;
        TestClock::Advance(f.dwDuration);
        ASSERT_TRUE(collector.WaitForEnd(1)) << kStraddles[k].pszName;
        const std::vector<Delivery> expected = DataRecordsFrom(f, straddlers[k]);
        EXPECT_TRUE(SameRecords(expected, collector.Records())) << kStraddles[k].pszName;
        CloseGuarded(h);
    }
}

// A file cut inside a record that a read ended inside: a record whose bytes all came with that read is
// dropped and the end is reported; one with bytes after it that is still short ends reading (no end). Every
// record before it comes either way.
TEST_F(ReaderTest, FileCutInsideARecordThatAReadEndedInside)
{
    Fixture f;
    uint32_t readEnds[sizeof(kStraddles) / sizeof(kStraddles[0])] = {};
    const std::vector<size_t> straddlers = LayOutStraddles(f, readEnds);
    const std::string full = f.Build();
    struct
    {
        size_t nStraddle; // into kStraddles
        int nAfter;       // bytes kept after the end of the read
        int nEnds;
    } cases[] = {{1, 0, 1}, {1, 2, 1}, {1, 3, 0}, {1, 1000, 0}, {2, 0, 1}, {2, 10, 0}, {3, 0, 1}, {3, 60000, 0},
                 {4, 0, 1},  {6, 0, 1}};
    for (const auto& c : cases)
    {
        const std::string strName = std::string(kStraddles[c.nStraddle].pszName) + " +" + std::to_string(c.nAfter);
        collector.Clear();
        RunningClock();
        void* h = OpenBytes(full.substr(0, readEnds[c.nStraddle] + c.nAfter));
        ASSERT_NE(nullptr, h) << strName;
        libs.Play(h);
        std::vector<Delivery> expected = DataRecordsFrom(f, 0);
        const size_t nBefore = DataRecordsFrom(f, 0).size() - DataRecordsFrom(f, straddlers[c.nStraddle]).size();
        expected.resize(nBefore);
        if (c.nEnds)
            EXPECT_TRUE(collector.WaitForEnd(1)) << strName;
        else
            EXPECT_TRUE(collector.WaitForRecords(nBefore)) << strName;
        Sleep(200);
        EXPECT_EQ(c.nEnds, collector.Ends()) << strName;
        EXPECT_TRUE(SameRecords(expected, collector.Records())) << strName;
        CloseGuarded(h);
    }
}
