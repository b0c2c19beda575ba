// Tests of the writer through Tapeforge's exports; the files are checked with the tests' own parser.
#include "RecFixture.h"
#include "TapeLibs.h"
#include "ClockTest.h"
#include "VRecFile.h"

#include "FinishesWithin.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// The same zero-initialised, always-terminated stream type as in the round-trip tests.
RecStreamType Stream(uint16_t wID, const char* pszDesc)
{
    RecStreamType t = {};
    t.wStreamID = wID;
    strncpy(t.szDesc, pszDesc, sizeof(t.szDesc) - 1);
    return t;
}

class WriterTest : public ClockTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(libs.Loaded());
        path = dir.File("out.vrf");
    }
    // Every stream is expected to be accepted. The handle is returned even when it is null, and
    // callers check it.
    void* CreateWith(std::initializer_list<RecStreamType> streams)
    {
        void* h = libs.Create(path.c_str());
        for (const RecStreamType& t : streams)
            EXPECT_EQ(1, libs.AddStreamType(h, &t));
        return h;
    }
    // Queues a record the writer keeps and waits until the writer thread has written it.
    void WriteKept(void* h, uint16_t wID, uint32_t dwFlags, const std::string& strPayload)
    {
        // Before the first record the file ends at the header length; the first record brings the index
        // block.
        DWORD dwBefore = FileSizeOf(path);
        // Until the first record, the word at offset 0 still holds 344, and the writer sets the
        // header length once data flows. With one stream, a first "key" therefore makes 484 +
        // 24000 + 12 + 3.
        bool bFirst = Get32(ReadWholeFile(path), 0) == 344;
        DWORD dwExpected = dwBefore + (bFirst ? 24000 : 0) + 12 + (DWORD)strPayload.size();
        ASSERT_EQ((int)strPayload.size(),
                  libs.WriteData(h, wID, dwFlags, strPayload.data(), (WORD)strPayload.size()));
        ASSERT_TRUE(WaitForFileSize(path, dwExpected)) << "record not written";
    }
    // Strictly greater than dwSize, with a 20-second guard.
    bool WaitForFileSizeAbove(DWORD dwSize)
    {
        DWORD dwStart = GetTickCount();
        while (FileSizeOf(path) <= dwSize)
        {
            if (GetTickCount() - dwStart > 20000)
                return false;
            Sleep(1);
        }
        return true;
    }

    TapeLibs libs;
    TempDir dir;
    std::string path;
};
} // namespace

TEST_F(WriterTest, NullHandleGivesZero)
{
    RecFileDesc desc = {};
    RecStreamType type = Stream(3, "v");
    EXPECT_EQ(0, libs.SetFileDesc(NULL, &desc));
    EXPECT_EQ(0, libs.AddStreamType(NULL, &type));
    EXPECT_EQ(0, libs.WriteData(NULL, 3, 1, "x", 1));
    libs.Close(NULL);
    // Create in a directory that does not exist gives a null handle.
    EXPECT_EQ(nullptr, libs.Create(dir.File("no-such-dir\\x.vrf").c_str()));
}

TEST_F(WriterTest, ClosedWithoutDataKeepsTheEmptyHeader)
{
    void* h = CreateWith({Stream(3, "视频流")});
    ASSERT_NE(nullptr, h);
    libs.Close(h);
    std::string s = ReadWholeFile(path);
    // 484 = 344 + 70 + 70. The index stream's record is included, since HeaderLength is 414 + 70
    // per added stream.
    ASSERT_EQ(484u, s.size()); // header, the index stream's record and one stream record
    EXPECT_EQ(344u, Get32(s, 0));
    EXPECT_NE(0u, Get32(s, 336)); // creation time
    // A stream record is 70 bytes long: a 4-byte length, a 2-byte ID and a 64-byte description.
    // The index stream is ID 1, named "file index".
    EXPECT_EQ(70u, Get32(s, 344));
    EXPECT_EQ(1u, Get16(s, 348));
    EXPECT_EQ("file index", GetText(s, 350, 64));
    EXPECT_EQ(3u, Get16(s, 418));
    EXPECT_EQ("视频流", GetText(s, 420, 64));
}

