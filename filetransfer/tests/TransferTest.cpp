// Uploads and downloads through Ferrymoor.dll's ordinals against the stand-in file server on a free port.
#include "FerrymoorApi.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <thread>
#include <zlib.h>

#include "TestFileServer.h"

namespace
{

// Passed as the first argument of every start call; Stored() asks the server for files under this
// value together with kFileId.
const int kConfId = 4711;

// The first tasks of the process: a download started before any upload still gets -3, the upload 1.
class FirstTaskIds : public ::testing::Environment
{
public:
    // Registered with AddGlobalTestEnvironment, so it runs once before any test. The ids it
    // records are therefore the first the library hands out in this process. The receive is
    // started before the send on purpose, and the id test expects -3 for it even though no receive
    // came earlier.
    void SetUp() override
    {
        FerrymoorApi& api = FerrymoorApi::Get();
        // A failed ASSERT returns from SetUp early and leaves both ids at 0, so the id test fails
        // rather than crashing.
        ASSERT_NE(api.h, nullptr) << "Ferrymoor.dll not loaded";
        TempDir tmp;
        std::string target = tmp.File("never.bin");
        const char* paths[] = {target.c_str()};
        // Port 1 on loopback: nothing listens; the stop cuts the retry wait short.
        s_firstRec = api.RecFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", 1, 1, 0, 0);
        // The same one-entry path list serves as upload source; with nothing listening on port 1
        // neither task can transfer anything.
        s_firstSend = api.SendFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", 1, 1, 0);
        // Both tasks are stopped at once, so their retries against port 1 end before the fixture
        // tests start their own tasks.
        api.StopRec(s_firstRec);
        api.StopSend(s_firstSend);
    }
    static int s_firstRec;
    static int s_firstSend;
};
// Stays 0 if SetUp bailed out, which the id test then reports as a mismatch.
int FirstTaskIds::s_firstRec = 0;
int FirstTaskIds::s_firstSend = 0;
::testing::Environment* const g_firstIds = ::testing::AddGlobalTestEnvironment(new FirstTaskIds);

// Each test gets its own file server on a free port and its own local temporary folder; TearDown
// stops the server, so no fault settings or stats carry over between tests.
class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // api is bound in its member initializer before SetUp runs; a null handle means the
        // library could not be loaded.
        ASSERT_NE(api.h, nullptr);
        ASSERT_TRUE(m_server.StartOnFreePort());
        // The port is read only after a successful start and is passed to every start call the
        // test makes.
        m_wPort = m_server.GetPort();
    }
    void TearDown() override { m_server.Stop(); }

    // Uploads the files and waits for the task's end; returns its progress result (files done).
    DWORD Upload(const std::vector<std::string>& files, int cmpFlag, int* pnDone = nullptr,
                 int nConf = kConfId)
    {
        // The pointers point into the caller's strings; these stay valid because Upload waits for
        // the task's end before returning.
        std::vector<const char*> paths;
        for (auto& f : files)
            paths.push_back(f.c_str());
        // Send ids are positive, which the EXPECT_GT below checks.
        int id = api.SendFile(nConf, kFileId, kAccess, paths.data(), "127.0.0.1", m_wPort, (int)paths.size(),
                              cmpFlag);
        EXPECT_GT(id, 0);
        // true selects the send task list.
        DWORD r = WaitTaskEnd(true, id, pnDone);
        // Stopping after the end is still required: only after the stop does the id become unknown
        // to the progress calls, as the unknown-id test shows, and StopSend returns 1 in both
        // cases.
        EXPECT_EQ(api.StopSend(id), 1);
        return r;
    }
    DWORD Download(const std::vector<std::string>& targets, int cmpFlag, int* pnDone = nullptr,
                   WORD wExtra = 0)
    {
        std::vector<const char*> paths;
        for (auto& f : targets)
            paths.push_back(f.c_str());
        // A nonzero wExtra makes the download use the extended request, which the extended-request
        // test checks.
        int id = api.RecFile(kConfId, kFileId, kAccess, paths.data(), "127.0.0.1", m_wPort, (int)paths.size(),
                             cmpFlag, wExtra);
        // Receive ids are negative.
        EXPECT_LT(id, 0);
        DWORD r = WaitTaskEnd(false, id, pnDone);
        EXPECT_EQ(api.StopRec(id), 1);
        return r;
    }
    // wFileNo is the 1-based position of the file in the path list: with a refused or missing
    // first file, the second still lands under number 2.
    std::string Stored(WORD wFileNo)
    {
        return m_server.GetStoredPath(kConfId, (const unsigned char*)kFileId, wFileNo);
    }

    FerrymoorApi& api = FerrymoorApi::Get();
    // A fresh folder for each test, so file names can repeat across tests.
    TempDir m_local;
    CTestFileServer m_server;
    // Zero until SetUp has started the server.
    WORD m_wPort = 0;
};

