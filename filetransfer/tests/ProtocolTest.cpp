// The file server protocol byte for byte: Ferrymoor.dll against a scripted raw-socket server.
#include "FerrymoorApi.h"

#include <stdint.h>
#include <string.h>
#include <memory>

#include "LoopbackListener.h"
#include "WirelatchFrame.h"

namespace
{

// A loopback listener whose test script accepts connections and reads and writes whole messages.
class ScriptedServer
{
public:
    WORD Port() const { return m_listener.Port(); }

    // Accepts the task's next connection (guarded by a generous time-out); a receive that waits longer
    // than that fails instead of hanging the test.
    bool Accept()
    {
        // Resetting the reader before the accept keeps a reader of the previous connection from
        // reading the next one. A failed accept leaves no reader.
        m_reader.reset();
        SOCKET conn = m_listener.Accept(30000, 30000);
        if (conn == INVALID_SOCKET)
            return false;
        m_reader.reset(new wirelatch::FrameReader(conn));
        return true;
    }
    void Drop()
    {
        // Closing the current connection makes the DLL reconnect, which the resume tests then take
        // with the next Accept.
        m_reader.reset();
        m_listener.CloseConnection();
    }
    // The next message; empty when the connection ended or nothing came within the guard time.
    std::vector<char> Read()
    {
        std::vector<char> msg;
        // Without a reader, before any accept or after a failed one, Read returns an empty vector.
        if (m_reader && !m_reader->Read(msg))
            msg.clear();
        return msg;
    }
    bool Write(const std::vector<char>& msg)
    {
        // Writes go to the listener's current connection, the one the last Accept took.
        return wirelatch::SendFrame(m_listener.Connection(), msg.data(), (uint32_t)msg.size());
    }

private:
    CLoopbackListener m_listener;
    std::unique_ptr<wirelatch::FrameReader> m_reader;
};

// Little-endian message builder.
struct Bytes
{
    std::vector<char> v;
    Bytes& u16(uint16_t x)
    {
        v.push_back((char)(x & 0xFF));
        v.push_back((char)(x >> 8));
        return *this;
    }
    Bytes& u32(uint32_t x)
    {
        // The low half goes first, so u32(0x01020304) yields the bytes 04 03 02 01.
        u16((uint16_t)(x & 0xFFFF));
        return u16((uint16_t)(x >> 16));
    }
    Bytes& raw(const char* p, size_t n)
    {
        v.insert(v.end(), p, p + n);
        return *this;
    }
};

uint16_t U16(const std::vector<char>& m, size_t at)
{
    // Each char is cast to unsigned char first, so bytes of 0x80 and up do not sign-extend into
    // the high byte.
    return (uint16_t)((unsigned char)m[at] | ((unsigned char)m[at + 1] << 8));
}

std::vector<char> Request(uint16_t cmd, uint16_t fileNo, uint32_t offset, uint32_t size, bool extra = false,
                          uint16_t wExtra = 0)
{
    Bytes b;
    // The layout is 38 bytes: command 2, version 2, ConfiD 4, file id 16, file number 2 at offset
    // 24, offset 4, size 4 and access value 4.
    b.u16(cmd).u16(0x9901).u32(0x01020304).raw(kFileId, 16).u16(fileNo).u32(offset).u32(size).u32(kAccess);
    // The extended download form appends wExtra as two more bytes, 40 in all.
    if (extra)
        b.u16(wExtra);
    return b.v;
}

class ProtocolTest : public ::testing::Test
{
protected:
    FerrymoorApi& api = FerrymoorApi::Get();
    ScriptedServer m_server;
    TempDir m_local;
    // Matches the ConfiD that Request writes, so the requests built here equal what the DLL sends.
    const int kConf = 0x01020304;
};

TEST_F(ProtocolTest, FirstDownloadRequestCarriesNumberOneOffsetZeroSizeZero)
{
    // Runs once with the plain form (wExtra 0) and once with the extended form. The extended form
    // switches the request to 0x1401 and the reply to 0x2401, and appends wExtra.
    for (WORD wExtra : {(WORD)0, (WORD)0x0A0B})
    {
        SCOPED_TRACE(wExtra ? "extended request" : "plain request");
        std::string target = m_local.File(wExtra ? "t2.dat" : "t1.dat");
        const char* paths[] = {target.c_str()};
        int id = api.RecFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0, wExtra);
        // RecFile's task ids are checked to be below zero, while the upload tests check SendFile's
        // ids to be above zero.
        ASSERT_LT(id, 0);
        ASSERT_TRUE(m_server.Accept());
        std::vector<char> req = m_server.Read();
        uint16_t cmd = wExtra ? 0x1401 : 0x1303;
        EXPECT_EQ(req, Request(cmd, 1, 0, 0, wExtra != 0, wExtra));
        // The file follows in two data messages; the client then reports the bytes received.
        ASSERT_TRUE(m_server.Write(Bytes().u16(wExtra ? 0x2401 : 0x2303).u16(0x9901).u16(0).u16(1).u32(7).v));
        // A data message is the data command, a 16-bit length and that many bytes; 3 + 4 gives the
        // 7 announced.
        ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(3).raw("abc", 3).v));
        ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(4).raw("defg", 4).v));
        // The end report carries file number 1 and the 7 bytes received.
        EXPECT_EQ(m_server.Read(), Bytes().u16(0x2001).u16(1).u32(7).v);
        // Once the task has ended, WaitTaskEnd returns the number of files done, here 1.
        EXPECT_EQ(WaitTaskEnd(false, id), 1u);
        api.StopRec(id);
        std::vector<char> got;
        ASSERT_TRUE(ReadWholeFile(target, &got));
        EXPECT_EQ(std::string(got.begin(), got.end()), "abcdefg");
    }
}

