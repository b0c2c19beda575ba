// Tests of the Wirelatch transport against a raw-socket peer on a loopback port.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"
#include "Wirelatch.h"
#include "WirelatchFrame.h"

namespace
{

// The raw-socket peers of these tests need the socket layer independently of Wirelatch's own start-up.
class WinsockEnvironment : public ::testing::Environment
{
public:
    // Runs once before any test. Socket start-ups are counted, so the Init and Cleanup pairs in
    // the fixtures nest inside this one and never unload the socket layer that the raw peers still
    // use.
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    void TearDown() override { WSACleanup(); }
};
::testing::Environment* const g_winsock = ::testing::AddGlobalTestEnvironment(new WinsockEnvironment);

// Gives fixed bytes that depend on position and seed. The i >> 8 term makes blocks 256 bytes apart
// differ. Byte 256 with seed 0 is (7936 + 1) & 0xFF = 1, while byte 0 is 0, so a block delivered
// at the wrong offset is noticed.
std::vector<char> Pattern(size_t n, int seed)
{
    std::vector<char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = (char)((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
    return v;
}

// Each test gets a Wirelatch client already connected to the loopback listener, plus m_server, the
// raw socket the listener accepted for it.
class WirelatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WirelatchInit();
        m_sock = WirelatchCreate();
        ASSERT_NE(m_sock, nullptr);
        // Connect must come before Accept, which takes the pending connection as the server end. A
        // failed ASSERT here skips the test body.
        ASSERT_NE(WirelatchConnect(m_sock, "127.0.0.1", m_peer.Port()), 0);
        m_server = m_peer.Accept();
        ASSERT_NE(m_server, INVALID_SOCKET);
    }
    void TearDown() override
    {
        // m_sock is still null when Create failed. Close comes before Free, which also sets m_sock
        // back to null.
        if (m_sock)
        {
            WirelatchClose(m_sock);
            WirelatchFree(&m_sock);
        }
        WirelatchCleanup();
    }

    CLoopbackListener m_peer;
    WLSOCKET m_sock = nullptr;
    SOCKET m_server = INVALID_SOCKET;
};

// The Wirelatch client is linked through its import library, so the DLL is already loaded and each
// imported address should equal the one found by ordinal. A lookup by name must fail.
TEST(WirelatchExports, OrdinalsResolveToTheExportedFunctions)
{
    HMODULE h = GetModuleHandleA("Wirelatch.dll");
    ASSERT_NE(h, nullptr);
    struct
    {
        int ordinal;
        void* function;
    } table[] = {
        {1, (void*)&WirelatchInit},    {2, (void*)&WirelatchCreate},      {3, (void*)&WirelatchConnect},
        {6, (void*)&WirelatchRecv},    {7, (void*)&WirelatchRecvTimeout}, {8, (void*)&WirelatchSend},
        {9, (void*)&WirelatchClose},   {10, (void*)&WirelatchFree},       {11, (void*)&WirelatchCleanup},
        {12, (void*)&WirelatchSendEx}, {13, (void*)&WirelatchRecvEx},
    };
    for (auto& e : table)
        EXPECT_EQ((void*)GetProcAddress(h, MAKEINTRESOURCEA(e.ordinal)), e.function)
            << "ordinal " << e.ordinal;
    EXPECT_EQ(GetProcAddress(h, "WirelatchSend"), nullptr) << "exports carry no names";
}

TEST(WirelatchConnectTest, NothingListeningFailsAndFreeClearsTheHandle)
{
    WirelatchInit();
    unsigned short port;
    {
        // The listener is destroyed when this scope ends, so its port then has nothing listening
        // on it and the connect is refused.
        CLoopbackListener closedSoon;
        port = closedSoon.Port();
    }
    WLSOCKET s = WirelatchCreate();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(WirelatchConnect(s, "127.0.0.1", port), 0);
    // Free returns 1 and clears the handle even for a socket that never connected.
    EXPECT_EQ(WirelatchFree(&s), 1);
    EXPECT_EQ(s, nullptr);
    WirelatchCleanup();
}

TEST_F(WirelatchTest, MessagesOfEverySizeRoundTripWhole)
{
    // Sizes 1 to 5 surround the 4-byte prefix. 65536 plus its prefix overflows the reader's
    // 65536-byte start buffer, which then grows to min(131072, 65540) = 65540.
    const int sizes[] = {1, 2, 3, 4, 5, 1000, 3072, 4094, 8192, 65536};
    std::vector<char> in(65536);
    wirelatch::FrameReader reader(m_server);
    // Each size goes both ways before the next one, so a byte left over from one message would
    // corrupt the following check.
    for (int size : sizes)
    {
        std::vector<char> msg = Pattern(size, size);
        ASSERT_EQ(WirelatchSend(m_sock, msg.data(), size), size);
        std::vector<char> got;
        ASSERT_TRUE(reader.Read(got));
        ASSERT_EQ(got, msg) << "client to server, size " << size;
        ASSERT_TRUE(wirelatch::SendFrame(m_server, msg.data(), size));
        ASSERT_EQ(WirelatchRecv(m_sock, in.data(), (int)in.size()), size);
        ASSERT_EQ(std::vector<char>(in.begin(), in.begin() + size), msg) << "server to client, size " << size;
    }
}

TEST_F(WirelatchTest, MessagesWrittenTogetherAreReceivedOneByOne)
{
    std::string both;
    for (int i = 1; i <= 3; ++i)
    {
        // The lengths are 10, 20 and 30, filled with 'b', 'c' and 'd'. The length is copied in
        // host order, which matches the little-endian prefix on Windows.
        uint32_t len = i * 10;
        both.append((const char*)&len, 4);
        both.append(std::string(len, (char)('a' + i)));
    }
    // All three frames go out in one write. Each RecvEx must return just one message and keep the
    // rest for the next call.
    ASSERT_TRUE(wirelatch::SendAll(m_server, both.data(), (int)both.size()));
    char buf[100];
    for (int i = 1; i <= 3; ++i)
    {
        ASSERT_EQ(WirelatchRecvEx(m_sock, buf, sizeof(buf), 0, 5000), i * 10);
        EXPECT_EQ(buf[0], (char)('a' + i));
    }
}

TEST_F(WirelatchTest, MessageCutByATimeOutIsCompletedByTheNextReceive)
{
    std::vector<char> msg = Pattern(300, 1);
    uint32_t len = 300;
    std::string frame((const char*)&len, 4);
    frame.append(msg.data(), msg.size());
    // Only 100 of the 304 frame bytes are sent: the prefix and 96 body bytes. The timed receive
    // must return 0 and keep those bytes, so the second call returns the whole 300.
    ASSERT_TRUE(wirelatch::SendAll(m_server, frame.data(), 100));
    std::vector<char> buf(3072);
    EXPECT_EQ(WirelatchRecvEx(m_sock, buf.data(), 3072, 0, 300), 0);
    ASSERT_TRUE(wirelatch::SendAll(m_server, frame.data() + 100, (int)frame.size() - 100));
    ASSERT_EQ(WirelatchRecvEx(m_sock, buf.data(), 3072, 0, 5000), 300);
    EXPECT_EQ(std::vector<char>(buf.begin(), buf.begin() + 300), msg);
}

TEST_F(WirelatchTest, TwoSendingThreadsKeepEachMessageWhole)
{
    const int perThread = 2000;
    // Both threads send through the one handle. Byte 0 holds the thread id, bytes 1 to 4 hold the
    // index when the size is at least 5, and the rest repeat the id. Bytes of two sends mixed
    // together would break a length or a content check.
    auto sender = [this](int id) {
        for (int i = 0; i < perThread; ++i)
        {
            // For example, i = 1 gives 38 bytes and i = 81 gives 1 + 2997 = 2998. The reader
            // recomputes the same size from its own per-thread count.
            int size = 1 + (i * 37) % 3000;
            std::vector<char> msg(size, (char)id);
            if (size >= 5)
                memcpy(&msg[1], &i, 4);
            int err = -1;
            if (WirelatchSendEx(m_sock, msg.data(), size, &err) != size || err != 0)
                return;
        }
    };
    std::thread a(sender, 1), b(sender, 2);
    wirelatch::FrameReader reader(m_server);
    // Indexed by thread id 1 or 2. Index 0 is unused.
    int next[3] = {0, 0, 0};
    for (int n = 0; n < 2 * perThread; ++n)
    {
        std::vector<char> got;
        ASSERT_TRUE(reader.Read(got));
        int id = got[0];
        ASSERT_TRUE(id == 1 || id == 2);
        int i = next[id]++;
        ASSERT_EQ((int)got.size(), 1 + (i * 37) % 3000) << "thread " << id << " message " << i;
        for (size_t k = 5; k < got.size(); ++k)
            ASSERT_EQ(got[k], (char)id);
        if (got.size() >= 5)
        {
            ASSERT_EQ(memcmp(&got[1], &i, 4), 0);
        }
    }
    a.join();
    b.join();
    EXPECT_EQ(next[1], perThread);
    EXPECT_EQ(next[2], perThread);
}

TEST_F(WirelatchTest, CloseWakesABlockedReceiveOnAnotherThread)
{
    // The first pass uses the plain receive. The second uses a 600-second time-out, so only the
    // close can end it within the 10-second wait below.
    for (int timed = 0; timed < 2; ++timed)
    {
        SCOPED_TRACE(timed ? "operation 13 with a long time-out" : "operation 6");
        WLSOCKET s = WirelatchCreate();
        ASSERT_NE(WirelatchConnect(s, "127.0.0.1", m_peer.Port()), 0);
        // Starts at 1, so a receive that never stored a result fails the final check.
        std::atomic<int> result{1};
        HANDLE done = CreateEventA(NULL, TRUE, FALSE, NULL);
        std::thread t([&] {
            char buf[64];
            result =
                timed ? WirelatchRecvEx(s, buf, sizeof(buf), 0, 600000) : WirelatchRecv(s, buf, sizeof(buf));
            SetEvent(done);
        });
        // Gives the thread time to block. The zero-wait check confirms it has not returned yet.
        Sleep(200);
        EXPECT_EQ(WaitForSingleObject(done, 0), (DWORD)WAIT_TIMEOUT) << "nothing was sent";
        EXPECT_EQ(WirelatchClose(s), 1);
        EXPECT_EQ(WaitForSingleObject(done, 10000), (DWORD)WAIT_OBJECT_0);
        t.join();
        EXPECT_LT(result.load(), 0);
        char x = 1;
        // After Close the handle stays valid: sending through it fails, and Free still releases
        // it.
        EXPECT_LE(WirelatchSend(s, &x, 1), 0) << "a closed socket sends nothing";
        WirelatchFree(&s);
        CloseHandle(done);
    }
}

TEST_F(WirelatchTest, CloseEndsASendThatThePeerDoesNotDrain)
{
    std::atomic<int> sent{0};
    // Starts at 1, so it fails the check unless the loop stored a failed send.
    std::atomic<int> last{1};
    HANDLE done = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread t([&] {
        std::vector<char> big(64 * 1024, 'b');
        for (;;)
        {
            int r = WirelatchSend(m_sock, big.data(), (int)big.size());
            if (r <= 0)
            {
                last = r;
                break;
            }
            ++sent;
        }
        SetEvent(done);
    });
    // Wait until the sends stop making progress: the peer reads nothing, so the buffers are full.
    int before = -1;
    // before starts at -1, so the loop polls at least once. It ends when 300 ms pass with no
    // completed send, meaning the send buffers are full because the peer never reads.
    while (sent.load() != before)
    {
        before = sent.load();
        Sleep(300);
    }
    EXPECT_EQ(WaitForSingleObject(done, 0), (DWORD)WAIT_TIMEOUT) << "the send is blocked";
    WirelatchClose(m_sock);
    EXPECT_EQ(WaitForSingleObject(done, 10000), (DWORD)WAIT_OBJECT_0);
    t.join();
    EXPECT_LE(last.load(), 0);
    CloseHandle(done);
}

TEST_F(WirelatchTest, TimedReceiveReturnsZeroWhenNothingArrives)
{
    char buf[3072];
    DWORD start = GetTickCount();
    EXPECT_EQ(WirelatchRecvEx(m_sock, buf, sizeof(buf), 0, 500), 0);
    DWORD elapsed = GetTickCount() - start;
    // The lower bound leaves room for the coarse resolution of GetTickCount. The upper bound
    // catches a wait that ignores the time-out.
    EXPECT_GE(elapsed, 400u);
    EXPECT_LT(elapsed, 5000u);
    // The connection is still usable afterwards.
    ASSERT_TRUE(wirelatch::SendFrame(m_server, "hello", 5));
    EXPECT_EQ(WirelatchRecvEx(m_sock, buf, sizeof(buf), 0, 5000), 5);
}

TEST_F(WirelatchTest, ReceiveWithSecondsTimeOutWaitsForALateReply)
{
    std::thread late([this] {
        Sleep(1500);
        wirelatch::SendFrame(m_server, "late reply", 10);
    });
    char buf[8192];
    // The limit is 10 seconds and the reply comes after 1.5. A value read as milliseconds would
    // return 0 instead of 10.
    EXPECT_EQ(WirelatchRecvTimeout(m_sock, buf, sizeof(buf), 10), 10);
    late.join();
    EXPECT_EQ(std::string(buf, 10), "late reply");
}

TEST_F(WirelatchTest, MessageLongerThanTheCapacityFailsTheConnection)
{
    std::vector<char> big = Pattern(5000, 3);
    ASSERT_TRUE(wirelatch::SendFrame(m_server, big.data(), 5000));
    ASSERT_TRUE(wirelatch::SendFrame(m_server, "x", 1));
    char buf[3072];
    // The 5000-byte message does not fit the 3072-byte buffer. The second call fails too, even
    // though a 1-byte message is waiting: the connection is not resynchronised past an oversized
    // message.
    EXPECT_LT(WirelatchRecvEx(m_sock, buf, sizeof(buf), 0, 5000), 0);
    EXPECT_LT(WirelatchRecvEx(m_sock, buf, sizeof(buf), 0, 5000), 0);
}

TEST_F(WirelatchTest, PeerClosingFailsTheReceive)
{
    m_peer.CloseConnection();
    char buf[16];
    // A negative result, not a return of 0 or a block, shows the peer has gone.
    EXPECT_LT(WirelatchRecv(m_sock, buf, sizeof(buf)), 0);
}

// A frame reader on the accepted end of a raw loopback connection; the test writes the other end.
class FrameReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A plain socket writes, and m_conn, the end the listener accepted, is the one the readers
        // use.
        m_writer = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(m_peer.Port());
        ASSERT_EQ(connect(m_writer, (sockaddr*)&sa, sizeof(sa)), 0);
        m_conn = m_peer.Accept(30000, 30000);
        ASSERT_NE(m_conn, INVALID_SOCKET);
    }
    void TearDown() override { closesocket(m_writer); }

    CLoopbackListener m_peer;
    SOCKET m_writer = INVALID_SOCKET;
    SOCKET m_conn = INVALID_SOCKET;
};

