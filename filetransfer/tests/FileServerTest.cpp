// The stand-in file server against a raw-socket client: resumes, hostile frames, limits.
#include "FerrymoorApi.h"

#include <stdint.h>
#include <string.h>
#include <memory>

#include "FileServer.h"
#include "FileServerProtocol.h"
#include "WirelatchFrame.h"

namespace
{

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
        m_bConnected = connect(m_s, (sockaddr*)&sa, sizeof(sa)) == 0;
        DWORD timeoutMs = 30000;
        setsockopt(m_s, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeoutMs, sizeof(timeoutMs));
        m_reader.reset(new wirelatch::FrameReader(m_s));
    }
    ~RawClient() { closesocket(m_s); }
    bool Connected() const { return m_bConnected; }
    bool Write(const void* p, uint32_t n) { return wirelatch::SendFrame(m_s, p, n); }
    std::vector<char> Read()
    {
        std::vector<char> msg;
        if (!m_reader->Read(msg))
            msg.clear();
        return msg;
    }
    SOCKET Socket() const { return m_s; }

private:
    SOCKET m_s;
    bool m_bConnected = false;
    std::unique_ptr<wirelatch::FrameReader> m_reader;
};

FileTransferRequest UploadRequest(uint16_t wFileNo, uint32_t dwOffset, uint32_t dwSize)
{
    FileTransferRequest req;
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

std::vector<char> DataMessage(const std::vector<char>& bytes)
{
    std::vector<char> m(4 + bytes.size());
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
        WSAStartup(MAKEWORD(2, 2), &data);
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
    const uint32_t kSize = 0x80000000u + 8192, kHeld = 0x80000000u + 4096;
    std::string part = Stored(1) + "." + std::to_string(kSize) + ".part";
    CreateDirectoryA(Stored(1).substr(0, Stored(1).rfind('\\')).c_str(), NULL);
    std::vector<char> head = MakeContent(100, 5);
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

} // namespace