// Three records over 1.7 s: every byte of the header, the stream records, the index block and the records.
TEST_F(WriterTest, WritesTheLayoutOfASmallRecording)
{
    TestClock::SetManual(10000);
    void* h = CreateWith({Stream(3, "视频流"), Stream(8, "聊天流")});
    ASSERT_NE(nullptr, h);
    RecFileDesc desc = {};
    desc.layoutVersion = 6;
    strcpy(desc.text[2], "third");
    desc.ConfID = 77;
    strcpy(desc.ConfName, "会议室");
    desc.reserved = 0x01020304;
    EXPECT_EQ(1, libs.SetFileDesc(h, &desc));

    WriteKept(h, 3, 1, "key");
    TestClock::Set(10040);
    WriteKept(h, 8, 0x11, "hi");
    TestClock::Set(11000);
    ASSERT_TRUE(WaitForForeignReads(3)); // the writer thread has seen second 1
    TestClock::Set(11500);
    WriteKept(h, 3, 0, "d");
    TestClock::Set(11700);
    libs.Close(h);

    // H = 414 + 70 * 2 = 554 for two streams. D, the first data record, is H + 24000 because the
    // index block sits in between.
    const uint32_t H = 554, D = H + 24000;
    std::string s = ReadWholeFile(path);
    // Each record is a 12-byte head plus its payload: 15, 14 and 13 bytes for "key", "hi" and "d".
    ASSERT_EQ(D + 15 + 14 + 13, s.size());
    EXPECT_EQ(H, Get32(s, 0));
    // 11500 - 10000 = 1500. The close at 11700 does not count; it only sets the block's end time.
    EXPECT_EQ(1500u, Get32(s, 4)); // play duration: last record minus first
    EXPECT_EQ(6u, Get32(s, 8));
    EXPECT_EQ("", GetText(s, 12, 64));
    EXPECT_EQ("third", GetText(s, 140, 64));
    EXPECT_EQ(77u, Get32(s, 268));
    EXPECT_EQ("会议室", GetText(s, 272, 64));
    EXPECT_NE(0u, Get32(s, 336));
    EXPECT_EQ(0x01020304u, Get32(s, 340));
    EXPECT_EQ(1u, Get16(s, 348));
    EXPECT_EQ(70u, Get32(s, 414));
    EXPECT_EQ(3u, Get16(s, 418));
    EXPECT_EQ("视频流", GetText(s, 420, 64));
    EXPECT_EQ(8u, Get16(s, 488));
    EXPECT_EQ("聊天流", GetText(s, 490, 64));
    // The index block.
    EXPECT_EQ(1u, Get16(s, H));
    EXPECT_EQ(24000u, Get32(s, H + 2));
    EXPECT_EQ(2u, Get16(s, H + 6));
    EXPECT_EQ(0u, Get32(s, H + 8));
    EXPECT_EQ(0u, Get32(s, H + 12));
    EXPECT_EQ(1700u, Get32(s, H + 16));
    // Entry words are seq, from, to and offset. Entry 1 is second 1 at 1000, after the two records
    // written before it; entry 2 runs from 1000 to the close at 1700 and points at the file's end.
    uint32_t e1[] = {1, 1000, 1000, D + 15 + 14};
    uint32_t e2[] = {2, 1000, 1700, D + 15 + 14 + 13};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(e1[i], Get32(s, H + 20 + 4 * i)) << "entry 1 word " << i;
        EXPECT_EQ(e2[i], Get32(s, H + 36 + 4 * i)) << "entry 2 word " << i;
    }
    // 52 = the 20-byte head + 2 * 16-byte entries; the rest of the block is zeros.
    EXPECT_EQ(std::string(24000 - 52, '\0'), s.substr(H + 52, 24000 - 52));
    // The records.
    EXPECT_EQ(std::string("\x03\x00\x0f\x00\x01\x00\x00\x00\x00\x00\x00\x00key", 15), s.substr(D, 15));
    EXPECT_EQ(std::string("\x08\x00\x0e\x00\x11\x00\x00\x00\x28\x00\x00\x00hi", 14), s.substr(D + 15, 14));
    EXPECT_EQ(std::string("\x03\x00\x0d\x00\x00\x00\x00\x00\xdc\x05\x00\x00"
                          "d",
                          13),
              s.substr(D + 29, 13));
}

