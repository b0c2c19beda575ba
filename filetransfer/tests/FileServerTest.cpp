// The stand-in file server against a raw-socket client: resumes, hostile frames, limits.
#include "FerrymoorApi.h"

#include <stdint.h>
#include <string.h>
#include <functional>
#include <memory>

#include "FileServer.h"
#include "FileServerProtocol.h"
#include "WirelatchFrame.h"

namespace
{

// The ConfiD of every raw request. Stored uses the same value to find the server's file.
const uint32_t kConf = 4711;

// One raw connection to the server, reading whole messages.
class RawClient
{
public:
    explicit RawClient(WORD wPort)
    {
        m_s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sa.sin_port = htons(wPort);
        // The connect result is kept rather than asserted, so each test decides. After a refused
        // connect, later reads return empty.
        m_bConnected = connect(m_s, (sockaddr*)&sa, sizeof(sa)) == 0;
        DWORD timeoutMs = 30000;
        // Thirty seconds of receive time-out make a missing message end Read empty instead of
        // hanging the test.
        setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeoutMs, sizeof(timeoutMs));
        m_reader.reset(new wirelatch::FrameReader(m_s));
    }
    ~RawClient() { closesocket(m_s); }
    bool Connected() const { return m_bConnected; }
    bool Write(const void* p, uint32_t n) { return wirelatch::SendFrame(m_s, p, n); }
    std::vector<char> Read()
    {
        std::vector<char> msg;
        // A failed or timed-out frame read clears any partial content, so callers see only whole
        // messages or an empty vector.
        if (!m_reader->Read(msg))
            msg.clear();
        return msg;
    }
    SOCKET Socket() const { return m_s; }
    void SetReceiveTimeout(DWORD dwMs)
    {
        setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&dwMs, sizeof(dwMs));
    }
    // True when the server closed the connection (as opposed to a receive that timed out).
    bool ClosedByServer()
    {
        char c;
        // recv returns 0 only on an orderly close. A time-out gives SOCKET_ERROR and a byte that
        // still arrives gives 1; both count as false.
        return recv(m_s, &c, 1, 0) == 0;
    }

private:
    SOCKET m_s;
    bool m_bConnected = false;
    std::unique_ptr<wirelatch::FrameReader> m_reader;
};

FileTransferRequest UploadRequest(uint16_t wFileNo, uint32_t dwOffset, uint32_t dwSize)
{
    FileTransferRequest req;
    // Zeroing first leaves every field not set below, and any padding, at 0 on the wire.
    memset(&req, 0, sizeof(req));
    req.wcmd = CMD_FILE_CTOS_REQSEND;
    req.wVersion = FILE_PROTOCOL_VERSION;
    req.ConfiD = kConf;
    memcpy(req.szFileId, kFileId, 16);
    req.wFileNo = wFileNo;
    req.dwOffset = dwOffset;
    req.dwFileSize = dwSize;
    req.dwFilepWd = kAccess;
    return req;
}

FileTransferRequest DownloadRequest(uint16_t wFileNo)
{
    // A download request is the upload request with another command, its offset and size left at
    // 0.
    FileTransferRequest req = UploadRequest(wFileNo, 0, 0);
    req.wcmd = CMD_FILE_CTOS_REQREC;
    return req;
}

// Sends an upload request and reads the position report and the reply; the reply's result, or -1.
int StartUpload(RawClient& c, uint16_t wFileNo, uint32_t dwOffset, uint32_t dwSize, uint32_t* pdwHeld = NULL)
{
    FileTransferRequest req = UploadRequest(wFileNo, dwOffset, dwSize);
    if (!c.Write(&req, sizeof(req)))
        return -1;
    std::vector<char> msg = c.Read();
    // The server may send a position report before the reply, told apart only by its size. Its
    // position is passed out when a pointer is given.
    if (msg.size() == sizeof(FileSendStatus) && pdwHeld != NULL)
    {
        FileSendStatus st;
        memcpy(&st, msg.data(), sizeof(st));
        *pdwHeld = st.dwPosition;
    }
    // After a position report, the reply is the next message. A message of any other size is taken
    // as the reply itself.
    if (msg.size() == sizeof(FileSendStatus))
        msg = c.Read();
    if (msg.size() != sizeof(FileSendResult))
        return -1;
    FileSendResult r;
    memcpy(&r, msg.data(), sizeof(r));
    return r.wResult;
}

// A download request of a file that is not stored: the server's refusal shows that it serves the connection.
bool IsServed(RawClient& c)
{
    FileTransferRequest req = DownloadRequest(99);
    // A reply of FileRecResult size counts as served, whatever its result. A server that ignores
    // the connection yields false once the receive times out.
    return c.Write(&req, sizeof(req)) && c.Read().size() == sizeof(FileRecResult);
}