// Reads the ids recorded by the global environment before any test ran.
TEST_F(TransferTest, FirstTasksOfTheProcessGetIdsOneAndMinusThree)
{
    EXPECT_EQ(FirstTaskIds::s_firstRec, -3);
    EXPECT_EQ(FirstTaskIds::s_firstSend, 1);
}

// One round-trip case: name becomes the test's parameter name, size is the file length in bytes,
// and cmpFlag 0 sends plain while 1 sends compressed.
struct RoundTripCase
{
    const char* name;
    size_t size;
    int cmpFlag;
};

class RoundTripTest : public TransferTest, public ::testing::WithParamInterface<RoundTripCase>
{
};

TEST_P(RoundTripTest, UploadThenDownloadGivesTheSameBytes)
{
    const RoundTripCase& c = GetParam();
    // Adding the flag to the seed gives the plain and compressed cases of the same size different
    // content, for example 1000 and 1001.
    std::vector<char> content = MakeContent(c.size, (unsigned)c.size + c.cmpFlag);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));

    int done = -1;
    // One file in the list, so a full success returns 1 and sets done to 1.
    EXPECT_EQ(Upload({source}, c.cmpFlag, &done), 1u);
    EXPECT_EQ(done, 1);
    std::vector<char> stored;
    ASSERT_TRUE(ReadWholeFile(Stored(1), &stored));
    // A plain upload is stored byte for byte; a compressed one is stored as gzip.
    if (!c.cmpFlag)
        EXPECT_TRUE(stored == content) << "the server holds the file as sent";
    else
    {
        // What the task compressed is a gzip file that zlib reads back to the original.
        gzFile gz = gzopen(Stored(1).c_str(), "rb");
        ASSERT_NE(gz, nullptr);
        // gzdirect is nonzero when zlib finds no gzip header and reads the file as it is, so 0
        // shows the stored file really is gzip.
        EXPECT_EQ(gzdirect(gz), 0) << "stored file is not gzip";
        // The 16 spare bytes let an overlong result show up as a size mismatch instead of being
        // cut to fit; for the empty case gzread must return 0.
        std::vector<char> unpacked(content.size() + 16);
        int n = gzread(gz, unpacked.data(), (unsigned)unpacked.size());
        gzclose(gz);
        ASSERT_EQ(n, (int)content.size());
        unpacked.resize(n);
        EXPECT_TRUE(unpacked == content);
    }
    // A compressed upload leaves no temporary zip file next to the source.
    WIN32_FIND_DATAA fd;
    // The pattern matches only names that begin with the whole source file name and end in .zip,
    // which are the temporary names built from the source.
    HANDLE hFind = FindFirstFileA((source + "*.zip").c_str(), &fd);
    EXPECT_EQ(hFind, INVALID_HANDLE_VALUE) << "left behind: " << fd.cFileName;
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);

    // The download uses the same flag, so a compressed stored file must come back decompressed to
    // the original bytes.
    std::string target = m_local.File("target.dat");
    done = -1;
    EXPECT_EQ(Download({target}, c.cmpFlag, &done), 1u);
    EXPECT_EQ(done, 1);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_EQ(back.size(), content.size());
    EXPECT_TRUE(back == content);
}

// The empty file appears only as a compressed case, because an uncompressed empty upload is
// skipped, as the next test shows.
INSTANTIATE_TEST_SUITE_P(
    Files, RoundTripTest,
    ::testing::Values(RoundTripCase{"EmptyCompressed", 0, 1}, RoundTripCase{"Small", 1000, 0},
                      RoundTripCase{"SmallCompressed", 1000, 1},
                      RoundTripCase{"ThreeMegabytes", 3 * 1024 * 1024 + 123, 0},
                      RoundTripCase{"ThreeMegabytesCompressed", 3 * 1024 * 1024 + 123, 1}),
    [](const ::testing::TestParamInfo<RoundTripCase>& i) { return std::string(i.param.name); });

TEST_F(TransferTest, EmptyFileIsSkippedByAnUncompressedUploadButDownloadsAsAnEmptyFile)
{
    std::string empty = m_local.File("empty.dat");
    ASSERT_TRUE(WriteWholeFile(empty, std::vector<char>()));
    int done = -1;
    // No file is sent: the result and done are both 0, and the server sees no request at all.
    EXPECT_EQ(Upload({empty}, 0, &done), 0u);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(FileExists(Stored(1)));
    EXPECT_EQ(m_server.GetStats().nUploadRequests, 0) << "an empty file is not requested";

    // A stored empty file downloads as an empty file, replacing older content.
    CreateDirectoryA(Stored(1).substr(0, Stored(1).rfind('\\')).c_str(), NULL);
    ASSERT_TRUE(WriteWholeFile(Stored(1), std::vector<char>()));
    std::string target = m_local.File("target.dat");
    // The target is first filled with 5000 bytes, so an empty result shows that the download
    // replaced them.
    ASSERT_TRUE(WriteWholeFile(target, MakeContent(5000, 9)));
    EXPECT_EQ(Download({target}, 0, &done), 1u);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_TRUE(back.empty());
}