// The expected result is the payload length even for records the writer drops: before a key, of an
// unknown stream, or of the index stream. 63995 bytes is refused with 0, while the empty audio
// record returns 0 and is still kept.
TEST_F(WriterTest, DropsRecordsBeforeAKeyAndOfUnknownStreams)
{
    void* h = CreateWith({Stream(3, "视频流"), Stream(2, "音频流")});
    ASSERT_NE(nullptr, h);
    struct
    {
        uint16_t wID;
        uint32_t dwFlags;
        std::string strPayload;
        int nResult;
        bool bKept;
    } cases[] = {
        {3, 0, "video before key", 16, false},
        {9, 1, "unknown stream", 14, false},
        {1, 1, "index stream", 12, false},
        {3, 1, "video key", 9, true},
        {3, 0, "video delta", 11, true},
        {2, 2, "audio before key", 16, false},
        {2, 3, "audio key", 9, true},
        {3, 0, std::string(63994, 'M'), 63994, true},
        {3, 0, std::string(63995, 'X'), 0, false},
        {2, 0, "", 0, true},
    };
    std::vector<std::string> kept;
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.nResult,
                  libs.WriteData(h, c.wID, c.dwFlags, c.strPayload.data(), (WORD)c.strPayload.size()))
            << c.strPayload.substr(0, 20);
        if (c.bKept)
            kept.push_back(c.strPayload);
    }
    libs.Close(h);
    ParsedFile f = ParseRecording(ReadWholeFile(path));
    ASSERT_TRUE(f.bOk) << f.strError;
    ASSERT_EQ(kept.size(), f.records.size());
    for (size_t i = 0; i < kept.size(); i++)
        EXPECT_EQ(kept[i], f.records[i].strPayload) << i;
}

TEST_F(WriterTest, StreamsAndDescriptionAreFinalOnceDataFlows)
{
    // A second stream with an existing ID is refused; once a record is written, streams and the
    // description return 0 and leave the header as it was.
    void* h = CreateWith({Stream(3, "视频流")});
    ASSERT_NE(nullptr, h);
    RecStreamType dup = Stream(3, "again");
    EXPECT_EQ(0, libs.AddStreamType(h, &dup));
    EXPECT_EQ(3, libs.WriteData(h, 3, 1, "key", 3));
    RecStreamType late = Stream(8, "聊天流");
    EXPECT_EQ(0, libs.AddStreamType(h, &late));
    RecFileDesc desc = {};
    desc.ConfID = 5;
    EXPECT_EQ(0, libs.SetFileDesc(h, &desc));
    libs.Close(h);
    ParsedFile f = ParseRecording(ReadWholeFile(path));
    ASSERT_TRUE(f.bOk) << f.strError;
    EXPECT_EQ(484u, f.dwHeaderLength);
    ASSERT_EQ(2u, f.streams.size());
    // streams[0] is the index stream, so the one added stream is at index 1.
    EXPECT_EQ("视频流", f.streams[1].strDesc);
    EXPECT_EQ(1u, f.records.size());
}

