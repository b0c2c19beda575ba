// Tests of the capture object on a device: the test's own source registered as a video input device of
// this process, the format negotiation and graph build run on Wine's DirectShow, and the pipeline behind
// it on the test's codec (FakeOutside).
#include "../VideoCapEncDS.h"

#include <dshow.h>
#include <qedit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../DShowUtil.h"
#include "FakeOutside.h"
#include "FrameSourceFilter.h"
#include "FrameSourceRegistration.h"
#include "MediaTypes.h"
#include "PacketCollector.h"

EXTERN_C const CLSID CLSID_SampleGrabber;

using lensgrab::CDSCapture;
using lensgrab::CVideoCapEncDS;

namespace
{
const GUID SUBTYPE_I420 = {MAKEFOURCC('I', '4', '2', '0'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const DWORD FOURCC_I420 = MAKEFOURCC('I', '4', '2', '0');
const DWORD FOURCC_YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2');
const wchar_t CAMERA[] = L"Suite Capture Camera";
const char CAMERA_A[] = "Suite Capture Camera";

std::vector<SourceFormat> Webcam()
{
    return {
        {320, 240, 12, SUBTYPE_I420, FOURCC_I420},
        {640, 480, 16, MEDIASUBTYPE_YUY2, FOURCC_YUY2},
        {1280, 720, 16, MEDIASUBTYPE_YUY2, FOURCC_YUY2},
    };
}
std::vector<SourceFormat> RgbOnly()
{
    return {{320, 240, 24, MEDIASUBTYPE_RGB24, BI_RGB}};
}

// The index of our camera among the devices, -1 when not listed.
int CameraIndex()
{
    int n = CDSCapture::GetDevicesCount();
    for (int i = 0; i < n; i++)
    {
        char sz[256];
        if (CDSCapture::GetDevicesName(i, sz, sizeof(sz)) && std::string(sz) == CAMERA_A)
            return i;
    }
    return -1;
}

CaptureParams Request(int nDevice, int w, int h, int nCodec = 1, int nFps = 30)
{
    CaptureParams p = {};
    p.nDevice = nDevice;
    p.nWidth = w;
    p.nHeight = h;
    p.nCodec = nCodec;
    p.nFrameRate = nFps;
    p.nBitRate = 256000;
    p.nMode = 2;
    return p;
}

class CaptureObject : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(NULL, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};
} // namespace

// The negotiated format follows the request and what the device offers; packets carry its size code.
TEST_F(CaptureObject, StartNegotiatesTheFormatAndDeliversPacketsOnTheEncodeThread)
{
    struct Case
    {
        const char* pszName;
        std::vector<SourceFormat> formats;
        int w, h;
        int nBitCount;
        DWORD dwCompression;
        int nSizeCode;
    } cases[] = {
        {"I420 below 640", Webcam(), 320, 240, 12, FOURCC_I420, 2},
        {"YUY2 at 640", Webcam(), 640, 480, 16, FOURCC_YUY2, 4},
        {"YUY2 at 1280x720", Webcam(), 1280, 720, 16, FOURCC_YUY2, 7},
        {"RGB24 only", RgbOnly(), 320, 240, 24, BI_RGB, 2},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.pszName);
        // A fresh registration per case, so each case's device offers only that case's formats; it
        // is unregistered at the end of the iteration, after the inner scope has destroyed the
        // capture object.
        CFrameSourceRegistration reg(tc.formats, CAMERA);
        ASSERT_TRUE(reg.Ok());
        int nDevice = CameraIndex();
        ASSERT_GE(nDevice, 0);
        // Installs the test codec and renderer table before the capture object exists and outlives
        // it, so every pipeline call in this case lands in this instance's counters.
        FakeOutside fake;
        PacketCollector packets;
        {
            // The inner scope destroys the capture object before packets and fake, so no callback
            // can reach a collector or fake that is already gone.
            CVideoCapEncDS cap(&packets, PacketCollector::Callback, 0);
            // Encoding is enabled before the start, so packets can flow from the first frames.
            cap.EnableEncode(1);
            CaptureParams p = Request(nDevice, tc.w, tc.h);
            ASSERT_EQ(1, cap.StartCapture(&p));
            EXPECT_EQ(tc.w, cap.CaptureFormat().biWidth);
            EXPECT_EQ(tc.h, cap.CaptureFormat().biHeight);
            EXPECT_EQ(tc.nBitCount, cap.CaptureFormat().biBitCount);
            EXPECT_EQ(tc.dwCompression, cap.CaptureFormat().biCompression);
            // The test renderer's Prepare is called exactly once during this start.
            EXPECT_EQ(1, fake.nPrepares);
            // Blocks until at least three packets are collected; false means the encode thread
            // never delivered, and the case stops.
            ASSERT_TRUE(packets.WaitFor(3));
            cap.StopCapture();
            // The count is read when StopCapture returns and again 200 ms later; any growth means
            // a callback ran after the stop.
            size_t nAtStop = packets.Count();
            Sleep(200);
            EXPECT_EQ(nAtStop, packets.Count()) << "a packet after the stop returned";
            // LiveCount counts live source filters; 0 shows the stop released the device with its
            // graph.
            EXPECT_EQ(0, CFrameSourceFilter::LiveCount()) << "the stop left the device alive";
            std::vector<PacketCollector::Packet> list = packets.Copy();
            // The frame size code sits in the low three bits of byte 2; list is not empty because
            // WaitFor(3) succeeded.
            EXPECT_EQ(tc.nSizeCode, list[0].bytes[2] & 7);
            EXPECT_NE(GetCurrentThreadId(), list[0].dwThread);
            // Every encoder input is one whole frame in the negotiated format, e.g. 320*240*12/8 =
            // 115,200 bytes for I420 and 640*480*16/8 = 614,400 for YUY2.
            for (int n : fake.encodeInputLengths)
                EXPECT_EQ(tc.w * tc.h * tc.nBitCount / 8, n);
        }
    }
}

TEST_F(CaptureObject, StandardSizesComeFromTheCapabilitiesAndSurviveAStop)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    FakeOutside fake;
    // No callback is given: this test reads only the size table.
    CVideoCapEncDS cap(NULL, NULL, 0);
    INT32 wh[2] = {-5, -5};
    // Before any start the table is empty: the count is 0, and index 0 returns 0 and leaves wh
    // untouched.
    EXPECT_EQ(0, cap.GetPreviewSizeCount());
    EXPECT_EQ(0, cap.GetPreviewSize(0, wh));
    EXPECT_EQ(-5, wh[0]);
    CaptureParams p = Request(CameraIndex(), 320, 240);
    ASSERT_EQ(1, cap.StartCapture(&p));
    cap.StopCapture();
    // After the stop the table still holds three sizes, one for each offered format.
    ASSERT_EQ(3, cap.GetPreviewSizeCount());
    const INT32 expected[3][2] = {{320, 240}, {640, 480}, {1280, 720}};
    for (int i = 0; i < 3; i++)
    {
        // A written size returns the index that was asked for, in the order of the offered
        // formats.
        EXPECT_EQ(i, cap.GetPreviewSize(i, wh));
        EXPECT_EQ(expected[i][0], wh[0]);
        EXPECT_EQ(expected[i][1], wh[1]);
    }
    wh[0] = wh[1] = -5;
    // Indexes 3 through 8 return themselves but write nothing; 9 and (UINT)-1 return -1, and wh
    // stays -5 throughout.
    EXPECT_EQ(3, cap.GetPreviewSize(3, wh));
    EXPECT_EQ(8, cap.GetPreviewSize(8, wh));
    EXPECT_EQ(-1, cap.GetPreviewSize(9, wh));
    EXPECT_EQ(-1, cap.GetPreviewSize((UINT)-1, wh));
    EXPECT_EQ(-5, wh[0]);
}

