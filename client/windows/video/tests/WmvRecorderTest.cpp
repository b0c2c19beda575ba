// The local recorder over the real writer stand-in Covenly.dll: the writer's block byte for byte, files per
// picture size, the shared audio and its callback, refusals, and no sample ever written to a closed file.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Covenly.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WmvRecorder.h"

namespace
{
// The primary media object as far as the recorders use it: it calls the audio callback under its own lock,
// as the engine does.
class CAudioMedia : public ISonoveilMedia
{
public:
    // The critical section guards the callback pointer and context, so SetAudioCallback cannot
    // change them while Deliver is calling the callback.
    CAudioMedia() { InitializeCriticalSection(&m_cs); }
    ~CAudioMedia() { DeleteCriticalSection(&m_cs); }
    void SetEventSink(IMediaEvent*) override {}
    ISonoveilAudio* GetAudioEngine() override { return nullptr; }
    ISonoveilVideo* GetVideoEngine() override { return nullptr; }
    void Reserved3() override {}
    void Reserved4() override {}
    int ConnectAVServer(uint16_t, const char*, uint16_t, uint32_t) override { return 0; }
    ISonoveilRenderer* QueryVideo(uint16_t) override { return nullptr; }
    void DisconnectAVServer() override {}
    void SetUseTcp(uint8_t) override {}
    // Installs and clears are counted separately, so tests can check that the callback was
    // installed once by the first recorder and cleared once by the last.
    void SetAudioCallback(void* pContext, PFN_SonoveilAudioCallback pfn) override
    {
        EnterCriticalSection(&m_cs);
        m_pContext = pContext;
        m_pfn = pfn;
        m_nSets += pfn ? 1 : 0;
        m_nClears += pfn ? 0 : 1;
        LeaveCriticalSection(&m_cs);
    }
    void RecvAudio(uint16_t, int) override {}
    void StopRecvAudio(uint16_t) override {}
    int RecvVideo(uint16_t, int, HWND, HWND, UINT) override { return 0; }
    void StopRecvVideo(uint16_t) override {}
    void SetRecorder(int, IMediaRecordSink*) override {}
    void SendAudio(uint8_t) override {}

    // One audio sample, as the engine's thread delivers it.
    void Deliver()
    {
        // These are 320 zero bytes, so every delivered audio sample appears in a written file as a
        // record of length 320.
        static const char kSamples[320] = {};
        EnterCriticalSection(&m_cs);
        // The callback is read and called under the same lock; with no callback installed, nothing
        // is delivered.
        if (m_pfn)
            m_pfn(m_pContext, kSamples, sizeof(kSamples));
        LeaveCriticalSection(&m_cs);
    }
    bool HasCallback()
    {
        EnterCriticalSection(&m_cs);
        bool b = m_pfn != nullptr;
        LeaveCriticalSection(&m_cs);
        return b;
    }

    CRITICAL_SECTION m_cs;
    void* m_pContext = nullptr;
    PFN_SonoveilAudioCallback m_pfn = nullptr;
    int m_nSets = 0, m_nClears = 0;
};

// Reads a counter of Covenly.dll through the export found by ordinal, or returns -1 if that export
// is absent. Tests compare a value taken before an action with one taken after, so only the
// difference matters.
int Count(int nWhich)
{
    HMODULE h = LoadLibraryA("Covenly.dll");
    auto pfn = reinterpret_cast<PFN_CovenlyCount>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(COVENLY_ORD_COUNT))));
    return pfn ? pfn(nWhich) : -1;
}

// This is an uncompressed 24-bit header; its bit count is the 24 that shows up in the written
// block.
BITMAPINFOHEADER Header(int cx, int cy)
{
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof(h);
    h.biWidth = cx;
    h.biHeight = cy;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = BI_RGB;
    return h;
}

// The SYSTEMTIME field order makes this hour 9, minute 30, second 15, which gives the _093015
// suffix expected in file names. Tests change wSecond or wMinute when a second file needs a
// different name.
SYSTEMTIME g_now = {2024, 5, 3, 1, 9, 30, 15, 0};
void FixedNow(SYSTEMTIME* p)
{
    *p = g_now;
}