TEST_F(WriterTest, RefusesAStreamTheReaderCouldNotRead)
{
    void* h = libs.Create(path.c_str());
    ASSERT_NE(nullptr, h);
    // 51 added streams plus the index stream make 52 stream records; the next one is refused.
    for (uint16_t i = 0; i < 51; i++)
    {
        RecStreamType t = Stream((uint16_t)(100 + i), "s");
        EXPECT_EQ(1, libs.AddStreamType(h, &t)) << i;
    }
    RecStreamType t52 = Stream(200, "one too many");
    EXPECT_EQ(0, libs.AddStreamType(h, &t52));
    RecStreamType index = Stream(1, "file index");
    EXPECT_EQ(1, libs.AddStreamType(h, &index)); // rewrites the index stream's record, adds nothing
    EXPECT_EQ(1, libs.WriteData(h, 100, 1, "k", 1));
    libs.Close(h);
    // 414 + 70 * 51 = 3984, so the extra stream was not written and the index stream was not
    // written twice.
    EXPECT_EQ(3984u, Get32(ReadWholeFile(path), 0));
}

// The writer thread is held while 100 records wait in the queue; closing writes every one of them.
TEST_F(WriterTest, CloseWritesEveryQueuedRecord)
{
    TestClock::SetManual(1000);
    void* h = CreateWith({Stream(3, "视频流")});
    ASSERT_NE(nullptr, h);
    TestClock::CloseGate();
    ASSERT_EQ(5, libs.WriteData(h, 3, 1, "rec-0", 5));
    ASSERT_TRUE(WaitForFileSizeAbove(24000)); // the writer thread holds record 0 and waits for the clock
    for (int i = 1; i < 100; i++)
    {
        std::string p = "rec-" + std::to_string(i);
        ASSERT_EQ((int)p.size(), libs.WriteData(h, 3, 0, p.data(), (WORD)p.size()));
    }
    // The lambda copies the function pointer and handle by value, so the closer thread does not
    // reach into the fixture.
    PFN_TapeforgeClose pfnClose = libs.Close;
    HANDLE hClosed = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread closer([=] {
        pfnClose(h);
        SetEvent(hClosed);
    });
    Sleep(100); // give the close a chance to run ahead of the writer thread
    TestClock::OpenGate();
    // Close has to return within 30 s once the gate opens, having written every queued record.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hClosed, 30000));
    closer.join();
    CloseHandle(hClosed);
    ParsedFile f = ParseRecording(ReadWholeFile(path));
    ASSERT_TRUE(f.bOk) << f.strError;
    ASSERT_EQ(100u, f.records.size());
    for (int i = 0; i < 100; i++)
        EXPECT_EQ("rec-" + std::to_string(i), f.records[i].strPayload);
}

TEST_F(WriterTest, RecordsFromSeveralThreadsStayWhole)
{
    void* h = CreateWith({Stream(3, "视频流")});
    ASSERT_NE(nullptr, h);
    // The key is written first, so every threaded record with flags 0 is kept.
    ASSERT_EQ(3, libs.WriteData(h, 3, 1, "key", 3));
    const int kThreads = 4, kEach = 250;
    std::vector<std::thread> threads;
    PFN_TapeforgeWriteData pfnWrite = libs.WriteData;
    for (int t = 0; t < kThreads; t++)
    {
        threads.emplace_back([=] {
            for (int i = 0; i < kEach; i++)
            {
                std::string p = std::to_string(t) + ":" + std::to_string(i) + ":";
                // The filler length (i * 37 + t * 11) % 900 varies by record, and the filler
                // letter tells the threads apart. A record that is torn or mixed with another
                // fails the comparison below.
                p += std::string((size_t)((i * 37 + t * 11) % 900), (char)('a' + t));
                pfnWrite(h, 3, 0, p.data(), (WORD)p.size());
            }
        });
    }
    for (auto& th : threads)
        th.join();
    libs.Close(h);
    ParsedFile f = ParseRecording(ReadWholeFile(path));
    ASSERT_TRUE(f.bOk) << f.strError;
    ASSERT_EQ((size_t)(1 + kThreads * kEach), f.records.size());
    // One log line per record written, though the lines reach the log file in batches.
    std::string strLog = ReadWholeFile(ProgramDir() + "log\\Tapeforge.log");
    size_t nLines = 0;
    for (size_t at = strLog.find("Write Data time:"); at != std::string::npos;
         at = strLog.find("Write Data time:", at + 1))
        nLines++;
    EXPECT_EQ(f.records.size(), nLines);
    int next[kThreads] = {};
    // Record 0 is the key. For each of the others, the thread number comes from the first
    // character and the index from the digits after "t:"; each thread's records have to appear in
    // the order it wrote them.
    for (size_t r = 1; r < f.records.size(); r++)
    {
        const std::string& p = f.records[r].strPayload;
        int t = p[0] - '0';
        ASSERT_TRUE(t >= 0 && t < kThreads) << p.substr(0, 20);
        int i = atoi(p.c_str() + 2);
        EXPECT_EQ(next[t], i) << "thread " << t;
        next[t] = i + 1;
        std::string expected = std::to_string(t) + ":" + std::to_string(i) + ":" +
                               std::string((size_t)((i * 37 + t * 11) % 900), (char)('a' + t));
        EXPECT_EQ(expected, p);
    }
}