// From the expected indexes, entries 0 to 3 are 176x144, 320x240, 352x288 and 640x480, and entry 8
// is 1920x1080. With granularity 32 from 160, 176-160 = 16 is no multiple, while 320-160 = 160 and
// 640-160 = 480 are. With granularity 0, only a minimum or maximum equal to a table entry counts.
TEST(CaptureNegotiation, CapabilityRangesMarkStandardSizesByGranularity)
{
    struct Case
    {
        const char* pszName;
        SIZE minSize, maxSize;
        int gx, gy;
        std::vector<int> supported; // table indexes
    } cases[] = {
        {"granularity 8", {160, 120}, {640, 480}, 8, 8, {0, 1, 2, 3}},
        {"granularity 0: only the ends", {160, 120}, {640, 480}, 0, 8, {3}},
        {"granularity 0 with a standard minimum", {176, 144}, {1920, 1080}, 0, 0, {0, 8}},
        {"granularity 32 misses 176x144", {160, 120}, {640, 480}, 32, 8, {1, 2, 3}},
        {"one exact size", {352, 288}, {352, 288}, 0, 0, {2}},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.pszName);
        CDSCapture cap;
        cap.MatchPreviewSizes(tc.minSize, tc.maxSize, tc.gx, tc.gy);
        std::vector<int> supported;
        for (int i = 0; i < lensgrab::PREVIEW_SIZE_COUNT; i++)
            if (cap.PreviewSizes()[i].bSupported)
                supported.push_back(i);
        EXPECT_EQ(tc.supported, supported);
    }
}

