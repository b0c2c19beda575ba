// Tests of the capture-encode pipeline without a device: frames handed to the encode step on a clock the
// test moves, through the test's codec and converter; headers, counters, pacing, the cached encoders,
// the pool, and bad frames.
#include "../VideoCapEncDS.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeOutside.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "lensgrab/Log.h"

using lensgrab::CVideoCapEncDS;

namespace
{
const DWORD FOURCC_YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2');
const DWORD FOURCC_I420 = MAKEFOURCC('I', '4', '2', '0');

struct Packet
{
    std::vector<BYTE> bytes;
    int bKey;
    DWORD dwThread;
};

struct Packets
{
    std::vector<Packet> list;
    static void __cdecl Callback(void* user, const BYTE* p, INT32 n, INT32 bKey)
    {
        static_cast<Packets*>(user)->list.push_back({std::vector<BYTE>(p, p + n), bKey, GetCurrentThreadId()});
    }
};

CaptureParams Params(int nCodec, int nFrameRate, int nMode, int nBitRate = 256000)
{
    CaptureParams p = {};
    p.nCodec = nCodec;
    p.nFrameRate = nFrameRate;
    p.nMode = nMode;
    p.nBitRate = nBitRate;
    return p;
}

// A capture object whose device would have delivered the given format, with its encoder opened.
struct Pipeline
{
    Pipeline(const BITMAPINFOHEADER& bih, const CaptureParams& p) : cap(&packets, Packets::Callback, 0)
    {
        cap.SetFormatsForTest(bih);
        cap.SetParamsForTest(p);
        hOpen = cap.OpenEncoder();
        cap.EnableEncode(1);
        frame.assign(bih.biSizeImage ? bih.biSizeImage : 16, 7);
    }
    // n frames, 1000/fps ms apart.
    void Feed(int n, int nFps = 30)
    {
        for (int i = 0; i < n; i++)
        {
            cap.CompressFrame(frame.data(), (int)frame.size());
            g_dwFakeTick += 1000 / nFps;
        }
    }
    Packets packets;
    CVideoCapEncDS cap;
    INT32 hOpen;
    std::vector<BYTE> frame;
};
} // namespace

// Headers by captured size: the size code, and the explicit size for any other size.
TEST(CapturePipeline, HeaderCarriesSizeCodeCodecTypeAndKeyFlag)
{
    struct Case
    {
        int nWidth, nHeight, nCodec;
        int nCode, nHeaderLength, nType;
    } cases[] = {
        {640, 480, 1, 4, 3, 1}, {720, 576, 1, 6, 3, 1},   {1280, 720, 1, 7, 7, 1}, {800, 600, 2, 7, 7, 2},
        {176, 144, 2, 1, 3, 2}, {704, 576, 1, 5, 3, 1},   {160, 120, 1, 0, 3, 1},  {352, 288, 1, 3, 3, 1},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(testing::Message() << tc.nWidth << "x" << tc.nHeight);
        FakeOutside fake;
        fake.nKeyInterval = 2;
        Pipeline p(CaptureFormat(tc.nWidth, tc.nHeight, 16, FOURCC_YUY2), Params(tc.nCodec, 30, 2));
        ASSERT_NE(0, p.hOpen);
        p.Feed(2);
        ASSERT_EQ(2u, p.packets.list.size());
        for (int i = 0; i < 2; i++)
        {
            const std::vector<BYTE>& b = p.packets.list[i].bytes;
            ASSERT_EQ((size_t)(tc.nHeaderLength + fake.nOutputBytes), b.size());
            bool bKey = i == 0;
            EXPECT_EQ(bKey ? 1 : 0, p.packets.list[i].bKey);
            EXPECT_EQ(0x80 | (tc.nType << 3) | (bKey ? 0x40 : 0) | tc.nCode, b[2]) << "packet " << i;
            if (tc.nHeaderLength == 7)
            {
                EXPECT_EQ(tc.nWidth, b[3] | (b[4] << 8));
                EXPECT_EQ(tc.nHeight, b[5] | (b[6] << 8));
            }
            EXPECT_EQ(0xAB, b[tc.nHeaderLength]);
        }
    }
}