TEST_F(TransferTest, DownloadOverALongerExistingFileLeavesNoOldTail)
{
    std::vector<char> content = MakeContent(100000, 3);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    ASSERT_EQ(Upload({source}, 0), 1u);
    std::string target = m_local.File("older.dat");
    // The old file is 700000 bytes against 100000 new ones; a download that only overwrote from
    // the start would leave 600000 old bytes at the end.
    ASSERT_TRUE(WriteWholeFile(target, MakeContent(700000, 4)));
    ASSERT_EQ(Download({target}, 0), 1u);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_EQ(back.size(), content.size());
    EXPECT_TRUE(back == content);
}

struct DropCase
{
    const char* name;
    int cmpFlag;
};

class DropTest : public TransferTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DropTest, ConnectionDroppedMidFileResumesToAnIdenticalFile)
{
    // The same content is used for upload and download, and the drop is armed before each
    // direction.
    const int cmp = GetParam().cmpFlag;
    std::vector<char> content = MakeContent(3 * 1024 * 1024, 77);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));

    FileServerFaults faults;
    // The cut comes after 1000000 bytes, inside the 3 MB file, so both directions are cut
    // mid-file.
    faults.dwDropAfterBytes = 1000 * 1000;
    m_server.SetFaults(faults);
    // Still 1 file done: the client reconnects and completes the file after the cut.
    ASSERT_EQ(Upload({source}, cmp), 1u);
    FileServerStats st = m_server.GetStats();
    EXPECT_EQ(st.nDrops, 1);
    // Two upload requests, the cut one and the resumed one.
    EXPECT_EQ(st.nUploadRequests, 2);
    EXPECT_GT(st.dwLastUploadOffset, 0u) << "the second request resumes from the server's position";

    // Faults are armed again for the download, while the stats keep counting for the whole test,
    // so nDrops goes from 1 to 2.
    m_server.SetFaults(faults);
    std::string target = m_local.File("target.dat");
    ASSERT_EQ(Download({target}, cmp), 1u);
    st = m_server.GetStats();
    EXPECT_EQ(st.nDrops, 2);
    EXPECT_EQ(st.nDownloadRequests, 2);
    EXPECT_GT(st.dwLastDownloadOffset, 0u) << "the second request resumes from the bytes received";
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_EQ(back.size(), content.size());
    EXPECT_TRUE(back == content);
}