// The cases give the thresholds: 640x480 and up is full, 320x240 up to 640x479 is half, 176x144 up
// to 319x240 is quarter, and anything smaller is DC; one dimension below a threshold drops a
// level, as in 640x479 or 176x143.
TEST(CaptureNegotiation, DVResolutionByRequestedSize)
{
    struct Case
    {
        int w, h, nResolution;
    } cases[] = {
        {720, 576, lensgrab::DVRES_FULL},   {640, 480, lensgrab::DVRES_FULL},    {640, 479, lensgrab::DVRES_HALF},
        {320, 240, lensgrab::DVRES_HALF},   {352, 288, lensgrab::DVRES_HALF},    {176, 144, lensgrab::DVRES_QUARTER},
        {319, 240, lensgrab::DVRES_QUARTER}, {160, 120, lensgrab::DVRES_DC},     {176, 143, lensgrab::DVRES_DC},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(tc.nResolution, CDSCapture::GetDVResolution(tc.w, tc.h)) << tc.w << "x" << tc.h;
}

// Requests no device can serve end the start with 0 and leave the object usable.
TEST_F(CaptureObject, BadRequestsFailTheStartCleanly)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    int nDevice = CameraIndex();
    ASSERT_GE(nDevice, 0);
    // The count is one past the last valid index, so this request must fail.
    int nCount = CDSCapture::GetDevicesCount();
    FakeOutside fake;
    PacketCollector packets;
    // One object serves every failing case and the good start at the end, which shows a failed
    // start leaves it reusable.
    CVideoCapEncDS cap(&packets, PacketCollector::Callback, 0);
    struct Case
    {
        const char* pszName;
        CaptureParams params;
    } cases[] = {
        {"device past the count", Request(nCount, 320, 240)},
        {"negative device", Request(-1, 320, 240)},
        {"size 0", Request(nDevice, 0, 0)},
        {"negative size", Request(nDevice, -320, 240)},
        {"size 100,000", Request(nDevice, 100000, 100000)},
        {"size no format offers (DV and WDM fail under Wine)", Request(nDevice, 800, 600)},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.pszName);
        // StopCapture after a failed start must be harmless and must leave no source filter alive.
        EXPECT_EQ(0, cap.StartCapture(&tc.params));
        cap.StopCapture();
        EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
    }
    CaptureParams good = Request(nDevice, 320, 240);
    // Encoding is enabled only now, so packets can only come from the good start.
    cap.EnableEncode(1);
    ASSERT_EQ(1, cap.StartCapture(&good));
    EXPECT_TRUE(packets.WaitFor(2));
    cap.StopCapture();
}

// An unknown codec: capture and preview run, the start succeeds, no packet comes.
TEST_F(CaptureObject, UnknownCodecStartsWithoutPackets)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    FakeOutside fake;
    PacketCollector packets;
    CVideoCapEncDS cap(&packets, PacketCollector::Callback, 0);
    cap.EnableEncode(1);
    // Codec 42 is not in the fake's list, so Info returns 0; the start still returns 1, but the
    // encoder is never opened.
    CaptureParams p = Request(CameraIndex(), 320, 240, 42);
    ASSERT_EQ(1, cap.StartCapture(&p));
    // Half a second of capture gives the pipeline time to deliver a packet if it were going to.
    Sleep(500);
    cap.StopCapture();
    EXPECT_EQ(0u, packets.Count());
    EXPECT_TRUE(fake.opens.empty());
}