namespace
{
// The file of a recording whose writes fail while they start inside a range of offsets (a disk error).
class FailingRecFile : public VRecFile
{
public:
    DWORD dwFailFrom = 0, dwFailTo = 0;

protected:
    // The current position is read by moving the file pointer zero bytes. A write fails when it
    // starts inside [dwFailFrom, dwFailTo), so setting dwFailTo to 0 turns failure off.
    BOOL WriteAll(const void* pData, DWORD dwLength) override
    {
        LARGE_INTEGER zero = {}, pos = {};
        SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT);
        if (pos.QuadPart >= dwFailFrom && pos.QuadPart < dwFailTo)
            return FALSE;
        return VRecFile::WriteAll(pData, dwLength);
    }
};
} // namespace

// The first index block cannot be written: the record that needed it is lost and says so; the header and
// the stream records stay (as a recording closed without data), and once the block can be written the
// records after it are kept.
TEST_F(WriterTest, FailedFirstIndexBlockKeepsTheHeaderAndLaterRecords)
{
    // With one stream the header is 484 bytes, which is where the first index block goes; the
    // range [484, 485) fails only a write that starts there.
    const DWORD H = 484;
    for (bool bRecovers : {true, false})
    {
        FailingRecFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        RecStreamType video = Stream(3, "视频流");
        ASSERT_TRUE(file.AddStreamType(&video));
        file.dwFailFrom = H;
        file.dwFailTo = H + 1;
        // The record whose index block could not be written is reported as lost.
        EXPECT_FALSE(file.WriteData(3, 1, (const BYTE*)"one", 3));
        if (bRecovers)
        {
            file.dwFailTo = 0;
            EXPECT_TRUE(file.WriteData(3, 1, (const BYTE*)"two", 3));
            EXPECT_TRUE(file.WriteData(3, 0, (const BYTE*)"three", 5));
        }
        file.Close();

        std::string s = ReadWholeFile(path);
        ParsedFile parsed = ParseRecording(s);
        ASSERT_TRUE(parsed.bOk) << parsed.strError;
        EXPECT_EQ(3u, Get16(s, 418));
        EXPECT_EQ("视频流", GetText(s, 420, 64));
        if (bRecovers)
        {
            EXPECT_EQ(H, parsed.dwHeaderLength);
            ASSERT_EQ(2u, parsed.records.size());
            EXPECT_EQ("two", parsed.records[0].strPayload);
            EXPECT_EQ("three", parsed.records[1].strPayload);
            // Once writing recovers, the block is written at H, and the first record that survives
            // lands right after it.
            EXPECT_EQ(H + 24000, parsed.records[0].dwOffset);
        }
        else
        {
            // Without recovery, the file is exactly the header, and its first word still holds
            // 344, as in a recording closed without data.
            EXPECT_EQ(H, s.size());
            EXPECT_EQ(344u, parsed.dwHeaderLength);
        }
    }
}