bool WaitFor(const std::function<bool()>& done, DWORD dwMs = 10000)
{
    // Polls every 10 ms. The limit counts from the first check, so time spent inside done() adds
    // to the wait.
    for (DWORD dwStart = GetTickCount(); !done(); Sleep(10))
        if (GetTickCount() - dwStart > dwMs)
            return false;
    return true;
}

std::vector<char> DataMessage(const std::vector<char>& bytes)
{
    std::vector<char> m(4 + bytes.size());
    // The head holds the data command and a 16-bit byte count, so one message carries at most
    // 65535 bytes.
    FileDataHead head = {CMD_FILE_TRANS_DATA, (uint16_t)bytes.size()};
    memcpy(m.data(), &head, 4);
    memcpy(m.data() + 4, bytes.data(), bytes.size());
    return m;
}

class FileServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        // Winsock is started per test because RawClient makes raw sockets; TearDown's WSACleanup
        // pairs with it.
        WSAStartup(MAKEWORD(2, 2), &data);
        // Each test gets its own store folder and server. Clients connect to the port GetPort
        // reports.
        ASSERT_TRUE(m_server.Start(0, m_store.Path().c_str()));
    }
    void TearDown() override
    {
        m_server.Stop();
        WSACleanup();
    }
    std::string Stored(uint16_t wFileNo)
    {
        return m_server.GetStoredPath(kConf, (const unsigned char*)kFileId, wFileNo);
    }

    TempDir m_store;
    CFileServer m_server;
};

TEST_F(FileServerTest, UploadResumesBeyondTwoGibibytesAndKeepsTheBytesHeld)
{
    // Both values lie past 2 GiB: kHeld is 0x80001000 and kSize 4096 bytes further. One 4096-byte
    // data message therefore completes the file.
    const uint32_t kSize = 0x80000000u + 8192, kHeld = 0x80000000u + 4096;
    // The part file name the server is expected to resume from: the stored path, the announced
    // size, then ".part". For example, "<stored>.2147491840.part".
    std::string part = Stored(1) + "." + std::to_string(kSize) + ".part";
    // The stored path's folder must exist before the part file can be made in it.
    CreateDirectoryA(Stored(1).substr(0, Stored(1).rfind('\\')).c_str(), NULL);
    std::vector<char> head = MakeContent(100, 5);
    // The part file holds kHeld bytes with only its first 100 written, standing for an upload
    // broken off at kHeld.
    ASSERT_TRUE(WriteSparseFile(part, kHeld, 0, head));

    RawClient c(m_server.GetPort());
    ASSERT_TRUE(c.Connected());
    FileTransferRequest req = UploadRequest(1, kHeld, kSize);
    ASSERT_TRUE(c.Write(&req, sizeof(req)));
    std::vector<char> st = c.Read();
    ASSERT_EQ(st.size(), sizeof(FileSendStatus));
    FileSendStatus status;
    memcpy(&status, st.data(), sizeof(status));
    EXPECT_EQ(status.dwPosition, kHeld);
    std::vector<char> reply = c.Read();
    ASSERT_EQ(reply.size(), sizeof(FileSendResult));
    FileSendResult r;
    memcpy(&r, reply.data(), sizeof(r));
    ASSERT_EQ(r.wResult, 0);
    std::vector<char> tail = MakeContent(4096, 6);
    std::vector<char> msg = DataMessage(tail);
    ASSERT_TRUE(c.Write(msg.data(), (uint32_t)msg.size()));
    std::vector<char> eof = c.Read();
    // The end-of-file message comes once the file holds kSize bytes: kHeld + 4096.
    ASSERT_EQ(eof.size(), sizeof(FileEofMsg));

    DWORD dwSize = 0;
    ASSERT_TRUE(FileSize32(Stored(1), &dwSize));
    EXPECT_EQ(dwSize, kSize);
    std::vector<char> back;
    ASSERT_TRUE(ReadFileAt(Stored(1), 0, head.size(), &back));
    EXPECT_TRUE(back == head) << "the bytes held before the resume stay";
    ASSERT_TRUE(ReadFileAt(Stored(1), kHeld, tail.size(), &back));
    EXPECT_TRUE(back == tail) << "the resumed bytes land at the resume position";
}