TEST_F(CaptureObject, UpdatesWhileCapturing)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    FakeOutside fake;
    PacketCollector packets;
    CVideoCapEncDS cap(&packets, PacketCollector::Callback, 0);
    cap.EnableEncode(1);
    CaptureParams p = Request(CameraIndex(), 320, 240);
    ASSERT_EQ(1, cap.StartCapture(&p));
    // One encoder open for the start; the later steps count opens and closes against it.
    ASSERT_EQ(1u, fake.opens.size());

    // Only the ceiling or the input: the encoder stays.
    CaptureParams q = p;
    // Changing nMaxBitrate and then nInput leaves the encoder alone: opens stays at 1 and closes
    // stays empty.
    q.nMaxBitrate = 64000;
    EXPECT_EQ(1, cap.UpdateParams(&q));
    q.nInput = 3;
    EXPECT_EQ(1, cap.UpdateParams(&q));
    EXPECT_EQ(1u, fake.opens.size());
    EXPECT_TRUE(fake.closes.empty());
    EXPECT_EQ(64000, cap.Params().nMaxBitrate);
    EXPECT_EQ(3, cap.Params().nInput);

    // Another codec: closed and opened again.
    q.nCodec = 2;
    // Codec 2 closes the encoder and opens a new one; bits 3 to 5 of Flags (mask 0x38) then hold
    // codec 2, that is 2 << 3 = 16.
    EXPECT_EQ(1, cap.UpdateParams(&q));
    EXPECT_EQ(2u, fake.opens.size());
    EXPECT_EQ(1u, fake.closes.size());
    EXPECT_EQ(2 << 3, cap.Flags() & 0x38);

    // Another size: a restart, packets of the new size.
    q.nWidth = 640;
    q.nHeight = 480;
    // A new size restarts the capture, and later packets carry size code 4 for 640x480.
    EXPECT_EQ(1, cap.UpdateParams(&q));
    EXPECT_EQ(640, cap.CaptureFormat().biWidth);
    size_t nBefore = packets.Count();
    ASSERT_TRUE(packets.WaitFor(nBefore + 3));
    EXPECT_EQ(4, packets.Copy().back().bytes[2] & 7);
    cap.StopCapture();
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
}

// A start over a running capture (no stop between) stops and releases what runs first: one device stays
// alive, running the new request, or none when the new start fails; nothing of the old graph outlives the
// object.
TEST_F(CaptureObject, AStartOverARunningCaptureReplacesIt)
{
    struct Case
    {
        const char* pszName;
        int w, h;
        int nResult;
        LONG nLive; // devices alive after the second start
    } cases[] = {
        {"second start", 640, 480, 1, 1},
        {"second start that fails", 800, 600, 0, 0},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.pszName);
        CFrameSourceRegistration reg(Webcam(), CAMERA);
        ASSERT_TRUE(reg.Ok());
        FakeOutside fake;
        PacketCollector packets;
        {
            CVideoCapEncDS cap(&packets, PacketCollector::Callback, 0);
            cap.EnableEncode(1);
            CaptureParams p = Request(CameraIndex(), 320, 240);
            ASSERT_EQ(1, cap.StartCapture(&p));
            ASSERT_TRUE(packets.WaitFor(2));
            CaptureParams q = Request(CameraIndex(), tc.w, tc.h);
            // The second start runs with no StopCapture before it; 800x600 is offered by no
            // format, so the failing case must leave no device alive.
            EXPECT_EQ(tc.nResult, cap.StartCapture(&q));
            EXPECT_EQ(tc.nLive, CFrameSourceFilter::LiveCount()) << "the first graph still holds its device";
            if (tc.nResult)
            {
                const size_t nBefore = packets.Count();
                ASSERT_TRUE(packets.WaitFor(nBefore + 3));
                EXPECT_EQ(4, packets.Copy().back().bytes[2] & 7) << "packets of the new size";
            }
        }
        // Checked after the capture object's scope ends; a packet arriving after that would show
        // the old graph still running.
        EXPECT_EQ(0, CFrameSourceFilter::LiveCount()) << "a graph outlived the capture object";
        const size_t nAfter = packets.Count();
        Sleep(200);
        EXPECT_EQ(nAfter, packets.Count()) << "a packet after the object was destroyed";
    }
}