TEST_F(ProtocolTest, UploadOfTenThousandBytesSendsThreeDataMessages)
{
    std::vector<char> content = MakeContent(10000, 3);
    std::string source = m_local.File("s.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    const char* paths[] = {source.c_str()};
    int id = api.SendFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, 0, 10000));
    // An upload reply orders its fields as file number, then result; here file 1 is accepted with
    // 0.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2301).u16(0x9901).u16(1).u16(0).v));
    std::vector<char> joined;
    // 10000 bytes go out as 4090 + 4090 + 1820. Each message is a 4-byte head plus at most 4090
    // data bytes.
    for (int n : {4090, 4090, 1820})
    {
        std::vector<char> data = m_server.Read();
        ASSERT_EQ(data.size(), (size_t)n + 4);
        EXPECT_EQ(U16(data, 0), 0x2000);
        EXPECT_EQ(U16(data, 2), n);
        joined.insert(joined.end(), data.begin() + 4, data.end());
    }
    EXPECT_TRUE(joined == content);
    // The task counts the file done only after the server's end report with the full 10000 bytes.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2001).u16(1).u32(10000).v));
    int done = -1;
    EXPECT_EQ(WaitTaskEnd(true, id, &done), 1u);
    EXPECT_EQ(done, 1);
    api.StopSend(id);
}

TEST_F(ProtocolTest, UploadResumesFromThePositionTheServerReported)
{
    std::vector<char> content = MakeContent(10000, 4);
    std::string source = m_local.File("s.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    const char* paths[] = {source.c_str()};
    int id = api.SendFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, 0, 10000));
    // The position report holds the command, file number 1 and position 6000. The drop that
    // follows forces a reconnection.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2304).u16(1).u32(6000).v)); // the server holds 6,000 bytes
    m_server.Drop();
    // The client reconnects and asks again from the reported position, then sends from there.
    ASSERT_TRUE(m_server.Accept());
    // The new request carries 6000 as its offset, and the 4000 bytes left fit in one data message.
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, 6000, 10000));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2301).u16(0x9901).u16(1).u16(0).v));
    std::vector<char> data = m_server.Read();
    ASSERT_EQ(data.size(), 4u + 4000);
    EXPECT_TRUE(std::equal(data.begin() + 4, data.end(), content.begin() + 6000));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2001).u16(1).u32(10000).v));
    EXPECT_EQ(WaitTaskEnd(true, id), 1u);
    api.StopSend(id);
}

