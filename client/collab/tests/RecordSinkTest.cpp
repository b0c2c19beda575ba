// Tests of the conference recording sink: on a fake writer (what is stored and counted, the size limit, the
// owner's message) and on the real writer library (many producer threads, a close while they write).
#include "RecordSink.h"

#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "CritSecLock.h"
#include "RecordingFile.h"
#include "TempDir.h"

namespace
{
// The message number the sink posts to its owner window once the recorded byte total passes the
// limit; LimitWindow drains its queue of exactly this number.
const UINT kSizeLimitMessage = 2029;

// A writer that keeps what it is handed: each record as "stream:flags:length".
struct FakeWriter
{
    // Every call the sink makes on the writer, in order, as text; static because the writer table
    // holds plain function pointers with no object behind them, which is why SetUp clears it
    // before each test.
    static std::vector<std::string> s_calls;
    static int s_nHandle;
    static void* WINAPI Create(const char* pszPath)
    {
        s_calls.push_back(std::string("create ") + pszPath);
        // Any path containing "refused" makes creation fail with a null handle, which the tests
        // use to see a failed Open; every other path gets the address of s_nHandle as its handle.
        return strstr(pszPath, "refused") != NULL ? NULL : &s_nHandle;
    }
    static int WINAPI SetFileDesc(void*, const RecFileDesc*) { return 1; }
    static int WINAPI AddStreamType(void*, const RecStreamType* p)
    {
        s_calls.push_back("stream " + std::to_string(p->wStreamID));
        return 1;
    }
    static int WINAPI WriteData(void*, WORD wStream, DWORD dwFlags, const void*, WORD wLength)
    {
        s_calls.push_back(std::to_string(wStream) + ":" + std::to_string(dwFlags) + ":" + std::to_string(wLength));
        // Reports the whole length as written, so every stored record looks successful to the
        // sink.
        return wLength;
    }
    static void WINAPI Close(void*) { s_calls.push_back("close"); }
    static const TapeforgeApi* Api()
    {
        // Built once in a function-local static so each fixture is handed the same table; the
        // member order must follow the writer table's layout.
        static const TapeforgeApi api = {Create, SetFileDesc, AddStreamType, WriteData, Close};
        return &api;
    }
};
std::vector<std::string> FakeWriter::s_calls;
int FakeWriter::s_nHandle;

// A message-only window's queue tells how often the limit was posted.
class LimitWindow
{
public:
    // A message-only window (parent HWND_MESSAGE) is never shown but has a queue, so posted
    // messages wait there until TakePosted removes them.
    LimitWindow() { m_hWnd = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL); }
    ~LimitWindow() { DestroyWindow(m_hWnd); }
    HWND Handle() const { return m_hWnd; }
    int TakePosted()
    {
        int n = 0;
        MSG msg;
        // Removes and counts only kSizeLimitMessage for this window, so each call reports the
        // posts since the previous call, e.g. 1 and then 0 if nothing new came.
        while (PeekMessageA(&msg, m_hWnd, kSizeLimitMessage, kSizeLimitMessage, PM_REMOVE))
            ++n;
        return n;
    }

private:
    HWND m_hWnd;
};

class RecordSinkOnFake : public ::testing::Test
{
protected:
    void SetUp() override { FakeWriter::s_calls.clear(); }
    LimitWindow m_window;
    // Declared after m_window because members are built in declaration order and the window's
    // handle must exist when it is passed here.
    CRecordSink m_sink{m_window.Handle(), FakeWriter::Api()};
};
} // namespace

TEST_F(RecordSinkOnFake, EachProducerReachesItsStreamOnlyWhileOpen)
{
    const char data[8] = {};
    // Written before Open: the expected calls show it reaches no writer, and the total shows it is
    // not counted.
    m_sink.WriteAudio(1, data, 8); // before Open
    ASSERT_TRUE(m_sink.Open("C:\\rec\\a.vrf"));
    m_sink.WriteAudio(0, data, 2);
    m_sink.WriteVideo(1, data, 3);
    static_cast<IScreenRecordSink&>(m_sink).WriteData(1, data, 5);
    // Notify leaves no entry in the expected call list and adds nothing to the total.
    m_sink.Notify(1, 2, 3, 4);
    m_sink.WriteCommand(1, data, 6);
    m_sink.WriteMedia(7, data, 7);
    m_sink.WriteChat(3, data, 4);
    m_sink.Close();
    m_sink.WriteChat(4, data, 8); // after Close
    // Each entry is stream:flags:length; the first argument of each write becomes the flags, and
    // each producer has its own stream: audio 2, video 3, screen data 5, command 6, media 7, chat
    // 8.
    EXPECT_EQ((std::vector<std::string>{"create C:\\rec\\a.vrf", "2:0:2", "3:1:3", "5:1:5", "6:1:6", "7:7:7", "8:3:4",
                                        "close"}),
              FakeWriter::s_calls);
    // 2 + 3 + 5 + 6 + 7 + 4 = 27; the 8 bytes before Open and the 8 after Close are left out.
    EXPECT_EQ(27u, m_sink.GetByteTotal()) << "writes outside Open..Close are not counted";
    EXPECT_FALSE(m_sink.IsOpen());
}