// Each case runs for plain and for compressed transfers.
INSTANTIATE_TEST_SUITE_P(Transfers, DropTest,
                         ::testing::Values(DropCase{"Plain", 0}, DropCase{"Compressed", 1}),
                         [](const ::testing::TestParamInfo<DropCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(TransferTest, WrongReplyAfterADropRestartsTheDeletedPartialFileFromOffsetZero)
{
    std::vector<char> content = MakeContent(2 * 1024 * 1024, 5);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    ASSERT_EQ(Upload({source}, 0), 1u);

    // First request: the transfer is cut after 1 MB. Second: a reply for another file, so the client
    // deletes its partial file. Third: must start again at 0, or the file would begin with zeros.
    FileServerFaults faults;
    faults.dwDropAfterBytes = 1000 * 1000;
    // The wrong-number reply is held back for the first request, which gets the cut, and so it
    // answers the second request as described above.
    faults.nFaultsAfterRequests = 1;
    faults.nWrongNumberDownloads = 1;
    m_server.SetFaults(faults);
    std::string target = m_local.File("target.dat");
    ASSERT_EQ(Download({target}, 0), 1u);
    FileServerStats st = m_server.GetStats();
    EXPECT_EQ(st.nDownloadRequests, 3);
    // The offset of the third request, the last one, must be 0.
    EXPECT_EQ(st.dwLastDownloadOffset, 0u);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_TRUE(back == content);
}

TEST_F(TransferTest, RefusedUploadFileIsSkippedAndTheNextOneSent)
{
    std::string a = m_local.File("a.dat"), b = m_local.File("b.dat");
    ASSERT_TRUE(WriteWholeFile(a, MakeContent(5000, 1)));
    ASSERT_TRUE(WriteWholeFile(b, MakeContent(6000, 2)));
    FileServerFaults faults;
    // Only the first upload is refused; b is still sent.
    faults.nRefuseUploads = 1;
    m_server.SetFaults(faults);
    int done = -1;
    EXPECT_EQ(Upload({a, b}, 0, &done), 1u);
    EXPECT_EQ(done, 1);
    // Two requests: one for a, which is refused and not retried, and one for b.
    EXPECT_EQ(m_server.GetStats().nUploadRequests, 2) << "the refused file is not requested again";
    EXPECT_FALSE(FileExists(Stored(1)));
    EXPECT_TRUE(FileExists(Stored(2)));
}

// Names in a folder that match a pattern, for finding temporary files left behind.
std::vector<std::string> FilesMatching(const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    // When nothing matches, FindFirstFileA returns INVALID_HANDLE_VALUE and the list stays empty.
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        if (strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0)
            names.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}

TEST_F(TransferTest, RefusedOrSkippedCompressedUploadLeavesNoZipFile)
{
    std::string a = m_local.File("a.dat"), b = m_local.File("b.dat");
    ASSERT_TRUE(WriteWholeFile(a, MakeContent(5000, 1)));
    ASSERT_TRUE(WriteWholeFile(b, MakeContent(6000, 2)));
    // The first file is refused; the second is asked about five times without an answer it accepts.
    FileServerFaults faults;
    faults.nRefuseUploads = 1;
    // Five wrong-number replies use up all of b's requests, so nothing is sent.
    faults.nWrongNumberUploads = 5;
    m_server.SetFaults(faults);
    int done = -1;
    EXPECT_EQ(Upload({a, b}, 1, &done), 0u);
    EXPECT_EQ(done, 0);
    // Six requests: one for the refused a and five for b.
    EXPECT_EQ(m_server.GetStats().nUploadRequests, 6);
    // An empty list shows that neither the refused nor the abandoned compressed file left a .zip
    // in the local folder.
    EXPECT_EQ(FilesMatching(m_local.File("*.zip")), std::vector<std::string>());
}

// Targets whose temporary names, built by appending to the target's name, reach the path limit.
class LongTargetTest : public TransferTest, public ::testing::WithParamInterface<size_t>
{
};

TEST_P(LongTargetTest, CompressedDownloadToALongPathGivesTheFileAndLeavesNoTemporaryFile)
{
    std::vector<char> content = MakeContent(50000, 31);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    ASSERT_EQ(Upload({source}, 1), 1u);

    TempDir folder;
    size_t nPath = GetParam();
    // The folder plus one separator must leave room for a name of at least two characters.
    ASSERT_LT(folder.Path().size() + 2, nPath);
    // The name is sized so that folder, separator and name add up to exactly nPath: a folder of 40
    // characters and nPath 200 give 159 'x'.
    std::string target = folder.File(std::string(nPath - folder.Path().size() - 1, 'x'));
    // This also confirms that File joins folder and name with a single separator.
    ASSERT_EQ(target.size(), nPath);
    int done = -1;
    EXPECT_EQ(Download({target}, 1, &done), 1u);
    EXPECT_EQ(done, 1);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_TRUE(back == content);
    // The expected listing is the target's bare name, the part after the folder and its separator.
    std::vector<std::string> expected = {target.substr(folder.Path().size() + 1)};
    EXPECT_EQ(FilesMatching(folder.File("*")), expected) << "only the target stays";
}

// MAX_PATH is 260, so 259 is the longest path that still fits together with its terminator.
INSTANTIATE_TEST_SUITE_P(Lengths, LongTargetTest, ::testing::Values(200, 246, 252, 259));

TEST_F(TransferTest, UploadReplyForAnotherFileMakesTheClientAskAgain)
{
    std::string a = m_local.File("a.dat");
    std::vector<char> content = MakeContent(5000, 1);
    ASSERT_TRUE(WriteWholeFile(a, content));
    FileServerFaults faults;
    faults.nWrongNumberUploads = 1;
    m_server.SetFaults(faults);
    EXPECT_EQ(Upload({a}, 0), 1u);
    // The wrong reply costs one extra request, and the file is still stored intact.
    EXPECT_EQ(m_server.GetStats().nUploadRequests, 2);
    std::vector<char> stored;
    ASSERT_TRUE(ReadWholeFile(Stored(1), &stored));
    EXPECT_TRUE(stored == content);
}

TEST_F(TransferTest, UploadOfAMissingFileAndAnExistingOneSendsOnlyTheSecond)
{
    std::string missing = m_local.File("missing.dat"), b = m_local.File("b.dat");
    ASSERT_TRUE(WriteWholeFile(b, MakeContent(3000, 2)));
    int done = -1;
    // The missing first file is skipped without a request, and b keeps its list position 2 on the
    // server.
    EXPECT_EQ(Upload({missing, b}, 0, &done), 1u);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m_server.GetStats().nUploadRequests, 1);
    EXPECT_TRUE(FileExists(Stored(2)));
}

TEST_F(TransferTest, EndedUploadOfTwoOfThreeFilesReportsTwo)
{
    std::string a = m_local.File("a.dat"), b = m_local.File("b.dat"), c = m_local.File("missing.dat");
    ASSERT_TRUE(WriteWholeFile(a, MakeContent(3000, 1)));
    ASSERT_TRUE(WriteWholeFile(b, MakeContent(3000, 2)));
    int done = -1;
    // The third path does not exist, so two of the three files complete.
    EXPECT_EQ(Upload({a, b, c}, 0, &done), 2u);
    EXPECT_EQ(done, 2);
}

TEST_F(TransferTest, DownloadRefusedFiveTimesIsGivenUpAndLeavesNoFile)
{
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, MakeContent(3000, 1)));
    ASSERT_EQ(Upload({source}, 0), 1u);
    FileServerFaults faults;
    faults.nRefuseDownloads = 5;
    m_server.SetFaults(faults);
    std::string target = m_local.File("target.dat");
    int done = -1;
    // After five refusals the client gives up: the result is 0 and the target is never created.
    EXPECT_EQ(Download({target}, 0, &done), 0u);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m_server.GetStats().nDownloadRequests, 5);
    EXPECT_FALSE(FileExists(target));
}