TEST_F(ProtocolTest, UploadResumesBeyondTwoGibibytesFromThatPosition)
{
    // A sparse source: distinct bytes at the head and the tail, nothing written between.
    const DWORD kSize = 0x80000000u + 10000, kResume = 0x80000000u + 6000;
    // kSize - kResume = 4000, so the whole remainder past the resume position is one data message.
    std::vector<char> tail = MakeContent(4000, 21);
    std::string source = m_local.File("big.dat");
    // The head's 8000 bytes come from another seed, so head bytes sent by mistake would not match
    // the tail.
    ASSERT_TRUE(WriteSparseFile(source, kSize, 0, MakeContent(8000, 22)));
    {
        // The tail is written at kResume through a second handle, since the sparse helper writes
        // only one range.
        HANDLE h = CreateFileA(source.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        LARGE_INTEGER li;
        li.QuadPart = kResume;
        DWORD written = 0;
        EXPECT_TRUE(SetFilePointerEx(h, li, NULL, FILE_BEGIN) &&
                    WriteFile(h, tail.data(), (DWORD)tail.size(), &written, NULL));
        CloseHandle(h);
    }
    const char* paths[] = {source.c_str()};
    int id = api.SendFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, 0, kSize));
    // The reported position lies past 2 GiB, and the next request must carry it unchanged in its
    // 32-bit offset field.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2304).u16(1).u32(kResume).v));
    m_server.Drop();
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, kResume, kSize));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2301).u16(0x9901).u16(1).u16(0).v));
    std::vector<char> data = m_server.Read();
    ASSERT_EQ(data.size(), 4u + 4000);
    EXPECT_TRUE(std::equal(data.begin() + 4, data.end(), tail.begin())) << "the tail, not the head";
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2001).u16(1).u32(kSize).v));
    EXPECT_EQ(WaitTaskEnd(true, id), 1u);
    api.StopSend(id);
}

// Each accepted request counts as a success: a file survives more dropped connections than the five
// unanswered requests after which it is given up.
TEST_F(ProtocolTest, DownloadSurvivesFiveDropsAfterAcceptedRequests)
{
    std::string target = m_local.File("t.dat");
    const char* paths[] = {target.c_str()};
    int id = api.RecFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0, 0);
    const char* kText = "abcdefghijkl";
    // Six rounds, one more than the five failed requests after which a file is given up. Each
    // round's request is accepted, so none counts as failed.
    for (uint32_t round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(m_server.Accept());
        // Round r asks from offset 2r, the bytes received so far: 0, 2, 4, 6, 8, 10.
        ASSERT_EQ(m_server.Read(), Request(0x1303, 1, 2 * round, 0));
        ASSERT_TRUE(m_server.Write(Bytes().u16(0x2303).u16(0x9901).u16(0).u16(1).u32(12).v));
        // Only two of the 12 bytes go out per round; the next round's Accept takes the client's
        // new connection.
        ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(2).raw(kText + 2 * round, 2).v));
    }
    // After the sixth round, 6 × 2 = 12 bytes are held, so the client reports the end on that
    // connection.
    EXPECT_EQ(m_server.Read(), Bytes().u16(0x2001).u16(1).u32(12).v);
    EXPECT_EQ(WaitTaskEnd(false, id), 1u);
    api.StopRec(id);
    std::vector<char> got;
    ASSERT_TRUE(ReadWholeFile(target, &got));
    EXPECT_EQ(std::string(got.begin(), got.end()), kText);
}