TEST_F(RecordSinkOnFake, OpenClosesTheFileStillOpenAndARefusedFileLeavesItClosed)
{
    ASSERT_TRUE(m_sink.Open("C:\\rec\\a.vrf"));
    // The second Open first closes the file still open (the "close" entry) and then fails on the
    // refused path, so no file is open afterwards.
    EXPECT_FALSE(m_sink.Open("C:\\refused\\b.vrf"));
    EXPECT_EQ((std::vector<std::string>{"create C:\\rec\\a.vrf", "close", "create C:\\refused\\b.vrf"}),
              FakeWriter::s_calls);
    EXPECT_FALSE(m_sink.IsOpen());
    m_sink.Close();
    // Close after a failed Open makes no writer call, so the list keeps its three entries.
    EXPECT_EQ(3u, FakeWriter::s_calls.size()) << "nothing left to close";
}

TEST_F(RecordSinkOnFake, TheLimitIsPostedOnceJustAboveItToTheGivenWindow)
{
    const char data[4] = {};
    ASSERT_TRUE(m_sink.Open("C:\\rec\\a.vrf"));
    // Long stream-engine records are counted, never stored: exactly the limit in two of them.
    m_sink.WriteMedia(0, data, 0x40000000);
    // 0x40000000 + 0x1fa00000 = 0x5fa00000, so after these two media records the total sits
    // exactly on the limit.
    m_sink.WriteMedia(0, data, 0x5fa00000 - 0x40000000);
    EXPECT_EQ(0x5fa00000u, m_sink.GetByteTotal());
    EXPECT_EQ(0, m_window.TakePosted()) << "exactly the limit posts nothing";
    // The single audio byte takes the total one past the limit, which posts the message to the
    // window given to the sink.
    m_sink.WriteAudio(0, data, 1);
    EXPECT_EQ(1, m_window.TakePosted()) << "one byte more posts once";
    m_sink.WriteVideo(0, data, 4);
    m_sink.WriteMedia(0, data, 0x10000000);
    // The total grows again with the video and media records, but no second message is posted.
    EXPECT_EQ(0, m_window.TakePosted()) << "at most once per sink";
    // Only the audio and video records are stored; the media records, each longer than 65535
    // bytes, never reach the writer though they were counted.
    EXPECT_EQ((std::vector<std::string>{"create C:\\rec\\a.vrf", "2:0:1", "3:0:4"}), FakeWriter::s_calls);
}

TEST_F(RecordSinkOnFake, AStreamRecordTooLongForTheWriterIsCountedNotStored)
{
    std::vector<char> data(70000);
    ASSERT_TRUE(m_sink.Open("C:\\rec\\a.vrf"));
    // 65536 does not fit the writer's 16-bit length, so this record is only counted; 65535 is the
    // largest length passed on.
    m_sink.WriteMedia(0, data.data(), 65536);
    m_sink.WriteMedia(0, data.data(), 65535);
    EXPECT_EQ(65536u + 65535u, m_sink.GetByteTotal());
    EXPECT_EQ((std::vector<std::string>{"create C:\\rec\\a.vrf", "7:0:65535"}), FakeWriter::s_calls)
        << "65535 is the writer's to refuse; 65536 never reaches it";
}

TEST(CritSecLock, HoldsTheSectionForItsLifetimeAndDoesNothingWithNull)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    {
        CCritSecLock lock(&cs);
        // A critical section is re-entrant for its owning thread, so TryEnterCriticalSection would
        // succeed here; the check runs on a second thread, where it must fail while the lock
        // lives.
        std::thread other([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); });
        other.join();
        // A lock on NULL must construct and destruct without touching any section.
        CCritSecLock none(NULL);
    }
    // After the scope has ended both locks, another thread can enter and leave the section,
    // showing the destructor released it.
    std::thread after([&] {
        EXPECT_TRUE(TryEnterCriticalSection(&cs));
        LeaveCriticalSection(&cs);
    });
    after.join();
    DeleteCriticalSection(&cs);
}