TEST(CapturePipeline, GopCountStartsAtZeroAndWrapsAfter256KeyFrames)
{
    FakeOutside fake;
    fake.nKeyInterval = 3;
    fake.nEncodes = 1; // the first frame is not a key frame
    Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(1, 30, 2));
    p.Feed(2 + 3 * 256 + 1);
    const std::vector<Packet>& list = p.packets.list;
    ASSERT_EQ((size_t)(2 + 3 * 256 + 1), list.size());
    EXPECT_EQ(0, list[0].bytes[0]);
    EXPECT_EQ(0, list[0].bytes[1]);
    EXPECT_EQ(1, list[1].bytes[1]);
    EXPECT_EQ(1, list[2].bytes[0]); // first key frame
    EXPECT_EQ(0, list[2].bytes[1]);
    EXPECT_EQ(1, list[3].bytes[0]);
    EXPECT_EQ(1, list[3].bytes[1]);
    EXPECT_EQ(2, list[4].bytes[1]);
    EXPECT_EQ(255, list[2 + 3 * 254].bytes[0]);
    EXPECT_EQ(0, list[2 + 3 * 255].bytes[0]); // the 256th key frame
    EXPECT_EQ(0, list[2 + 3 * 255].bytes[1]);
    EXPECT_EQ(1, list[2 + 3 * 256].bytes[0]);
}

TEST(CapturePipeline, OutputOfZeroOrOneByteOrPastThePacketRoomGivesNoCallback)
{
    struct Case
    {
        int nBytes;
        bool bDelivered;
    } cases[] = {
        {0, false}, {1, false}, {2, true}, {LENSGRAB_PACKET_ROOM - 3, true}, {LENSGRAB_PACKET_ROOM - 2, false},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.nBytes);
        FakeOutside fake;
        fake.nOutputBytes = tc.nBytes;
        Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(1, 30, 2));
        p.Feed(1);
        EXPECT_EQ(tc.bDelivered ? 1u : 0u, p.packets.list.size());
        if (tc.bDelivered)
            EXPECT_EQ((size_t)(3 + tc.nBytes), p.packets.list[0].bytes.size());
    }
}

// With 30 frames a second coming in and 15 asked for, every second frame is encoded.
TEST(CapturePipeline, PacingEncodesEverySecondFrameOf30For15)
{
    FakeOutside fake;
    Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(1, 15, 2));
    p.Feed(300); // ten seconds: the measured input rate replaces the first window's assumed 30
    EXPECT_EQ(30, p.cap.InputRate());
    EXPECT_EQ(150, fake.nEncodes);
    p.packets.list.clear();
    fake.nEncodes = 0;
    for (int i = 0; i < 10; i++)
    {
        int nBefore = fake.nEncodes;
        p.Feed(1);
        EXPECT_EQ(nBefore + (i % 2 == 1 ? 1 : 0), fake.nEncodes) << "frame " << i;
    }
}

// A ceiling whose key frames exceed the budget still lets a frame through now and then.
TEST(CapturePipeline, CeilingBelowTheKeyFrameSizeKeepsEncodingSlowly)
{
    FakeOutside fake;
    fake.nOutputBytes = 48000;
    fake.nKeyInterval = 1;
    CaptureParams params = Params(1, 15, 2);
    params.nMaxBitrate = 7; // no byte a second
    Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), params);
    p.Feed(60); // the first decision comes after a second
    fake.nEncodes = 0;
    p.Feed(30 * 60); // a minute: one frame in ten seconds
    EXPECT_GE(fake.nEncodes, 5);
    EXPECT_LE(fake.nEncodes, 7);
}