TEST_F(ProtocolTest, UploadSurvivesFiveDropsAfterAcceptedRequests)
{
    std::vector<char> content = MakeContent(3000, 9);
    std::string source = m_local.File("s.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    const char* paths[] = {source.c_str()};
    int id = api.SendFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0);
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(m_server.Accept());
        // No position report is ever sent, so every new request starts again at offset 0.
        ASSERT_EQ(m_server.Read(), Request(0x1301, 1, 0, 3000));
        ASSERT_TRUE(m_server.Write(Bytes().u16(0x2301).u16(0x9901).u16(1).u16(0).v));
        std::vector<char> data = m_server.Read();
        // All 3000 bytes fit in one data message. With no end report, the next round's Accept
        // takes the client's next connection.
        ASSERT_EQ(data.size(), 4u + 3000);
    }
    // The end report, sent on the sixth connection, is what completes the file.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2001).u16(1).u32(3000).v));
    int done = -1;
    EXPECT_EQ(WaitTaskEnd(true, id, &done), 1u);
    EXPECT_EQ(done, 1);
    api.StopSend(id);
}

struct UploadReplyCase
{
    const char* name;
    std::vector<char> reply;
    uint16_t nextFileNo; // the file number of the next request the client sends
};

class UploadReplyTest : public ProtocolTest, public ::testing::WithParamInterface<UploadReplyCase>
{
};

TEST_P(UploadReplyTest, ReplyDecidesWhichFileIsRequestedNext)
{
    const UploadReplyCase& c = GetParam();
    std::string a = m_local.File("a.dat"), b = m_local.File("b.dat");
    ASSERT_TRUE(WriteWholeFile(a, MakeContent(100, 1)));
    ASSERT_TRUE(WriteWholeFile(b, MakeContent(200, 2)));
    const char* paths[] = {a.c_str(), b.c_str()};
    // Two files of 100 and 200 bytes, so a request for file 2 shows that file 1 was skipped.
    int id = api.SendFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 2, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, 0, 100));
    ASSERT_TRUE(m_server.Write(c.reply));
    std::vector<char> next = m_server.Read();
    // The next request must be at least the 38-byte upload form, with its file number at offset
    // 24.
    ASSERT_GE(next.size(), 38u);
    EXPECT_EQ(U16(next, 0), 0x1301);
    // The number is 1 when the client asks again for the same file, and 2 when it moved on.
    EXPECT_EQ(U16(next, 24), c.nextFileNo);
    api.StopSend(id);
}

// Upload replies are command, version, file number and result; each case changes one field or cuts
// a message short. A refusal or a wrong version moves on to file 2. A reply or end report for
// another file, or a short one, requests file 1 again.
INSTANTIATE_TEST_SUITE_P(
    Replies, UploadReplyTest,
    ::testing::Values(
        UploadReplyCase{"ShortReplyAsksAgain", Bytes().u16(0x2301).u16(0x9901).u16(1).v, 1},
        UploadReplyCase{"OtherFileNumberAsksAgain", Bytes().u16(0x2301).u16(0x9901).u16(2).u16(0).v, 1},
        UploadReplyCase{"RefusalSkipsTheFile", Bytes().u16(0x2301).u16(0x9901).u16(1).u16(1).v, 2},
        UploadReplyCase{"WrongVersionSkipsTheFile", Bytes().u16(0x2301).u16(0x9902).u16(1).u16(0).v, 2},
        UploadReplyCase{"EndOfAnotherFileAsksAgain", Bytes().u16(0x2001).u16(2).u32(100).v, 1},
        UploadReplyCase{"ShortEndOfFileAsksAgain", Bytes().u16(0x2001).u16(1).v, 1}),
    [](const ::testing::TestParamInfo<UploadReplyCase>& i) { return std::string(i.param.name); });

struct StrayReplyCase
{
    const char* name;
    std::vector<char> reply;
};

class UploadStrayReplyTest : public ProtocolTest, public ::testing::WithParamInterface<StrayReplyCase>
{
};