// A resume on a new connection wins over an older connection of the same file that is still open: it is
// accepted from the bytes held, and what the older connection still sends is dropped.
TEST_F(FileServerTest, NewerResumeOfAnUploadWinsOverTheOlderConnection)
{
    const uint32_t kSize = 10000;
    std::vector<char> content = MakeContent(kSize, 7);
    std::string part = Stored(1) + "." + std::to_string(kSize) + ".part";
    RawClient older(m_server.GetPort());
    // The older connection starts at 0 and sends 4000 of the 10000 bytes. The wait makes sure
    // those bytes are on disk before the newer connection asks.
    ASSERT_EQ(StartUpload(older, 1, 0, kSize), 0);
    std::vector<char> msg = DataMessage(std::vector<char>(content.begin(), content.begin() + 4000));
    ASSERT_TRUE(older.Write(msg.data(), (uint32_t)msg.size()));
    DWORD dwHeld = 0;
    ASSERT_TRUE(WaitFor([&] { return FileSize32(part, &dwHeld) && dwHeld == 4000; }));

    RawClient newer(m_server.GetPort());
    uint32_t dwFrom = 0;
    // The newer request's offset and the reported position agree at 4000, the bytes the part file
    // holds.
    ASSERT_EQ(StartUpload(newer, 1, 4000, kSize, &dwFrom), 0) << "the newer request is accepted";
    EXPECT_EQ(dwFrom, 4000u);
    msg = DataMessage(MakeContent(1000, 99));
    // These 1000 bytes are noise from another seed. The final comparison with content shows that
    // none of them was written.
    older.Write(msg.data(), (uint32_t)msg.size());
    EXPECT_TRUE(older.Read().empty()) << "the older connection is cut at its next data";
    // The newer connection sends bytes 4000 to 6999, then 7000 to 9999, reaching the 10000
    // announced.
    for (uint32_t at : {4000u, 7000u})
    {
        msg = DataMessage(std::vector<char>(content.begin() + at, content.begin() + at + 3000));
        ASSERT_TRUE(newer.Write(msg.data(), (uint32_t)msg.size()));
    }
    EXPECT_EQ(newer.Read().size(), sizeof(FileEofMsg));
    std::vector<char> stored;
    ASSERT_TRUE(ReadWholeFile(Stored(1), &stored));
    EXPECT_TRUE(stored == content);
}

// A download asked for while the file is still being uploaded gets the announced size and every byte, the
// later ones as they arrive; the upload ends stored as usual.
TEST_F(FileServerTest, ADownloadDuringTheUploadGetsTheWholeFile)
{
    const uint32_t kSize = 10000;
    std::vector<char> content = MakeContent(kSize, 11);
    std::string part = Stored(1) + "." + std::to_string(kSize) + ".part";
    RawClient up(m_server.GetPort());
    ASSERT_EQ(StartUpload(up, 1, 0, kSize), 0);
    std::vector<char> msg = DataMessage(std::vector<char>(content.begin(), content.begin() + 4000));
    ASSERT_TRUE(up.Write(msg.data(), (uint32_t)msg.size()));
    DWORD dwHeld = 0;
    // The download asks only after 4000 bytes are on disk, so it starts from a part file that is
    // still being written.
    ASSERT_TRUE(WaitFor([&] { return FileSize32(part, &dwHeld) && dwHeld == 4000; }));

    RawClient down(m_server.GetPort());
    FileTransferRequest req = DownloadRequest(1);
    ASSERT_TRUE(down.Write(&req, sizeof(req)));
    std::vector<char> reply = down.Read();
    ASSERT_EQ(reply.size(), sizeof(FileRecResult));
    FileRecResult r;
    memcpy(&r, reply.data(), sizeof(r));
    ASSERT_EQ(r.wResult, 0);
    EXPECT_EQ(r.dwFileSize, kSize) << "the size the uploader announced";
    std::vector<char> got;
    // A Read that times out returns empty and fails ASSERT_GT, so a server that stalls ends the
    // test.
    while (got.size() < 4000)
    {
        std::vector<char> data = down.Read();
        ASSERT_GT(data.size(), sizeof(FileDataHead));
        got.insert(got.end(), data.begin() + sizeof(FileDataHead), data.end());
    }
    msg = DataMessage(std::vector<char>(content.begin() + 4000, content.end()));
    ASSERT_TRUE(up.Write(msg.data(), (uint32_t)msg.size()));
    // The remaining 6000 bytes can reach the download only after the upload has sent them.
    while (got.size() < kSize)
    {
        std::vector<char> data = down.Read();
        ASSERT_GT(data.size(), sizeof(FileDataHead));
        got.insert(got.end(), data.begin() + sizeof(FileDataHead), data.end());
    }
    EXPECT_TRUE(got == content);
    EXPECT_EQ(up.Read().size(), sizeof(FileEofMsg));
    std::vector<char> stored;
    ASSERT_TRUE(ReadWholeFile(Stored(1), &stored));
    EXPECT_TRUE(stored == content) << "stored although a download held the part file open";
}