TEST_F(TransferTest, DownloadRefusedTwiceSucceedsOnTheThirdRequest)
{
    std::vector<char> content = MakeContent(30000, 1);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    ASSERT_EQ(Upload({source}, 0), 1u);
    FileServerFaults faults;
    faults.nRefuseDownloads = 1;
    // One refusal plus one wrong-number reply use up two requests, and the third one succeeds.
    faults.nWrongNumberDownloads = 1;
    m_server.SetFaults(faults);
    std::string target = m_local.File("target.dat");
    EXPECT_EQ(Download({target}, 0), 1u);
    EXPECT_EQ(m_server.GetStats().nDownloadRequests, 3);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(target, &back));
    EXPECT_TRUE(back == content);
}

TEST_F(TransferTest, ExtraValueSelectsTheExtendedDownloadRequest)
{
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, MakeContent(3000, 1)));
    ASSERT_EQ(Upload({source}, 0), 1u);
    // Extra value 0 keeps the plain request, so the counter stays at 0.
    ASSERT_EQ(Download({m_local.File("t1.dat")}, 0, nullptr, 0), 1u);
    EXPECT_EQ(m_server.GetStats().nExtendedDownloadRequests, 0);
    // The stats are cumulative, so the extended counter rises to 1 and the server records the
    // value that was passed.
    ASSERT_EQ(Download({m_local.File("t2.dat")}, 0, nullptr, 0x0102), 1u);
    EXPECT_EQ(m_server.GetStats().nExtendedDownloadRequests, 1);
    EXPECT_EQ(m_server.GetStats().wLastExtra, 0x0102);
}

// A message-only window whose queue collects the task's notifications.
struct NotifyWindow
{
    // HWND_MESSAGE makes the window message-only; it belongs to the thread that builds it, so
    // notifications posted to it wait in that thread's queue.
    HWND h = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    ~NotifyWindow() { DestroyWindow(h); }
    // Removes every queued WM_RECVFILE_NOTIFY for this window in arrival order; it returns an
    // empty list when none has come in. It must run on the creating thread.
    std::vector<std::pair<WPARAM, LPARAM>> Take()
    {
        std::vector<std::pair<WPARAM, LPARAM>> got;
        MSG msg;
        while (PeekMessageA(&msg, h, WM_RECVFILE_NOTIFY, WM_RECVFILE_NOTIFY, PM_REMOVE))
            got.push_back({msg.wParam, msg.lParam});
        return got;
    }
};

