// The gzip classes against zlib's own gzip reader and writer, their failures, and tasks driven directly.
#include "FerrymoorApi.h"

#include <string.h>
#include <zlib.h>

#include "FileUnzip.h"
#include "FileZip.h"
#include "ReceiveManager.h"
#include "SendManager.h"
#include "Wirelatch.h"
#include "ZipException.h"

namespace
{

// Writes data as gzip members with zlib's deflate and the given header name.
bool WriteGzipWithName(const std::string& path, const std::vector<std::vector<char>>& members,
                       const char* name)
{
    // Each member is compressed on its own and its bytes are appended here, so two inputs give one
    // file of two joined gzip members.
    std::vector<char> out;
    for (const auto& data : members)
    {
        z_stream zs;
        memset(&zs, 0, sizeof(zs));
        // Window bits 31 (15 plus 16) make zlib write a gzip header and trailer instead of a zlib
        // wrapper; level 6 and memory level 8 are zlib's usual defaults.
        if (deflateInit2(&zs, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        gz_header h;
        memset(&h, 0, sizeof(h));
        // The name is copied with its terminating zero into n, which stays alive through the
        // deflate call that writes the header.
        std::vector<char> n(name, name + strlen(name) + 1);
        h.name = (Bytef*)n.data();
        deflateSetHeader(&zs, &h);
        // deflateBound plus 64 spare bytes lets a single Z_FINISH call write the whole member; if
        // it does not fit, deflate returns something other than Z_STREAM_END and the function
        // reports failure.
        std::vector<char> buf(deflateBound(&zs, (uLong)data.size()) + 64);
        zs.next_in = (Bytef*)data.data();
        zs.avail_in = (uInt)data.size();
        zs.next_out = (Bytef*)buf.data();
        zs.avail_out = (uInt)buf.size();
        int rc = deflate(&zs, Z_FINISH);
        deflateEnd(&zs);
        if (rc != Z_STREAM_END)
            return false;
        // The bytes produced are the buffer size minus what is left in avail_out: a 1000-byte
        // buffer with 400 left keeps 600 bytes.
        out.insert(out.end(), buf.begin(), buf.begin() + (buf.size() - zs.avail_out));
    }
    return WriteWholeFile(path, out);
}

// Runs one zip or unzip and turns its outcome into text, an empty string on success and the
// CZipException's error text otherwise, so tests can compare results with EXPECT_EQ.
std::string ZipError(const char* source, const char* target, bool unzip)
{
    // Only CZipException is caught; any other exception leaves the calling test.
    try
    {
        if (unzip)
            CFileUnzip(source).Run(target);
        else
            CFileZip(source).Run(target);
    }
    catch (const CZipException& e)
    {
        return e.GetErrorText();
    }
    return "";
}

// Zips a 300000-byte file, checks the header bytes by hand, then reads the data back through zlib.
TEST(FileZipTest, OutputIsGzipThatZlibReadsWithTheSourceNameAndSystemCode11)
{
    TempDir tmp;
    std::vector<char> content = MakeContent(300000, 21);
    std::string source = tmp.File("Source File.dat"), zip = tmp.File("out.gz");
    ASSERT_TRUE(WriteWholeFile(source, content));
    ASSERT_EQ(ZipError(source.c_str(), zip.c_str(), false), "");

    std::vector<char> raw;
    ASSERT_TRUE(ReadWholeFile(zip, &raw));
    ASSERT_GT(raw.size(), 10u);
    // The first ten bytes are the fixed gzip header: magic 0x1F 0x8B, method 8, flags with the
    // name bit 0x08, and the operating system code in byte 9; with no extra field, the
    // zero-terminated name starts at byte 10, and it holds only the file name of the source path.
    EXPECT_EQ((unsigned char)raw[0], 0x1F);
    EXPECT_EQ((unsigned char)raw[1], 0x8B);
    EXPECT_EQ(raw[2], 8) << "deflate";
    EXPECT_TRUE(raw[3] & 0x08) << "a name field";
    EXPECT_EQ(raw[9], 11) << "operating system code";
    EXPECT_STREQ(&raw[10], "Source File.dat");

    gzFile gz = gzopen(zip.c_str(), "rb");
    ASSERT_NE(gz, nullptr);
    // gzdirect returning 0 means zlib recognised gzip data and decompresses it rather than passing
    // the file through unchanged.
    EXPECT_EQ(gzdirect(gz), 0);
    // The buffer is ten bytes larger than the content, so any surplus output would show as a count
    // above content.size().
    std::vector<char> back(content.size() + 10);
    int n = gzread(gz, back.data(), (unsigned)back.size());
    gzclose(gz);
    ASSERT_EQ(n, (int)content.size());
    back.resize(n);
    EXPECT_TRUE(back == content);
}

TEST(FileUnzipTest, GzipWrittenByZlibIsAcceptedIncludingJoinedMembers)
{
    TempDir tmp;
    std::vector<char> a = MakeContent(70000, 1), b = MakeContent(100, 2);
    std::string gz1 = tmp.File("one.gz"), gz2 = tmp.File("two.gz");
    // The first file comes from zlib's gzwrite as one member; the second holds a then b as two
    // joined members, which must unzip to their concatenation.
    gzFile gz = gzopen(gz1.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, a.data(), (unsigned)a.size()), (int)a.size());
    gzclose(gz);
    ASSERT_TRUE(WriteGzipWithName(gz2, {a, b}, "x"));

    std::string out1 = tmp.File("one.out"), out2 = tmp.File("two.out");
    ASSERT_EQ(ZipError(gz1.c_str(), out1.c_str(), true), "");
    ASSERT_EQ(ZipError(gz2.c_str(), out2.c_str(), true), "");
    std::vector<char> got;
    ASSERT_TRUE(ReadWholeFile(out1, &got));
    EXPECT_TRUE(got == a);
    ASSERT_TRUE(ReadWholeFile(out2, &got));
    std::vector<char> ab = a;
    ab.insert(ab.end(), b.begin(), b.end());
    EXPECT_TRUE(got == ab);
}

TEST(FileUnzipTest, NameInTheGzipHeaderNeverChoosesWhereDataGoes)
{
    TempDir tmp;
    std::string sub = tmp.File("sub");
    CreateDirectoryA(sub.c_str(), NULL);
    // The source sits in a subdirectory, so a header name of "..\\evil.txt" honoured relative to
    // it would land in tmp, one of the two places checked below.
    std::string gz = sub + "\\in.gz", out = sub + "\\out.dat";
    std::vector<char> content = MakeContent(5000, 3);
    ASSERT_TRUE(WriteGzipWithName(gz, {content}, "..\\evil.txt"));
    ASSERT_EQ(ZipError(gz.c_str(), out.c_str(), true), "");
    std::vector<char> got;
    ASSERT_TRUE(ReadWholeFile(out, &got));
    EXPECT_TRUE(got == content);
    EXPECT_FALSE(FileExists(tmp.File("evil.txt")));
    EXPECT_FALSE(FileExists(sub + "\\evil.txt"));
}

TEST(FileZipTest, FailuresRaiseTheirTextsAndLeaveNoTarget)
{
    TempDir tmp;
    std::string plain = tmp.File("plain.txt"), gz = tmp.File("good.gz"), out = tmp.File("out.dat");
    ASSERT_TRUE(WriteWholeFile(plain, std::vector<char>(1000, 'p')));
    ASSERT_TRUE(WriteGzipWithName(gz, {MakeContent(50000, 4)}, "good"));
    std::vector<char> whole;
    ASSERT_TRUE(ReadWholeFile(gz, &whole));
    std::string truncated = tmp.File("cut.gz"), empty = tmp.File("empty.gz");
    ASSERT_TRUE(
        WriteWholeFile(truncated, std::vector<char>(whole.begin(), whole.begin() + whole.size() / 2)));
    ASSERT_TRUE(WriteWholeFile(empty, std::vector<char>()));

    // Each case gives the operation, its files and the start of the expected error text; only the
    // prefix is compared, because texts such as the "not gzip" one carry detail after the colon.
    struct Case
    {
        const char* what;
        std::string source, target;
        bool unzip;
        const char* prefix;
    } cases[] = {
        {"same name", plain, plain, false, "target name must be different than source name"},
        {"missing source", tmp.File("none"), out, false, "unable to open source file"},
        {"existing target", gz, plain, true, "unable to create target file"},
        {"not gzip", plain, out, true, "problem with zipping/unzipping operation : "},
        {"truncated gzip", truncated, out, true, "problem while unzipping file"},
        {"empty file", empty, out, true, "problem while unzipping file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text = ZipError(c.source.c_str(), c.target.c_str(), c.unzip);
        EXPECT_EQ(text.compare(0, strlen(c.prefix), c.prefix), 0) << text;
        // Cases aimed at out must leave no partial file behind; the cases aimed at plain are
        // checked after the loop instead.
        if (c.target == out)
        {
            EXPECT_FALSE(FileExists(out));
        }
    }
    std::vector<char> still;
    // plain is the target of both the "same name" and "existing target" cases, so its 1000 bytes
    // must survive both.
    ASSERT_TRUE(ReadWholeFile(plain, &still));
    EXPECT_EQ(still.size(), 1000u) << "an existing target is not touched";
}

TEST(TaskDirectTest, FirstConnectionFailureEndsTheTaskWithItsStatus)
{
    WirelatchInit();
    TempDir tmp;
    std::string path = tmp.File("a.dat");
    ASSERT_TRUE(WriteWholeFile(path, MakeContent(10, 1)));
    const char* paths[] = {path.c_str()};
    // The number given to each manager is what SendFile and RecFile return once the task starts,
    // positive for the upload and negative for the download.
    CSendManager send(101);
    CReceiveManager rec(-101);
    // Short retry pauses keep the wait for the failure status brief.
    send.m_dwRetrySleepMs = 10;
    rec.m_dwRetrySleepMs = 10;
    // Both tasks target port 1 on the loopback address, and the test expects their first
    // connection attempt there to fail.
    ASSERT_EQ(send.SendFile(1, kFileId, kAccess, paths, "127.0.0.1", 1, 1, 0), 101);
    ASSERT_EQ(rec.RecFile(1, kFileId, kAccess, paths, "127.0.0.1", 1, 1, 0, 0), -101);
    DWORD start = GetTickCount();
    // Polls every 10 ms for up to 60 s; the unsigned DWORD subtraction stays correct even if the
    // tick count wraps between start and now.
    while ((send.GetStatus() != FILE_TASK_CONNECT_FAILED || rec.GetStatus() != FILE_TASK_CONNECT_FAILED) &&
           GetTickCount() - start < 60000)
        Sleep(10);
    EXPECT_EQ(send.GetStatus(), FILE_TASK_CONNECT_FAILED);
    EXPECT_EQ(rec.GetStatus(), FILE_TASK_CONNECT_FAILED);
    int cur, pct, done;
    EXPECT_EQ(send.GetProgress(&cur, &pct, &done), FILE_TASK_INVALID) << "no upload file was chosen";
    EXPECT_EQ(rec.GetProgress(&cur, &pct, &done), FILE_TASK_CONNECT_FAILED);
    // Both tasks are stopped before WirelatchCleanup runs.
    send.StopTask();
    rec.StopTask();
    WirelatchCleanup();
}

} // namespace

namespace
{

// A listener whose accept queue is full and never served: a further connect attempt neither succeeds nor
// fails until its time-out.
class FullListener
{
public:
    // Binding to port 0 lets the system choose a free loopback port, which getsockname then reads
    // back into m_port.
    FullListener()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, (sockaddr*)&sa, sizeof(sa));
        // With a backlog of 1 and nobody calling accept, the eight non-blocking connects below
        // fill the queue; none of them waits for completion.
        listen(m_listen, 1);
        int len = sizeof(sa);
        getsockname(m_listen, (sockaddr*)&sa, &len);
        m_port = ntohs(sa.sin_port);
        for (int i = 0; i < 8; ++i)
        {
            SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            u_long nonBlocking = 1;
            ioctlsocket(s, FIONBIO, &nonBlocking);
            connect(s, (sockaddr*)&sa, sizeof(sa));
            m_fillers.push_back(s);
        }
        // The pause gives the filler connections time to reach the listener before the port is
        // handed out.
        Sleep(200);
    }
    ~FullListener()
    {
        for (SOCKET s : m_fillers)
            closesocket(s);
        closesocket(m_listen);
    }
    WORD Port() const { return m_port; }

private:
    // The listening socket, on which accept is never called.
    SOCKET m_listen;
    WORD m_port = 0;
    // Filler sockets stay open so the queue stays full; the destructor closes them before the
    // listener.
    std::vector<SOCKET> m_fillers;
};

TEST(TaskDirectTest, StopEndsAConnectAttemptThatHangs)
{
    WirelatchInit();
    {
        // This inner block destroys the listener, the files and the tasks before WirelatchCleanup
        // runs.
        TempDir tmp;
        std::string path = tmp.File("a.dat");
        ASSERT_TRUE(WriteWholeFile(path, MakeContent(10, 1)));
        const char* paths[] = {path.c_str()};
        FullListener server;
        for (bool bSend : {true, false})
        {
            SCOPED_TRACE(bSend ? "upload" : "download");
            CSendManager send(102);
            CReceiveManager rec(-102);
            // Both managers are driven through CFtpMgrBase, so one StopTask call and one timing
            // check serve the upload and the download.
            CFtpMgrBase* task = bSend ? (CFtpMgrBase*)&send : (CFtpMgrBase*)&rec;
            if (bSend)
                ASSERT_EQ(send.SendFile(1, kFileId, kAccess, paths, "127.0.0.1", server.Port(), 1, 0), 102);
            else
                ASSERT_EQ(rec.RecFile(1, kFileId, kAccess, paths, "127.0.0.1", server.Port(), 1, 0, 0), -102);
            Sleep(500); // the connect attempt is under way
            // Only the time StopTask takes to return is measured.
            DWORD start = GetTickCount();
            task->StopTask();
            // The attempt itself would last ten seconds.
            EXPECT_LT(GetTickCount() - start, 5000u);
        }
    }
    WirelatchCleanup();
}

} // namespace