// The samples of a written file: (type, length) in order, after its block.
std::vector<std::pair<uint32_t, uint32_t>> Samples(const std::string& strPath)
{
    std::vector<unsigned char> b = ReadFileBytes(strPath);
    std::vector<std::pair<uint32_t, uint32_t>> v;
    // The parsed layout is a 4-byte tag, the CovenlyParams block, then records of 4-byte type,
    // 4-byte length and data. For example, a 352x288 frame gives {27, 304128} and the next record
    // starts 304136 bytes further on. Parsing stops once fewer than 8 bytes remain.
    size_t at = 4 + sizeof(CovenlyParams);
    while (at + 8 <= b.size())
    {
        uint32_t t, n;
        memcpy(&t, &b[at], 4);
        memcpy(&n, &b[at + 4], 4);
        v.push_back({t, n});
        at += 8 + n;
    }
    return v;
}

class WmvRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is fixed before the recorders are initialised, and g_now is reset because
        // tests move it forward.
        CWmvRecorder::s_pfnNow = FixedNow;
        g_now = {2024, 5, 3, 1, 9, 30, 15, 0};
        InitWmvRecorders(&m_media);
    }
    void TearDown() override
    {
        // Restores a clock based on local time, so the fixed time does not leak past this fixture.
        ReleaseWmvRecorders();
        CWmvRecorder::s_pfnNow = [](SYSTEMTIME* p) { GetLocalTime(p); };
    }
    CAudioMedia m_media;
    TempDir m_dir{"wmvrec"};
};
} // namespace