TEST_F(TransferTest, SequentialDownloadNotifiesEachFileAndTheEnd)
{
    std::vector<std::string> sources, targets;
    for (int i = 0; i < 3; ++i)
    {
        sources.push_back(m_local.File("s" + std::to_string(i)));
        targets.push_back(m_local.File("t" + std::to_string(i)));
        ASSERT_TRUE(WriteWholeFile(sources[i], MakeContent(2000 + i, i)));
    }
    ASSERT_EQ(Upload(sources, 0), 3u);
    NotifyWindow wnd;
    const char* paths[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
    // The 0 before the window handle lets files be received in list order with no prioritising.
    int id = api.RecFileEx(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 3, 0, 0, wnd.h);
    ASSERT_LT(id, 0);
    int done = -1;
    EXPECT_EQ(WaitTaskEnd(false, id, &done), 3u);
    api.StopRec(id);
    // wParam 1 comes once per finished file with its 0-based index in lParam, then wParam 2 with
    // the task id; the cast keeps the negative id as it is.
    std::vector<std::pair<WPARAM, LPARAM>> expected = {{1, 0}, {1, 1}, {1, 2}, {2, (LPARAM)id}};
    EXPECT_EQ(wnd.Take(), expected);
}

TEST_F(TransferTest, PriorityDownloadWaitsUntilAFileIsPrioritised)
{
    std::vector<std::string> sources, targets;
    for (int i = 0; i < 3; ++i)
    {
        sources.push_back(m_local.File("s" + std::to_string(i)));
        targets.push_back(m_local.File("t" + std::to_string(i)));
        ASSERT_TRUE(WriteWholeFile(sources[i], MakeContent(4000 + i, i)));
    }
    ASSERT_EQ(Upload(sources, 0), 3u);
    NotifyWindow wnd;
    const char* paths[] = {targets[0].c_str(), targets[1].c_str(), targets[2].c_str()};
    // Mode 1: the task starts no file until one is prioritised.
    int id = api.RecFileEx(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 3, 0, 1, wnd.h);
    ASSERT_LT(id, 0);
    int cur = -1, pct = -1, done = -1;
    // The 300 ms give the task time to start a download if it were going to, so the zero request
    // count below means something.
    Sleep(300);
    EXPECT_EQ(api.GetRecProgress(id, &cur, &pct, &done), FILE_TASK_INVALID);
    EXPECT_EQ(cur, 0);
    EXPECT_EQ(pct, 1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(m_server.GetStats().nDownloadRequests, 0);
    // Indexes are 0-based, so 3 is past the end of a three-file list.
    EXPECT_FALSE(api.RecPrioritize(id, 3)) << "index out of range";
    EXPECT_TRUE(api.RecPrioritize(id, 2));
    DWORD start = GetTickCount();
    std::vector<std::pair<WPARAM, LPARAM>> got;
    // The unsigned subtraction of tick counts stays correct across a GetTickCount wraparound; the
    // wait is capped at 60 s.
    while (got.empty() && GetTickCount() - start < 60000)
    {
        Sleep(20);
        got = wnd.Take();
    }
    std::vector<std::pair<WPARAM, LPARAM>> expected = {{1, 2}};
    // Only the prioritised file arrives, with no end notification, because files 0 and 1 are still
    // waiting.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(api.GetRecProgress(id, &cur, &pct, &done), FILE_TASK_RUNNING);
    EXPECT_EQ(cur, 2);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(api.RecPrioritize(id, 2)) << "a file already received";
    EXPECT_FALSE(FileExists(targets[0]));
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(targets[2], &back));
    // This relies on MakeContent giving the same bytes for the same arguments as for the upload.
    EXPECT_TRUE(back == MakeContent(4002, 2));
    EXPECT_EQ(api.StopRec(id), 1);
}

TEST_F(TransferTest, ProgressPolledFromAnotherThreadWhileStopRuns)
{
    std::vector<char> content = MakeContent(4 * 1024 * 1024, 8);
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, content));
    ASSERT_EQ(Upload({source}, 0), 1u);
    m_server.SetDownloadChunk(1024); // a slower download, so that stops land mid-transfer
    for (int round = 0; round < 4; ++round)
    {
        std::string target = m_local.File("t" + std::to_string(round));
        const char* paths[] = {target.c_str()};
        // A new target each round, so a stopped partial file does not affect the next round.
        int id = api.RecFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 0, 0);
        ASSERT_LT(id, 0);
        std::atomic<bool> unknown{false};
        std::atomic<int> polls{0};
        // The lambda captures id, unknown and polls by reference; all of them outlive it because
        // of the join below.
        std::thread poller([&] {
            DWORD start = GetTickCount();
            while (GetTickCount() - start < 60000)
            {
                int cur, pct, done;
                DWORD r = api.GetRecProgress(id, &cur, &pct, &done);
                ++polls;
                // A 0 result means the id is no longer known, which only the stop should cause.
                if (r == 0)
                {
                    unknown = true;
                    return;
                }
                EXPECT_TRUE(r == FILE_TASK_WAITING || r == FILE_TASK_RUNNING || r <= 1) << std::hex << r;
                EXPECT_GE(pct, 0);
                EXPECT_LE(pct, 100);
            }
        });
        // Waiting for five polls makes sure the stop happens while the poller is running.
        while (polls < 5)
            Sleep(1);
        // The stop is delayed by 0, 40, 80 and 120 ms across the rounds, so it hits the task at
        // different points.
        Sleep(round * 40);
        EXPECT_EQ(api.StopRec(id), 1);
        // The thread is joined before unknown is read, so its final value is visible.
        poller.join();
        EXPECT_TRUE(unknown) << "after the stop the id is unknown";
    }
}