namespace
{
// Payload of producer p's n-th record: its identity and number, so a mixed-up or torn record shows.
std::string Payload(int nProducer, int n)
{
    std::string s = "p" + std::to_string(nProducer) + "#" + std::to_string(n) + ":";
    // The fill length runs from 20 to 919 letters, e.g. producer 1's record 2 gets 20 + (74 + 11)
    // % 900 = 105 letters 'b', so records of different producers and numbers differ in size and
    // content.
    s.append((size_t)(20 + (n * 37 + nProducer * 11) % 900), (char)('a' + nProducer));
    return s;
}

// The four producers and their streams, as the engines call them.
void Produce(CRecordSink& sink, int nProducer, int n)
{
    const std::string s = Payload(nProducer, n);
    switch (nProducer)
    {
    // Each producer goes through its own entry point with flags 1; the cast selects WriteData
    // through the IScreenRecordSink interface.
    case 0: sink.WriteAudio(1, s.data(), (uint16_t)s.size()); break;
    case 1: sink.WriteVideo(1, s.data(), (uint16_t)s.size()); break;
    case 2: static_cast<IScreenRecordSink&>(sink).WriteData(1, s.data(), (uint16_t)s.size()); break;
    default: sink.WriteMedia(1, s.data(), (uint32_t)s.size()); break;
    }
}

// The stream each producer's records land on, indexed by producer in the same order as the cases
// in Produce.
const uint16_t kStreamOf[4] = {2, 3, 5, 7};

void Register(CRecordSink& sink)
{
    // Registers every stream the sink writes to, command (6) and chat (8) included, before any
    // record is written.
    for (uint16_t w : {2, 3, 5, 6, 7, 8})
    {
        RecStreamType type = {};
        type.wStreamID = w;
        strcpy(type.szDesc, ("stream " + std::to_string(w)).c_str());
        sink.AddStreamType(&type);
    }
}
} // namespace

TEST(RecordSinkOnWriter, RecordsOfManyThreadsArriveIntactAndInOrderPerStream)
{
    // The test needs the real writer library; without it the test stops here.
    ASSERT_NE(nullptr, LoadTapeforgeApi());
    TempDir dir("record sink");
    const std::string strPath = dir.File("threads.vrf");
    CRecordSink sink(NULL);
    ASSERT_TRUE(sink.Open(strPath.c_str()));
    Register(sink);
    const char layout[16] = "first";
    // Written before any producer starts, so it must be the first record in the file, as checked
    // after reading it back.
    sink.WriteCommand(1, layout, sizeof(layout));
    const int kWrites = 300;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&sink, p] {
            for (int n = 0; n < kWrites; ++n)
                Produce(sink, p, n);
        });
    // The main thread writes chat on stream 8 while the four producers run, with flags cycling
    // from 1 to 4.
    for (int n = 0; n < 50; ++n)
        sink.WriteChat(1 + n % 4, "line", 4);
    for (std::thread& t : producers)
        t.join();
    sink.Close();

    const RecordingFile file = ReadRecordingFile(strPath);
    ASSERT_TRUE(file.bRead) << file.strError;
    ASSERT_FALSE(file.records.empty());
    EXPECT_EQ(6, file.records[0].wStreamID);
    for (int p = 0; p < 4; ++p)
    {
        // Of returns a stream's records in file order, so the n-th must equal the n-th payload:
        // the right count and no torn, mixed or reordered record.
        const std::vector<RecordingFile::Record> got = file.Of(kStreamOf[p]);
        ASSERT_EQ((size_t)kWrites, got.size()) << "stream " << kStreamOf[p];
        for (int n = 0; n < kWrites; ++n)
            ASSERT_EQ(Payload(p, n), got[n].strPayload) << "stream " << kStreamOf[p] << " record " << n;
    }
    EXPECT_EQ(50u, file.Of(8).size());
}

TEST(RecordSinkOnWriter, ACloseWhileProducersWriteEndsTheFileCleanly)
{
    ASSERT_NE(nullptr, LoadTapeforgeApi());
    TempDir dir("record sink");
    // Each round sleeps 10 ms longer before Close (20 to 60 ms), so Close lands at different
    // points of the producers' writes.
    for (int round = 0; round < 5; ++round)
    {
        const std::string strPath = dir.File("close" + std::to_string(round) + ".vrf");
        CRecordSink sink(NULL);
        ASSERT_TRUE(sink.Open(strPath.c_str()));
        Register(sink);
        sink.WriteCommand(1, "first", 5);
        std::atomic<bool> bStop(false);
        std::vector<std::thread> producers;
        for (int p = 0; p < 4; ++p)
            producers.emplace_back([&sink, &bStop, p] {
                for (int n = 0; !bStop; ++n)
                    Produce(sink, p, n);
            });
        Sleep(20 + 10 * round);
        sink.Close(); // the producers are still writing: later writes must find no file
        // Producers keep writing for another 10 ms after Close, so writes to the closed sink are
        // exercised before they stop.
        Sleep(10);
        bStop = true;
        for (std::thread& t : producers)
            t.join();
        const RecordingFile file = ReadRecordingFile(strPath);
        ASSERT_TRUE(file.bRead) << file.strError;
        // The file must parse, and each stream holds an unbroken prefix of its producer's records:
        // whatever was written before Close is whole and in order, with no gaps.
        for (int p = 0; p < 4; ++p)
        {
            const std::vector<RecordingFile::Record> got = file.Of(kStreamOf[p]);
            for (size_t n = 0; n < got.size(); ++n)
                ASSERT_EQ(Payload(p, (int)n), got[n].strPayload) << "round " << round << " stream " << kStreamOf[p];
        }
    }
}