// A reply that comes while a file's data goes out neither restarts nor ends that file: the server gets every
// byte once and in order, and no other request comes between the data messages.
TEST_P(UploadStrayReplyTest, ReplyWhileTheDataGoesOutIsIgnored)
{
    // 400000 bytes take 98 data messages: 97 of 4090 bytes and a last one of 3270.
    const size_t kSize = 400 * 1000; // about a hundred data messages, so the reply meets them in flight
    std::vector<char> content = MakeContent(kSize, 12);
    std::string source = m_local.File("s.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    // The same source twice, so the second request also carries kSize and differs only in its file
    // number, 2.
    const char* paths[] = {source.c_str(), source.c_str()};
    int id = api.SendFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 2, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1301, 1, 0, (uint32_t)kSize));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2301).u16(0x9901).u16(1).u16(0).v));
    std::vector<char> joined;
    bool bStraySent = false;
    while (joined.size() < kSize)
    {
        std::vector<char> msg = m_server.Read();
        ASSERT_GE(msg.size(), 4u) << "after " << joined.size() << " bytes";
        // Any message other than data, such as a fresh request, fails here with the byte count
        // reached so far.
        ASSERT_EQ(U16(msg, 0), 0x2000) << "a message other than data after " << joined.size() << " bytes";
        joined.insert(joined.end(), msg.begin() + 4, msg.end());
        // The stray reply goes out once, right after the first data message, while most of the
        // file is still to come.
        if (!bStraySent)
        {
            ASSERT_TRUE(m_server.Write(GetParam().reply));
            bStraySent = true;
        }
    }
    EXPECT_TRUE(joined == content);
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2001).u16(1).u32((uint32_t)kSize).v));
    // The next file's request follows only the real end report, which shows that the stray reply
    // did not end file 1.
    EXPECT_EQ(m_server.Read(), Request(0x1301, 2, 0, (uint32_t)kSize)) << "the next file follows";
    api.StopSend(id);
}

// The same kinds of replies that decide the next request when a file waits for its reply. During
// the data phase, each one must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Replies, UploadStrayReplyTest,
    ::testing::Values(StrayReplyCase{"AcceptOfAnotherFile", Bytes().u16(0x2301).u16(0x9901).u16(2).u16(0).v},
                      StrayReplyCase{"RepeatedAccept", Bytes().u16(0x2301).u16(0x9901).u16(1).u16(0).v},
                      StrayReplyCase{"Refusal", Bytes().u16(0x2301).u16(0x9901).u16(1).u16(1).v},
                      StrayReplyCase{"ShortReply", Bytes().u16(0x2301).u16(0x9901).u16(1).v},
                      StrayReplyCase{"EndOfAnotherFile", Bytes().u16(0x2001).u16(2).u32(100).v},
                      StrayReplyCase{"ShortEndOfFile", Bytes().u16(0x2001).u16(1).v}),
    [](const ::testing::TestParamInfo<StrayReplyCase>& i) { return std::string(i.param.name); });

struct DownloadReplyCase
{
    const char* name;
    std::vector<char> reply;
};

class DownloadReplyTest : public ProtocolTest, public ::testing::WithParamInterface<DownloadReplyCase>
{
};

// A wrong reply after a broken transfer: the partial file is deleted and the file is requested again,
// on a new connection, from offset 0.
TEST_P(DownloadReplyTest, WrongReplyDeletesThePartialFileAndAsksAgainFromZero)
{
    std::string target = m_local.File("t.dat");
    const char* paths[] = {target.c_str()};
    int id = api.RecFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1303, 1, 0, 0));
    // Announces 10 bytes but sends only 4 before the drop, so the client resumes from offset 4.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2303).u16(0x9901).u16(0).u16(1).u32(10).v));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(4).raw("wxyz", 4).v));
    m_server.Drop();
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1303, 1, 4, 0)) << "resumes after the 4 bytes received";
    // The wrong reply answers the resumed request; the client then comes back on a new connection
    // rather than this one.
    ASSERT_TRUE(m_server.Write(GetParam().reply));
    ASSERT_TRUE(m_server.Accept());
    // Offset 0: the 4 bytes received were discarded, and the 10 bytes that follow make up the
    // whole file.
    EXPECT_EQ(m_server.Read(), Request(0x1303, 1, 0, 0));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2303).u16(0x9901).u16(0).u16(1).u32(10).v));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(10).raw("0123456789", 10).v));
    EXPECT_EQ(m_server.Read(), Bytes().u16(0x2001).u16(1).u32(10).v);
    EXPECT_EQ(WaitTaskEnd(false, id), 1u);
    api.StopRec(id);
    std::vector<char> got;
    ASSERT_TRUE(ReadWholeFile(target, &got));
    // Only the second transfer's bytes remain; "wxyz" went with the deleted partial file.
    EXPECT_EQ(std::string(got.begin(), got.end()), "0123456789");
}