TEST(CapturePipeline, NothingIsEncodedWhileEncodingIsOff)
{
    FakeOutside fake;
    Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(1, 30, 2));
    p.cap.EnableEncode(0);
    p.Feed(10);
    EXPECT_EQ(0, fake.nEncodes);
    EXPECT_TRUE(p.packets.list.empty());
    p.cap.EnableEncode(1);
    p.Feed(1);
    EXPECT_EQ(1, fake.nEncodes);
}

TEST(CapturePipeline, AnUnknownCodecOpensNoEncoderAndEncodesNothing)
{
    FakeOutside unknown;
    unknown.codecs.clear();
    Pipeline q(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(9, 30, 2));
    EXPECT_EQ(0, q.hOpen);
    q.Feed(10);
    EXPECT_EQ(0, unknown.nEncodes);
}

// Mode 1: frames converted to 320x240 I420 before the codec; the quality from the bit rate.
TEST(CapturePipeline, ConversionModeEncodes115200ByteFramesWithSizeCode2)
{
    struct Case
    {
        int nCodec, nBitRate, nQuality;
    } cases[] = {
        {1, 64000, 20}, {2, 64000, 40}, {1, 2048000, 80}, {2, 2048000, 85}, {1, 100000, 50}, {2, 100000, 70},
        {1, 20999, 25},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(testing::Message() << "codec " << tc.nCodec << " at " << tc.nBitRate);
        FakeOutside fake;
        Pipeline p(CaptureFormat(320, 240, 16, FOURCC_YUY2), Params(tc.nCodec, 30, 1, tc.nBitRate));
        ASSERT_EQ(1u, fake.opens.size());
        EXPECT_EQ(tc.nQuality, fake.opens[0].params.nQuality);
        EXPECT_EQ(320, fake.opens[0].bih.biWidth);
        EXPECT_EQ(FOURCC_I420, fake.opens[0].bih.biCompression);
        EXPECT_EQ(1, fake.nConvertersMade);
        p.Feed(2);
        ASSERT_EQ(2u, p.packets.list.size());
        EXPECT_EQ(2, p.packets.list[1].bytes[2] & 7);
        EXPECT_EQ(std::vector<int>({115200, 115200}), fake.encodeInputLengths);
    }
}

TEST(CapturePipeline, ConversionModeDropsAFrameShorterThanItsFormat)
{
    FakeOutside fake;
    TempDir dir;
    std::string strLog = dir.File("TolvV.log");
    lensgrab::g_Log.Open(strLog.c_str(), 0);
    {
        Pipeline p(CaptureFormat(320, 240, 16, FOURCC_YUY2), Params(1, 30, 1));
        p.frame.resize(1000);
        p.Feed(1);
        EXPECT_EQ(0, fake.nEncodes);
        EXPECT_TRUE(p.packets.list.empty());
    }
    lensgrab::g_Log.Close();
    EXPECT_NE(std::string::npos, ReadWholeFile(strLog).find("Convert failed"));
}

// Codec type 0 keeps its encoders across a stop; they are reused when nothing they were opened for changed.
TEST(CapturePipeline, CachedEncoderOfType0IsReusedAcrossStopAndStart)
{
    FakeOutside fake;
    {
        Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(0, 15, 2));
        ASSERT_EQ(1u, fake.opens.size());
        EXPECT_EQ(0, fake.opens[0].nCodecType);
        INT32 h = p.cap.Encoder();
        p.cap.StopCapture();
        EXPECT_TRUE(fake.closes.empty());
        EXPECT_EQ(1, p.cap.OpenEncoder()); // reuse answers 1
        EXPECT_EQ(h, p.cap.Encoder());
        EXPECT_EQ(1u, fake.opens.size());
        EXPECT_TRUE(fake.closes.empty());
        p.Feed(1);
        EXPECT_EQ(1, fake.nEncodes); // not left skipping frames after a reuse

        // Another bit rate opens anew and closes the old one.
        CaptureParams other = Params(0, 15, 2, 512000);
        p.cap.SetParamsForTest(other);
        EXPECT_NE(0, p.cap.OpenEncoder());
        EXPECT_EQ(2u, fake.opens.size());
        EXPECT_EQ(std::vector<INT32>({h}), fake.closes);
    }
    // Destroying the object closes what it kept.
    EXPECT_EQ(2u, fake.closes.size());
}