// Rendering first (as for MJPG devices): where Wine cannot render the format, its Smart Tee is removed
// again so that the direct connection finds the capture pin free; where it can, the grabber takes the
// renderer's place.
TEST_F(CaptureObject, RenderPathLeavesNoTeeBehindAndReplacesTheRenderer)
{
    struct Case
    {
        std::vector<SourceFormat> formats;
        int bRendered;
    } cases[] = {
        {Webcam(), 0},
        {RgbOnly(), 1},
    };
    for (const Case& tc : cases)
    {
        SCOPED_TRACE(tc.bRendered);
        CFrameSourceRegistration reg(tc.formats, CAMERA);
        ASSERT_TRUE(reg.Ok());
        int nDevice = CameraIndex();
        FakeOutside fake;
        {
            CDSCapture cap;
            // Drives CDSCapture directly to reach the render step; the request is set without
            // starting a capture.
            ASSERT_EQ(1, cap.Init(nDevice));
            cap.SetRequestForTest({nDevice, 320, 240, 30, 0});
            // Either format path may succeed; the test only needs a format set before connecting.
            ASSERT_TRUE(cap.SetValidFormat2() || cap.SetValidFormat());
            IBaseFilter* pGrabber = NULL;
            ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_SampleGrabber, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                                   reinterpret_cast<void**>(&pGrabber))));
            // Returns 1 when the render path connected the grabber and 0 when Wine could not
            // render the format.
            EXPECT_EQ(tc.bRendered, cap.ConnectGrabberByRender(pGrabber));
            IPin* pCapOut = lensgrab::GetPin(cap.CaptureFilter(), PINDIR_OUTPUT, 1);
            IPin* pTo = NULL;
            HRESULT hr = pCapOut->ConnectedTo(&pTo);
            if (tc.bRendered)
            {
                // Capture -> Smart Tee -> grabber; no renderer left.
                ASSERT_EQ(S_OK, hr);
                // FilterOfPin returns a reference, released at the end of this branch.
                IBaseFilter* pTee = lensgrab::FilterOfPin(pTo);
                CLSID clsid = GUID_NULL;
                pTee->GetClassID(&clsid);
                EXPECT_TRUE(clsid == CLSID_SmartTee);
                IBaseFilter* pRenderer = NULL;
                // The renderer that rendering added must be gone from the graph.
                EXPECT_FALSE(SUCCEEDED(cap.Graph()->FindFilterByName(L"Video Renderer", &pRenderer)));
                lensgrab::SafeRelease(pRenderer);
                IPin* pGrabIn = lensgrab::GetPin(pGrabber, PINDIR_INPUT, 1);
                IPin* pFeeds = NULL;
                EXPECT_EQ(S_OK, pGrabIn->ConnectedTo(&pFeeds));
                IBaseFilter* pFeeder = lensgrab::FilterOfPin(pFeeds);
                EXPECT_EQ(pTee, pFeeder);
                lensgrab::SafeRelease(pFeeder);
                lensgrab::SafeRelease(pFeeds);
                lensgrab::SafeRelease(pGrabIn);
                pTee->Release();
            }
            else
            {
                // VFW_E_NOT_CONNECTED means the capture pin is free for the direct connection
                // below.
                EXPECT_EQ(VFW_E_NOT_CONNECTED, hr) << "the failed render left a filter on the capture pin";
                IEnumFilters* pEnum = NULL;
                ASSERT_EQ(S_OK, cap.Graph()->EnumFilters(&pEnum));
                IBaseFilter* pF = NULL;
                int nFilters = 0;
                while (pEnum->Next(1, &pF, NULL) == S_OK)
                {
                    nFilters++;
                    pF->Release();
                }
                pEnum->Release();
                // A count of 1 means the Smart Tee and any other filter the failed render added
                // were removed again.
                EXPECT_EQ(1, nFilters) << "the failed render left filters in the graph";
                // The direct connection then succeeds on the freed pin.
                EXPECT_EQ(1, cap.ConnectGrabberDirect(pGrabber));
            }
            lensgrab::SafeRelease(pTo);
            lensgrab::SafeRelease(pCapOut);
            pGrabber->Release();
            // Stopping releases the graph, so LiveCount is 0 once this scope closes.
            cap.StopCapture();
        }
        EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
    }
}

// A device without picture controls, analog decoder or crossbar answers 0 to them, and values out of
// range are refused before the device is asked.
TEST_F(CaptureObject, ControlsTheDeviceLacksAnswerZero)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    FakeOutside fake;
    CVideoCapEncDS cap(NULL, NULL, 0);
    INT32 n = -7;
    // Before a start there is no device, so the setter answers 0.
    EXPECT_EQ(0, cap.SetVideoColor(1, 25)); // before a start
    CaptureParams p = Request(CameraIndex(), 320, 240);
    ASSERT_EQ(1, cap.StartCapture(&p));
    // 51 and -1 are out of range and refused; 25 is in range, but the source has no picture
    // controls, so it also answers 0.
    EXPECT_EQ(0, cap.SetVideoColor(1, 51));
    EXPECT_EQ(0, cap.SetVideoColor(1, -1));
    EXPECT_EQ(0, cap.SetVideoColor(1, 25));
    EXPECT_EQ(0, cap.GetVideoColor(1, &n));
    EXPECT_EQ(0, cap.GetVideoColor(6, &n));
    EXPECT_EQ(0, cap.SetVideoStandard(1));
    EXPECT_EQ(0, cap.GetVideoStandard(&n));
    // n started at -7 and ends at 0, so a getter wrote 0 even though it answered 0.
    EXPECT_EQ(0, n);
    EXPECT_EQ(0, cap.GetInputCount());
    char sz[32] = "";
    EXPECT_EQ(0, cap.GetInputName(0, sz, sizeof(sz)));
    EXPECT_EQ(0, cap.SetInput(0));
    cap.StopCapture();
}