// A write that waits for a slow disk holds up only its own file: other uploads and requests go on.
TEST_F(FileServerTest, OtherUploadsGoOnWhileAWriteWaitsForTheDisk)
{
    // Both events are manual-reset: once set, the gate stays open for every later write, and
    // waiting stays signalled.
    CScopedHandle gate(CreateEventA(NULL, TRUE, FALSE, NULL)), waiting(CreateEventA(NULL, TRUE, FALSE, NULL));
    FileServerFaults faults;
    // With these faults, the server's file writes wait on gate and set waiting, as this test
    // relies on.
    faults.hWriteGate = gate.Get();
    faults.hWriteWaiting = waiting.Get();
    m_server.SetFaults(faults);
    std::vector<char> first = MakeContent(8, 1), second = MakeContent(8, 2);

    RawClient slow(m_server.GetPort());
    ASSERT_EQ(StartUpload(slow, 1, 0, 8), 0);
    std::vector<char> msg = DataMessage(first);
    ASSERT_TRUE(slow.Write(msg.data(), (uint32_t)msg.size()));
    // Returns once the slow file's write is held at the gate, so the steps after it run while that
    // write waits.
    ASSERT_EQ(WaitForSingleObject(waiting.Get(), 30000), WAIT_OBJECT_0);

    RawClient other(m_server.GetPort());
    // Five seconds, well under the default 30, so a server stuck behind the write fails the test
    // quickly.
    other.SetReceiveTimeout(5000);
    EXPECT_EQ(StartUpload(other, 2, 0, 8), 0) << "answered while the other file's write waits";
    RawClient third(m_server.GetPort());
    third.SetReceiveTimeout(5000);
    EXPECT_TRUE(IsServed(third)) << "a download request is answered meanwhile";

    // Opening the gate lets the held write finish; its 8 bytes complete file 1.
    SetEvent(gate.Get());
    EXPECT_EQ(slow.Read().size(), sizeof(FileEofMsg));
    msg = DataMessage(second);
    ASSERT_TRUE(other.Write(msg.data(), (uint32_t)msg.size()));
    EXPECT_EQ(other.Read().size(), sizeof(FileEofMsg));
    std::vector<char> stored;
    ASSERT_TRUE(ReadWholeFile(Stored(1), &stored));
    EXPECT_TRUE(stored == first);
    ASSERT_TRUE(ReadWholeFile(Stored(2), &stored));
    EXPECT_TRUE(stored == second);
}

TEST_F(FileServerTest, ConnectionsBeyondTheLimitAreClosedUntilOneEnds)
{
    // As this test and the next use SetLimits, the second value caps concurrent connections (two
    // served, the third closed). The first value is the idle time-out in milliseconds.
    m_server.SetLimits(0, 2);
    std::unique_ptr<RawClient> a(new RawClient(m_server.GetPort())), b(new RawClient(m_server.GetPort()));
    ASSERT_TRUE(IsServed(*a));
    ASSERT_TRUE(IsServed(*b));
    RawClient refused(m_server.GetPort());
    refused.SetReceiveTimeout(10000);
    // The third connection is closed by the server, which recv sees as 0. The stats count it as
    // one refusal.
    EXPECT_TRUE(refused.ClosedByServer());
    EXPECT_EQ(m_server.GetStats().nRefusedConnections, 1);
    EXPECT_TRUE(IsServed(*a)) << "the connections within the limit stay";
    // Destroying the client closes its socket, freeing a place under the limit.
    a.reset();
    // Once the server has seen the first connection end, a new one is served again.
    EXPECT_TRUE(WaitFor([&] {
        RawClient c(m_server.GetPort());
        c.SetReceiveTimeout(2000);
        return IsServed(c);
    }));
}

TEST_F(FileServerTest, SilentConnectionIsClosedAfterTheIdleTimeOut)
{
    m_server.SetLimits(1000, 0);
    RawClient busy(m_server.GetPort()), silent(m_server.GetPort());
    silent.SetReceiveTimeout(20000);
    // A connection that keeps sending is never idle, however long it lasts.
    for (int i = 0; i < 15; ++i)
    {
        ASSERT_TRUE(IsServed(busy)) << i;
        Sleep(100);
    }
    // silent never sends anything; its 20-second receive time-out leaves room for the cut to come.
    EXPECT_TRUE(silent.ClosedByServer());
    // Exactly one idle cut, so busy was never counted as idle.
    EXPECT_TRUE(WaitFor([&] { return m_server.GetStats().nIdleCuts == 1; }));
    EXPECT_TRUE(IsServed(busy));
}

} // namespace