// Each case spoils one field of the accept reply: command, result, version or file number, or
// leaves off the 4-byte size.
INSTANTIATE_TEST_SUITE_P(
    Replies, DownloadReplyTest,
    ::testing::Values(
        DownloadReplyCase{"WrongCommand", Bytes().u16(0x2401).u16(0x9901).u16(0).u16(1).u32(10).v},
        DownloadReplyCase{"Refused", Bytes().u16(0x2303).u16(0x9901).u16(1).u16(1).u32(10).v},
        DownloadReplyCase{"WrongVersion", Bytes().u16(0x2303).u16(0x9900).u16(0).u16(1).u32(10).v},
        DownloadReplyCase{"OtherFile", Bytes().u16(0x2303).u16(0x9901).u16(0).u16(2).u32(10).v},
        DownloadReplyCase{"Short", Bytes().u16(0x2303).u16(0x9901).u16(0).u16(1).v}),
    [](const ::testing::TestParamInfo<DownloadReplyCase>& i) { return std::string(i.param.name); });

struct DataFaultCase
{
    const char* name;
    std::vector<char> data;
};

class DownloadDataFaultTest : public ProtocolTest, public ::testing::WithParamInterface<DataFaultCase>
{
};

TEST_P(DownloadDataFaultTest, BadDataMessageReconnectsAndResumesFromTheBytesReceived)
{
    std::string target = m_local.File("t.dat");
    const char* paths[] = {target.c_str()};
    int id = api.RecFile(kConf, kFileId, kAccess, paths, "127.0.0.1", m_server.Port(), 1, 0, 0);
    ASSERT_TRUE(m_server.Accept());
    EXPECT_EQ(m_server.Read(), Request(0x1303, 1, 0, 0));
    // Announces 6 bytes; "ab" are received before the bad message.
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2303).u16(0x9901).u16(0).u16(1).u32(6).v));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(2).raw("ab", 2).v));
    ASSERT_TRUE(m_server.Write(GetParam().data));
    ASSERT_TRUE(m_server.Accept());
    // The reconnection resumes at 2: the 2 good bytes were kept, and the bad message added nothing
    // to the file.
    EXPECT_EQ(m_server.Read(), Request(0x1303, 1, 2, 0));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2303).u16(0x9901).u16(0).u16(1).u32(6).v));
    ASSERT_TRUE(m_server.Write(Bytes().u16(0x2000).u16(4).raw("cdef", 4).v));
    EXPECT_EQ(m_server.Read(), Bytes().u16(0x2001).u16(1).u32(6).v);
    EXPECT_EQ(WaitTaskEnd(false, id), 1u);
    api.StopRec(id);
    std::vector<char> got;
    ASSERT_TRUE(ReadWholeFile(target, &got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "abcdef");
}

// The cases are a 4-byte message with no data byte, an end report in place of data, a length of 3
// carrying 2 bytes, and 9 bytes where only 4 of the 6 remain.
INSTANTIATE_TEST_SUITE_P(
    Data, DownloadDataFaultTest,
    ::testing::Values(DataFaultCase{"ShorterThanFiveBytes", Bytes().u16(0x2000).u16(0).v},
                      DataFaultCase{"OtherCommand", Bytes().u16(0x2001).u16(1).u32(6).v},
                      DataFaultCase{"LengthMismatch", Bytes().u16(0x2000).u16(3).raw("cd", 2).v},
                      DataFaultCase{"BeyondTheFileSize", Bytes().u16(0x2000).u16(9).raw("cdefghijk", 9).v}),
    [](const ::testing::TestParamInfo<DataFaultCase>& i) { return std::string(i.param.name); });

} // namespace