TEST_F(WmvRecorderTest, TheWriterIsGivenTheBlockByteForByte)
{
    const std::string strFolder = m_dir.File("Alice");
    CWmvRecorder rec;
    BITMAPINFOHEADER h = Header(352, 288);
    ASSERT_TRUE(rec.Start(&h, strFolder.c_str()));
    const std::string strFile = strFolder + "//Rec352x288_2024-05-01_093015.wmv";
    // Start creates the missing folder and names the file from the picture size and the fixed
    // time.
    ASSERT_TRUE(FileExists(strFile)) << "the folder is made and the file named by size and local time";
    rec.Stop();

    // The block as the writer received it, against the bytes it must hold.
    std::vector<unsigned char> golden = {
        0x80, 0x3E, 0x00, 0x00,                         // 16000
        0x01, 0x00, 0x01, 0x00,                         // PCM, one channel
        0x80, 0x3E, 0x00, 0x00, 0x00, 0x7D, 0x00, 0x00, // 16000 per second, 32000 bytes per second
        0x02, 0x00, 0x10, 0x00, 0x00, 0x00,             // block align 2, 16 bits, no extra
        0x00, 0x00,                                     // padding
        0x60, 0x01, 0x20, 0x01,                         // 352 x 288
        0x1E, 0x00, 0x18, 0x00,                         // 30 per second, 24 bits
        0x00, 0x00, 0x00, 0x00,                         // BI_RGB
        0x02, 0x00, 0x55, 0x00,                         // 2, 85
        0x00, 0xE8, 0x03, 0x00,                         // 256000
        0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    // There are 52 bytes of fields, then the block is zero-filled to 312 bytes with the file path
    // copied in at offset 52, which leaves 260 bytes for the path. With the 4-byte tag in front,
    // the file must hold at least 316 bytes.
    ASSERT_EQ(52u, golden.size());
    golden.resize(312, 0);
    memcpy(&golden[52], strFile.c_str(), strFile.size());
    std::vector<unsigned char> file = ReadFileBytes(strFile);
    ASSERT_GE(file.size(), 316u);
    EXPECT_EQ(std::string("CVNL"), std::string(file.begin(), file.begin() + 4));
    EXPECT_EQ(golden, std::vector<unsigned char>(file.begin() + 4, file.begin() + 316));
}

TEST_F(WmvRecorderTest, ASizeChangeEndsTheFileAndStartsAnotherNamedByTheNewSize)
{
    CWmvRecorder rec;
    BITMAPINFOHEADER h = Header(352, 288);
    ASSERT_TRUE(rec.Start(&h, m_dir.Path().c_str()));
    // The small frame is 352*288*3 = 304128 bytes and the big one is 704*576*3 = 1216512 bytes.
    std::vector<char> small(352 * 288 * 3), big(704 * 576 * 3);
    rec.OnVideoFrame(&rec, 352, 288, small.data(), (int)small.size());
    rec.OnVideoFrame(&rec, 352, 288, small.data(), (int)small.size());
    // A new second gives the second file a different name, ending in _093047.
    g_now.wSecond = 47;
    rec.OnVideoFrame(&rec, 704, 576, big.data(), (int)big.size());
    m_media.Deliver();
    rec.Stop();
    EXPECT_FALSE(rec.IsOpen());

    const std::string strFirst = m_dir.Path() + "//Rec352x288_2024-05-01_093015.wmv";
    const std::string strSecond = m_dir.Path() + "//Rec704x576_2024-05-01_093047.wmv";
    typedef std::vector<std::pair<uint32_t, uint32_t>> SampleList;
    // The first file holds the two small frames. The second holds the big frame and then the one
    // 320-byte audio sample delivered after the switch.
    EXPECT_EQ((SampleList{{27, (uint32_t)small.size()}, {27, (uint32_t)small.size()}}), Samples(strFirst));
    EXPECT_EQ((SampleList{{27, (uint32_t)big.size()}, {26, 320}}), Samples(strSecond));
    std::vector<unsigned char> second = ReadFileBytes(strSecond);
    ASSERT_GE(second.size(), 316u);
    CovenlyParams p;
    memcpy(&p, &second[4], sizeof(p));
    EXPECT_EQ(704, p.wWidth);
    EXPECT_EQ(576, p.wHeight);
    // The size change passes no new header, so the bit count is carried over from the header given
    // to Start.
    EXPECT_EQ(24, p.wBitCount) << "the first header's bit count stays";

    // Start on a recorder already open ends the old file first.
    ASSERT_TRUE(rec.Start(&h, m_dir.Path().c_str()));
    const int nCloses = Count(COVENLY_COUNT_CLOSES);
    // The minute is moved so that the restarted file gets a name different from the one still
    // open.
    g_now.wMinute = 31;
    ASSERT_TRUE(rec.Start(&h, m_dir.Path().c_str()));
    EXPECT_EQ(nCloses + 1, Count(COVENLY_COUNT_CLOSES));
    rec.Stop();
}

TEST_F(WmvRecorderTest, RecordersShareTheAudioAndTheCallbackGoesWithTheLast)
{
    TempDir other("wmvrec");
    CWmvRecorder a, b;
    BITMAPINFOHEADER h = Header(176, 144);
    ASSERT_TRUE(a.Start(&h, m_dir.Path().c_str()));
    EXPECT_EQ(1, m_media.m_nSets);
    ASSERT_TRUE(b.Start(&h, other.Path().c_str()));
    // Delivering after both starts reaches both recorders. After a stops, only b gets audio, so
    // a's file holds 1 sample and b's holds 2.
    EXPECT_EQ(1, m_media.m_nSets) << "installed once, by the first";
    m_media.Deliver();
    a.Stop();
    EXPECT_TRUE(m_media.HasCallback()) << "b still records";
    m_media.Deliver();
    b.Stop();
    EXPECT_FALSE(m_media.HasCallback());
    EXPECT_EQ(1, m_media.m_nClears);

    const std::string strA = m_dir.Path() + "//Rec176x144_2024-05-01_093015.wmv";
    const std::string strB = other.Path() + "//Rec176x144_2024-05-01_093015.wmv";
    EXPECT_EQ(1u, Samples(strA).size());
    EXPECT_EQ(2u, Samples(strB).size());
}

TEST_F(WmvRecorderTest, NoFileMeansNoRecordingAndNoAudio)
{
    // The folder path is padded with 'n' to 241 bytes. Adding the 34-byte
    // "//Rec352x288_..._093015.wmv" part gives 275 bytes, so Start refuses before the writer's
    // open is called.
    const std::string strLong = m_dir.Path() + "\\" + std::string(240 - m_dir.Path().size(), 'n');
    const struct
    {
        const char* pszWhy;
        std::string strFolder;
        bool bOpenCalled;
    } cases[] = {
        {"a folder that cannot be made", m_dir.File("missing\\deeper"), true},
        {"a path past 259 bytes", strLong, false},
    };
    for (const auto& c : cases)
    {
        const int nOpens = Count(COVENLY_COUNT_OPENS);
        CWmvRecorder rec;
        BITMAPINFOHEADER h = Header(352, 288);
        EXPECT_FALSE(rec.Start(&h, c.strFolder.c_str())) << c.pszWhy;
        EXPECT_EQ(nOpens + (c.bOpenCalled ? 1 : 0), Count(COVENLY_COUNT_OPENS)) << c.pszWhy;
        // m_nSets stays 0 in both cases because a failed Start never installs the audio callback.
        EXPECT_EQ(0, m_media.m_nSets) << c.pszWhy;
        std::vector<char> frame(100);
        // Writes to both open and closed files are summed, so a frame or audio sample reaching a
        // recorder that never started would show up in either counter.
        const int nWrites = Count(COVENLY_COUNT_WRITES) + Count(COVENLY_COUNT_CLOSED_WRITES);
        rec.OnVideoFrame(&rec, 352, 288, frame.data(), 100);
        m_media.Deliver();
        EXPECT_EQ(nWrites, Count(COVENLY_COUNT_WRITES) + Count(COVENLY_COUNT_CLOSED_WRITES)) << c.pszWhy;
        rec.Stop();
    }
}

// Pictures changing size on one thread, audio on another, stops and starts on this one: the writer never
// sees a sample for a file that is closed.
TEST_F(WmvRecorderTest, SizeChangesAndStopsUnderAudioNeverWriteToAClosedFile)
{
    const int nClosedWrites = Count(COVENLY_COUNT_CLOSED_WRITES);
    CWmvRecorder a, b;
    BITMAPINFOHEADER h = Header(176, 144);
    // b stays open for the whole test, so the audio callback stays installed and audio keeps
    // flowing while a starts and stops.
    ASSERT_TRUE(b.Start(&h, m_dir.File("b").c_str()));
    std::atomic<bool> bDone(false);
    std::thread audio([&] {
        while (!bDone)
            m_media.Deliver();
    });
    std::thread pictures([&] {
        std::vector<char> frame(64);
        for (int i = 0; !bDone; i++)
        {
            // The size alternates every three frames (i = 0 to 2 small, 3 to 5 big, and so on),
            // forcing file switches that race with Start and Stop on this thread.
            const bool bBig = (i / 3) % 2 == 1;
            a.OnVideoFrame(&a, bBig ? 352 : 176, bBig ? 288 : 144, frame.data(), (int)frame.size());
            b.OnVideoFrame(&b, bBig ? 352 : 176, bBig ? 288 : 144, frame.data(), (int)frame.size());
        }
    });
    for (int i = 0; i < 40; i++)
    {
        // With i below 40, every cycle gets its own second and so its own file name.
        g_now.wSecond = (WORD)(i % 60);
        ASSERT_TRUE(a.Start(&h, m_dir.File("a").c_str()));
        Sleep(2);
        a.Stop();
    }
    // Both threads loop until this flag is set, so it must be set before the joins.
    bDone = true;
    audio.join();
    pictures.join();
    b.Stop();
    EXPECT_EQ(nClosedWrites, Count(COVENLY_COUNT_CLOSED_WRITES));
    // This check confirms that samples were written at all, so the closed-writes check above is
    // not passing merely because nothing was written.
    EXPECT_GT(Count(COVENLY_COUNT_WRITES), 0);
}