TEST(CapturePipeline, CachedConversionEncoderSettlesAt12FramesASecond)
{
    FakeOutside fake;
    Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(0, 25, 1));
    ASSERT_EQ(1u, fake.opens.size());
    EXPECT_EQ(320, fake.opens[0].bih.biWidth);
    p.Feed(300);
    fake.nEncodes = 0;
    p.Feed(300); // ten more seconds
    EXPECT_NEAR(120, fake.nEncodes, 1);
    EXPECT_EQ(2, p.packets.list.back().bytes[2] & 7);
}

TEST(CapturePipeline, FailedEncodeIsLoggedAndTheNextFrameTriedAgain)
{
    FakeOutside fake;
    TempDir dir;
    std::string strLog = dir.File("TolvV.log");
    lensgrab::g_Log.Open(strLog.c_str(), 0);
    Pipeline p(CaptureFormat(640, 480, 16, FOURCC_YUY2), Params(1, 30, 2));
    fake.bEncodeFails = true;
    p.Feed(1);
    fake.bEncodeFails = false;
    p.Feed(1);
    lensgrab::g_Log.Close();
    EXPECT_EQ(1u, p.packets.list.size());
    EXPECT_NE(std::string::npos, ReadWholeFile(strLog).find("Compress failed!"));
}

// The streaming thread's side: preview first, then a free buffer or a dropped frame.
TEST(CapturePipeline, FullPoolDropsTheFrameAndLogsIt)
{
    FakeOutside fake;
    TempDir dir;
    std::string strLog = dir.File("TolvV.log");
    lensgrab::g_Log.Open(strLog.c_str(), 0);
    {
        Packets packets;
        CVideoCapEncDS cap(&packets, Packets::Callback, 5);
        cap.SetFormatsForTest(CaptureFormat(320, 240, 12, FOURCC_I420));
        std::vector<BYTE> frame(115200, 1);
        for (int i = 0; i < 3; i++)
            cap.ProcessCaptureData(0, frame.data(), (int)frame.size());
        EXPECT_EQ(3, fake.nDraws);
        EXPECT_EQ(2, cap.FilledCount());
    }
    lensgrab::g_Log.Close();
    EXPECT_NE(std::string::npos, ReadWholeFile(strLog).find("CVideoCapEncDS::ProcessCaptureData() buffer full"));
}

// Lines are averaged for 640..720 wide frames, but only when the frame holds all its lines.
TEST(CapturePipeline, LinesAreAveragedOnlyInAWholeFrame)
{
    struct Case
    {
        int nWidth;
        int nLengthCut;
        bool bAveraged;
    } cases[] = {
        {640, 0, true}, {720, 0, true}, {640, 1, false}, {320, 0, false}, {800, 0, false},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(testing::Message() << tc.nWidth << " cut " << tc.nLengthCut);
        FakeOutside fake;
        Packets packets;
        CVideoCapEncDS cap(&packets, Packets::Callback, 0);
        cap.SetFormatsForTest(CaptureFormat(tc.nWidth, 480, 16, FOURCC_YUY2));
        int nRow = tc.nWidth * 2;
        std::vector<BYTE> frame((size_t)nRow * 480, 0);
        for (int y = 0; y < 480; y += 2)
            memset(&frame[(size_t)y * nRow], 200, (size_t)nRow);
        cap.ProcessCaptureData(0, frame.data(), (int)frame.size() - tc.nLengthCut);
        EXPECT_EQ(tc.bAveraged ? 200 : 0, frame[(size_t)nRow + 4]);
    }
}