TEST_F(FrameReaderTest, LengthAloneReservesNoRoom)
{
    wirelatch::FrameReader reader(m_conn);
    size_t nStart = reader.Capacity();
    // The largest length a peer accepts, then a few bytes, then the end of the stream.
    const unsigned char head[4] = {0, 0, 0, 1};
    ASSERT_TRUE(wirelatch::SendAll(m_writer, (const char*)head, 4));
    std::vector<char> some = Pattern(100, 1);
    ASSERT_TRUE(wirelatch::SendAll(m_writer, some.data(), (int)some.size()));
    shutdown(m_writer, SD_SEND);
    std::vector<char> msg;
    EXPECT_FALSE(reader.Read(msg));
    EXPECT_EQ(reader.Capacity(), nStart) << "room for bytes that never came";
}

TEST_F(FrameReaderTest, LargeMessageArrivesWholeAsTheRoomGrows)
{
    std::vector<char> big = Pattern(3 * 1024 * 1024 + 17, 2);
    // Runs on its own thread because a blocking send of 3 MiB cannot finish until the reader
    // drains it.
    std::thread writer([&] {
        wirelatch::SendFrame(m_writer, big.data(), (uint32_t)big.size());
        wirelatch::SendFrame(m_writer, "after", 5);
    });
    wirelatch::FrameReader reader(m_conn);
    std::vector<char> msg;
    EXPECT_TRUE(reader.Read(msg));
    EXPECT_TRUE(msg == big);
    // Growth doubles from 65536 up to 2097152. The next doubling, 4194304, exceeds the need of
    // 3145749 bytes, so the buffer ends at exactly that need.
    EXPECT_LE(reader.Capacity(), 2 * (big.size() + 4));
    EXPECT_TRUE(reader.Read(msg));
    EXPECT_EQ(std::string(msg.begin(), msg.end()), "after");
    writer.join();
}

TEST_F(FrameReaderTest, IdleTimeOutEndsAWaitWithNothingToRead)
{
    volatile long lStop = 0;
    // A null flag and a never-set flag both go through the sliced wait because the idle limit is
    // nonzero. Each read fails after about 300 ms and reports the time-out.
    for (const volatile long* pStop : {(const volatile long*)NULL, (const volatile long*)&lStop})
    {
        wirelatch::FrameReader reader(m_conn, pStop);
        reader.SetIdleTimeout(300);
        std::vector<char> msg;
        EXPECT_FALSE(reader.Read(msg));
        EXPECT_TRUE(reader.TimedOut());
    }
    // A message that comes within the time-out is read.
    wirelatch::FrameReader reader(m_conn);
    reader.SetIdleTimeout(30000);
    // The frame is written before Read starts, so it arrives well within the 30-second limit.
    ASSERT_TRUE(wirelatch::SendFrame(m_writer, "x", 1));
    std::vector<char> msg;
    EXPECT_TRUE(reader.Read(msg));
    EXPECT_FALSE(reader.TimedOut());
}

} // namespace