TEST_F(TransferTest, UnknownIdsAndMixedListsGiveTheDocumentedResults)
{
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, MakeContent(3000, 1)));
    const char* paths[] = {source.c_str()};
    int id = api.SendFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 0);
    ASSERT_GT(id, 0);
    int cur, pct, done;
    // Send and receive ids are kept in separate lists, so the receive calls do not find the send
    // id.
    EXPECT_EQ(api.GetRecProgress(id, &cur, &pct, &done), 0u) << "a send id is unknown to the receive list";
    EXPECT_FALSE(api.RecPrioritize(id, 0));
    EXPECT_EQ(api.StopRec(id), 1) << "stop of an unknown id";
    // A stop for an unknown id still returns 1 and leaves the send task running to completion.
    EXPECT_EQ(WaitTaskEnd(true, id), 1u) << "the task was not touched";
    EXPECT_EQ(api.StopSend(id), 1);
    // Once stopped, the id is unknown to the send side too, and a second stop still returns 1.
    EXPECT_EQ(api.GetSendProgress(id, &cur, &pct, &done), 0u);
    EXPECT_FALSE(api.SendPrioritize(id, 0));
    EXPECT_EQ(api.StopSend(id), 1) << "a second stop";
}

TEST_F(TransferTest, TaskIdsCountUpForSendsAndDownForReceivesAndRefusedStartsUseOneUp)
{
    std::string x = m_local.File("x.dat");
    const char* paths[] = {x.c_str()};
    // x.dat is never written, yet both starts get ids; only argument checks refuse a start.
    int s1 = api.SendFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 0);
    int r1 = api.RecFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 0, 0);
    EXPECT_EQ(api.SendFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 0, 0), 0) << "count 0";
    EXPECT_EQ(api.SendFile(kConfId, nullptr, kAccess, paths, "127.0.0.1", m_wPort, 1, 0), 0) << "no file id";
    EXPECT_EQ(api.RecFile(kConfId, kFileId, kAccess, nullptr, "127.0.0.1", m_wPort, 1, 0, 0), 0)
        << "no paths";
    EXPECT_EQ(api.RecFile(kConfId, kFileId, kAccess, paths, nullptr, m_wPort, 1, 0, 0), 0) << "no address";
    EXPECT_EQ(api.RecFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", 0, 1, 0, 0), 0) << "port 0";
    int s2 = api.SendFileEx(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 0, 0);
    int r2 = api.RecFileEx(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 0, 1, NULL);
    // The two refused sends take s1+1 and s1+2, so the next accepted send gets s1+3.
    EXPECT_EQ(s2, s1 + 3);
    // The three refused receives take r1-1 to r1-3, so the next accepted receive gets r1-4.
    EXPECT_EQ(r2, r1 - 4);
    for (int id : {s1, s2})
        api.StopSend(id);
    for (int id : {r1, r2})
        api.StopRec(id);
}

} // namespace

namespace
{

TEST_F(TransferTest, AccessValueNeverReachesTheLog)
{
    std::string source = m_local.File("source.dat");
    ASSERT_TRUE(WriteWholeFile(source, MakeContent(3000, 1)));
    const char* paths[] = {source.c_str()};
    // Refused starts log their arguments; a full transfer logs its progress.
    EXPECT_EQ(api.SendFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 0, 0), 0);
    EXPECT_EQ(api.RecFile(kConfId, kFileId, kAccess, paths, "127.0.0.1", 0, 1, 1, 0), 0);
    ASSERT_EQ(Upload({source}, 1), 1u);
    ASSERT_EQ(Download({m_local.File("t.dat")}, 1), 1u);

    // Every program that loads the library from this folder (other test entries run beside this one) starts a
    // new log and keeps the previous one as ".bak": the lines of this test are in one of the two.
    std::string text;
    // Paths are relative to the current folder; both logs are read, and a missing one is skipped.
    for (const char* pszPath : {"log\\Ferrymoor.log.bak", "log\\Ferrymoor.log"})
    {
        std::vector<char> log;
        if (ReadWholeFile(pszPath, &log))
            text.append(log.begin(), log.end());
    }
    EXPECT_NE(text.find("GetFileInfo() Failed"), std::string::npos) << "the refused starts were logged";
    // The access value is searched for in unsigned, signed, lower and upper hex and 8-digit
    // zero-padded hex, so any of these spellings in the log fails the test.
    for (const char* fmt : {"%u", "%d", "%x", "%X", "%08x"})
    {
        char sz[32];
        snprintf(sz, sizeof(sz), fmt, kAccess);
        EXPECT_EQ(text.find(sz), std::string::npos) << "access value logged as " << sz;
    }
}

} // namespace

namespace
{

TEST_F(TransferTest, CompressedDownloadAcceptsZlibGzipAndRefetchesAFileThatIsNot)
{
    std::vector<char> content = MakeContent(200000, 12);
    // The server folder is created by hand because file 1 is written here directly, with zlib, and
    // not uploaded.
    CreateDirectoryA(Stored(1).substr(0, Stored(1).rfind('\\')).c_str(), NULL);
    gzFile gz = gzopen(Stored(1).c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    ASSERT_EQ(gzwrite(gz, content.data(), (unsigned)content.size()), (int)content.size());
    gzclose(gz);
    ASSERT_TRUE(WriteWholeFile(Stored(2), MakeContent(3000, 1))); // not gzip

    std::string t1 = m_local.File("t1.dat"), t2 = m_local.File("t2.dat");
    int done = -1;
    // Only t1 succeeds, so the result and done are both 1.
    EXPECT_EQ(Download({t1, t2}, 1, &done), 1u);
    EXPECT_EQ(done, 1);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(t1, &back));
    EXPECT_TRUE(back == content);
    // The second file fails to decompress at each of its five requests, each from offset 0.
    FileServerStats st = m_server.GetStats();
    // One request for the gzip file, then five for the plain one, each counted.
    EXPECT_EQ(st.nDownloadRequests, 1 + 5);
    EXPECT_EQ(st.dwLastDownloadOffset, 0u);
    EXPECT_FALSE(FileExists(t2));
    WIN32_FIND_DATAA fd;
    // This pattern covers the whole local folder, so a .zip from either target is caught.
    HANDLE hFind = FindFirstFileA((m_local.Path() + "\\*.zip").c_str(), &fd);
    EXPECT_EQ(hFind, INVALID_HANDLE_VALUE) << "left behind: " << fd.cFileName;
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
}

// A 24-bit bitmap of w x h pixels with a colour gradient.
std::vector<char> MakeBitmap(int w, int h)
{
    // Rows are padded up to a multiple of 4 bytes: w = 5 gives 15 bytes and a stride of 16, while
    // w = 32 gives 96.
    int stride = (w * 3 + 3) & ~3;
    // 54 header bytes: the 14-byte file header and the 40-byte info header come before the pixels.
    std::vector<char> v(54 + stride * h, 0);
    // memcpy writes the value in host byte order, which is little-endian on Windows, as BMP
    // requires.
    auto put32 = [&](size_t at, uint32_t x) { memcpy(&v[at], &x, 4); };
    v[0] = 'B';
    v[1] = 'M';
    put32(2, (uint32_t)v.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)w);
    // A positive height stores the rows bottom-up.
    put32(22, (uint32_t)h);
    v[26] = 1;
    v[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Pixels are stored blue, green, red. For 32 x 24 the largest values are 248 and 184,
            // so x * 8 and y * 8 fit in a byte.
            char* p = &v[54 + y * stride + x * 3];
            p[0] = (char)(x * 8);
            p[1] = (char)(y * 8);
            p[2] = (char)128;
        }
    return v;
}

TEST_F(TransferTest, PictureUploadIsConvertedToJpegAndTheJpegFileStays)
{
    std::string source = m_local.File("picture.bmp");
    ASSERT_TRUE(WriteWholeFile(source, MakeBitmap(32, 24)));
    const char* paths[] = {source.c_str()};
    // Same shape as SendFile, with two more integer arguments after the count.
    int id = api.SendFileEx2(kConfId, kFileId, kAccess, paths, "127.0.0.1", m_wPort, 1, 1, 0, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(WaitTaskEnd(true, id), 1u);
    api.StopSend(id);
    std::vector<char> stored;
    ASSERT_TRUE(ReadWholeFile(Stored(1), &stored));
    ASSERT_GT(stored.size(), 4u);
    EXPECT_EQ((unsigned char)stored[0], 0xFF);
    // FF D8 is the JPEG start-of-image marker.
    EXPECT_EQ((unsigned char)stored[1], 0xD8) << "the server received a JPEG file";
    WIN32_FIND_DATAA fd;
    // The converted file is named by appending to the source's full name and ends in .jpeg.
    HANDLE hFind = FindFirstFileA((source + "*.jpeg").c_str(), &fd);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << "the converted file stays next to the source";
    FindClose(hFind);
    std::vector<char> jpeg;
    // cFileName holds only the name, so File rebuilds the full path within the local folder.
    ASSERT_TRUE(ReadWholeFile(m_local.File(fd.cFileName), &jpeg));
    // The kept file must be the very bytes that were sent.
    EXPECT_TRUE(jpeg == stored);
}

TEST_F(TransferTest, StrlwrLowersLettersInPlaceAndReturnsItsArgument)
{
    ASSERT_NE(api.StrLwr, nullptr);
    EXPECT_EQ((void*)api.StrLwr, (void*)GetProcAddress(api.h, "strlwr")) << "bound by name and by ordinal 12";
    char text[] = "ABCdef-0123.TXT";
    EXPECT_EQ(api.StrLwr(text), text);
    EXPECT_STREQ(text, "abcdef-0123.txt");
    // The second byte of a double-byte character (here 0x81 0x41) is not a letter.
    char dbcs[] = "\x81\x41Z";
    // 0x81 is a lead byte only in double-byte code pages; under other ANSI code pages this part is
    // skipped.
    if (IsDBCSLeadByte(0x81))
    {
        api.StrLwr(dbcs);
        EXPECT_STREQ(dbcs, "\x81\x41z");
    }
    // A null argument gives back null.
    EXPECT_EQ(api.StrLwr(nullptr), nullptr);
}

} // namespace
