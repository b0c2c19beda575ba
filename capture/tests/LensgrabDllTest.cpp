// Tests of Lensgrab.dll through its ordinals, as an outside program uses it: the access string, NULL
// handles, the device list, the log, and a whole capture on the test's source with the codec, converter
// and renderer libraries beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameSourceFilter.h"
#include "FrameSourceRegistration.h"
#include "MediaTypes.h"
#include "PacketCollector.h"
#include "Paintwell.h"
#include "Squeezel.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "lensgrab/Lensgrab.h"

namespace
{
const GUID SUBTYPE_I420 = {MAKEFOURCC('I', '4', '2', '0'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const wchar_t CAMERA[] = L"Suite Lensgrab Camera";
const char CAMERA_A[] = "Suite Lensgrab Camera";

std::vector<SourceFormat> Webcam()
{
    return {
        {320, 240, 12, SUBTYPE_I420, MAKEFOURCC('I', '4', '2', '0')},
        {640, 480, 16, MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2')},
    };
}

// The library loaded from the program directory, its exports by ordinal.
class LensgrabDll : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(NULL, COINIT_MULTITHREADED)));
        // Loaded by name, so it is found through the normal DLL search order.
        m_h = LoadLibraryA("Lensgrab.dll");
        ASSERT_NE(nullptr, m_h);
    }
    void TearDown() override
    {
        if (m_h)
            FreeLibrary(m_h);
        CoUninitialize();
    }
    // Looks up an export by ordinal and records a failure naming the ordinal when it is absent.
    template <class T> T Fn(int n)
    {
        T pfn = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(m_h, MAKEINTRESOURCEA(n))));
        EXPECT_NE(nullptr, reinterpret_cast<void*>(pfn)) << "ordinal " << n;
        return pfn;
    }
    // The collector's callback is passed only when a collector is given.
    LensgrabHandle Create(PacketCollector* pPackets = NULL, INT32 nRenderer = 0)
    {
        return Fn<PFN_LensgrabCreate>(1)(0, pPackets, pPackets ? PacketCollector::Callback : NULL,
                                        LENSGRAB_ACCESS_STRING, nRenderer);
    }
    int CameraIndex()
    {
        int n = Fn<PFN_LensgrabGetDevicesCount>(5)();
        for (int i = 0; i < n; i++)
        {
            char sz[256];
            if (Fn<PFN_LensgrabGetDevicesName>(4)(i, sz, sizeof(sz)) && std::string(sz) == CAMERA_A)
                return i;
        }
        return -1;
    }
    HMODULE m_h = NULL;
};

CaptureParams Request(int nDevice, int w, int h, int nCodec, int nFps)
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
} // namespace

TEST_F(LensgrabDll, ExportsOnlyByOrdinal)
{
    // Ordinals 1 to 25 exist, 26 does not, and the name is not exported.
    for (int n = 1; n <= 25; n++)
        EXPECT_NE(nullptr, GetProcAddress(m_h, MAKEINTRESOURCEA(n))) << n;
    EXPECT_EQ(nullptr, GetProcAddress(m_h, MAKEINTRESOURCEA(26)));
    EXPECT_EQ(nullptr, GetProcAddress(m_h, "LensgrabCreate"));
    EXPECT_EQ(1, Fn<PFN_LensgrabProbe>(24)());
    Fn<PFN_LensgrabSetGlobals>(23)(this, 1, 2);
}

TEST_F(LensgrabDll, CreateNeedsTheAccessStringCharacterForCharacter)
{
    std::string strRight = LENSGRAB_ACCESS_STRING;
    // The right string is 48 characters long; the cases change its length by one either way, or
    // the case of its first character.
    ASSERT_EQ(48u, strRight.size());
    std::string strCase = strRight;
    strCase[0] = (char)tolower(strCase[0]);
    struct Case
    {
        const char* pszName;
        const char* pszAccess;
        bool bCreated;
    } cases[] = {
        {"NULL", NULL, false},
        {"empty", "", false},
        {"one character short", strRight.substr(0, 47).c_str(), false},
        {"one character more", (strRight + "x").c_str(), false},
        {"another case", strCase.c_str(), false},
        {"right", strRight.c_str(), true},
    };
    for (const Case& tc : cases)
    {
        LensgrabHandle h = Fn<PFN_LensgrabCreate>(1)(0, NULL, NULL, tc.pszAccess, 0);
        EXPECT_EQ(tc.bCreated, h != NULL) << tc.pszName;
        // Destroy is called on refused handles too and always leaves the variable NULL.
        Fn<PFN_LensgrabDestroy>(2)(&h);
        EXPECT_EQ(nullptr, h) << "destroy clears the variable";
    }
}

TEST_F(LensgrabDll, NullHandlesAreTolerated)
{
    INT32 n = -3;
    INT32 wh[2] = {-3, -3};
    char sz[8] = "x";
    CaptureParams p = Request(0, 320, 240, 1, 15);
    // Every call answers 0 to a NULL handle and writes nothing; the -3 and "x" sentinels are
    // checked afterwards.
    EXPECT_EQ(0, Fn<PFN_LensgrabGetInputCount>(8)(NULL));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetInputName>(9)(NULL, 0, sz, sizeof(sz)));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetVideoColor>(10)(NULL, 1, &n));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetPreviewSize>(11)(NULL, 0, wh));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetPreviewSizeCount>(12)(NULL));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetVideoStandard>(13)(NULL, &n));
    EXPECT_EQ(0, Fn<PFN_LensgrabSetInput>(14)(NULL, 0));
    EXPECT_EQ(0, Fn<PFN_LensgrabUpdateParams>(15)(NULL, &p));
    EXPECT_EQ(0, Fn<PFN_LensgrabSetVideoColor>(16)(NULL, 1, 10));
    EXPECT_EQ(0, Fn<PFN_LensgrabSetVideoStandard>(17)(NULL, 1));
    EXPECT_EQ(0, Fn<PFN_LensgrabStartCapture>(25)(NULL, &p));
    Fn<PFN_LensgrabEnableEncode>(3)(NULL, 1);
    Fn<PFN_LensgrabShowConfigPage>(18)(NULL, NULL);
    Fn<PFN_LensgrabShowCrossBar>(19)(NULL, NULL);
    Fn<PFN_LensgrabShowFilterPage>(20)(NULL, NULL);
    LensgrabHandle h = NULL;
    // Stop and Destroy take the handle's address and accept both a NULL handle and a NULL address.
    Fn<PFN_LensgrabStopCapture>(21)(&h);
    Fn<PFN_LensgrabStopCapture>(21)(NULL);
    Fn<PFN_LensgrabDestroy>(2)(&h);
    Fn<PFN_LensgrabDestroy>(2)(NULL);
    EXPECT_EQ(-3, n);
    EXPECT_EQ(-3, wh[0]);
    EXPECT_STREQ("x", sz);
    // A NULL record with a real handle is no start either.
    LensgrabHandle real = Create();
    ASSERT_NE(nullptr, real);
    EXPECT_EQ(0, Fn<PFN_LensgrabStartCapture>(25)(real, NULL));
    EXPECT_EQ(0, Fn<PFN_LensgrabUpdateParams>(15)(real, NULL));
    // Before a start: no sizes; n = 9 is refused, n past the count answers n and writes nothing.
    EXPECT_EQ(0, Fn<PFN_LensgrabGetPreviewSizeCount>(12)(real));
    // Index 9 is past the table and gives -1; index 0 is inside it but unsupported before a start,
    // so it gives 0 and leaves wh at -3.
    EXPECT_EQ(-1, Fn<PFN_LensgrabGetPreviewSize>(11)(real, 9, wh));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetPreviewSize>(11)(real, 0, wh));
    EXPECT_EQ(-3, wh[0]);
    Fn<PFN_LensgrabDestroy>(2)(&real);
}

TEST_F(LensgrabDll, DeviceNameIsCopiedOnlyWhenItFits)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    int nDevice = CameraIndex();
    ASSERT_GE(nDevice, 0);
    int nLength = (int)strlen(CAMERA_A);
    struct Case
    {
        int nSize;
        int nResult;
    } cases[] = {{0, 0}, {nLength - 1, 0}, {nLength, 0}, {nLength + 1, nLength}, {256, nLength}};
    for (const Case& tc : cases)
    {
        char sz[300];
        memset(sz, '#', sizeof(sz));
        EXPECT_EQ(tc.nResult, Fn<PFN_LensgrabGetDevicesName>(4)(nDevice, sz, tc.nSize)) << tc.nSize;
        if (tc.nResult)
            EXPECT_STREQ(CAMERA_A, sz);
        else
            EXPECT_EQ('#', sz[0]) << tc.nSize;
    }
    int nCount = Fn<PFN_LensgrabGetDevicesCount>(5)();
    char sz[8] = "#";
    // Indexes past the count or below 0 answer 0 and leave the buffer unchanged.
    EXPECT_EQ(0, Fn<PFN_LensgrabGetDevicesName>(4)(nCount, sz, sizeof(sz)));
    EXPECT_EQ(0, Fn<PFN_LensgrabGetDevicesName>(4)(-1, sz, sizeof(sz)));
    EXPECT_STREQ("#", sz);
}

// The log beside the program: each init starts a new file and keeps the previous one as ".bak".
TEST_F(LensgrabDll, InitOpensTheLogAndRotatesThePreviousOne)
{
    char szExe[MAX_PATH];
    GetModuleFileNameA(NULL, szExe, sizeof(szExe));
    // The program's directory, without the trailing backslash.
    std::string strDir(szExe, strrchr(szExe, '\\'));
    CreateDirectoryA((strDir + "\\log").c_str(), NULL);
    std::string strLog = strDir + "\\log\\TolvV.log";
    // Two inits: the second keeps the first one's log as .bak, so both files must hold the init
    // line.
    EXPECT_EQ(1, Fn<PFN_LensgrabInit>(22)());
    // A refused create between the two inits gives the log a chance to record an access string.
    LensgrabHandle h = Fn<PFN_LensgrabCreate>(1)(0, NULL, NULL, "wrong", 0);
    EXPECT_EQ(nullptr, h);
    EXPECT_EQ(1, Fn<PFN_LensgrabInit>(22)());
    std::string strOld = ReadWholeFile(strLog + ".bak");
    EXPECT_NE(std::string::npos, strOld.find("print use version 2.8.0925.1630\n")) << strOld;
    std::string strNew = ReadWholeFile(strLog);
    EXPECT_NE(std::string::npos, strNew.find("print use version 2.8.0925.1630\n")) << strNew;
    // The access string is a gate, not something to write down.
    EXPECT_EQ(std::string::npos, (strOld + strNew).find(LENSGRAB_ACCESS_STRING));
}

// A whole capture as a program does it: list, create, start, preview, enable, packets, update, stop,
// restart, destroy.
TEST_F(LensgrabDll, CapturesPreviewsAndDeliversPacketsOnlyWhenEnabled)
{
    CFrameSourceRegistration reg(Webcam(), CAMERA);
    ASSERT_TRUE(reg.Ok());
    int nDevice = CameraIndex();
    ASSERT_GE(nDevice, 0);
    TempDir dir;
    std::string strJournal = dir.File("codec.txt");
    // The codec library writes its journal to this file; the variable is cleared at the end.
    SetEnvironmentVariableA("SQUEEZEL_JOURNAL", strJournal.c_str());

    // The renderer the library loads beside itself: the program registers its window there.
    HMODULE hPaint = LoadLibraryA("Paintwell.dll");
    ASSERT_NE(nullptr, hPaint);
    auto pfnRendererFor = reinterpret_cast<PFN_PaintwellCreate>(
        reinterpret_cast<void*>(GetProcAddress(hPaint, MAKEINTRESOURCEA(1))));
    auto pfnDrawn = reinterpret_cast<PFN_PaintwellFramesDrawn>(
        reinterpret_cast<void*>(GetProcAddress(hPaint, MAKEINTRESOURCEA(3))));
    HWND hWnd = CreateWindowExA(0, "STATIC", "preview", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, hWnd);
    // The renderer id registered for the window; Create passes it to the library.
    INT32 nRenderer = pfnRendererFor(hWnd);
    ASSERT_NE(0, nRenderer);

    PacketCollector packets;
    LensgrabHandle h = Create(&packets, nRenderer);
    ASSERT_NE(nullptr, h);
    char szVersion[64] = "";
    EXPECT_LT(0, Fn<PFN_LensgrabCodecForward1>(6)(szVersion, sizeof(szVersion)));
    EXPECT_STREQ("Squeezel stand-in 1.0", szVersion);
    // Forwarded to the codec library: a key frame every 4 frames.
    EXPECT_EQ(1, Fn<PFN_LensgrabCodecForward2>(7)(SQUEEZEL_OPTION_KEY_INTERVAL, 4, 0));

    CaptureParams p = Request(nDevice, 640, 480, 1, 15);
    ASSERT_EQ(1, Fn<PFN_LensgrabStartCapture>(25)(h, &p));
    EXPECT_EQ(2, Fn<PFN_LensgrabGetPreviewSizeCount>(12)(h));
    // 700 ms with encoding off: the preview draws, but no packet arrives.
    Sleep(700);
    EXPECT_EQ(0u, packets.Count()) << "packets before encoding was enabled";
    EXPECT_LT(0, pfnDrawn(nRenderer)) << "the preview is drawn while encoding is off";

    Fn<PFN_LensgrabEnableEncode>(3)(h, 1);
    ASSERT_TRUE(packets.WaitFor(6));
    std::vector<PacketCollector::Packet> list = packets.Copy();
    EXPECT_NE(GetCurrentThreadId(), list[0].dwThread);
    for (size_t i = 0; i < list.size(); i++)
    {
        const PacketCollector::Packet& pk = list[i];
        ASSERT_GE(pk.bytes.size(), 3u);
        // Byte 2 has 0x80 set, codec 1 in bits 3 to 5, 0x40 on key frames and size code 4; a key
        // frame gives 0x80|0x08|0x40|4 = 0xCC, any other frame 0x8C.
        EXPECT_EQ(0x80 | (1 << 3) | (pk.bKey ? 0x40 : 0) | 4, pk.bytes[2]) << i;
        // Three header bytes plus the codec's output: 8,000 bytes on key frames, 2,000 on other
        // frames.
        EXPECT_EQ(pk.bKey ? 3u + 8000 : 3u + 2000, pk.bytes.size()) << i;
    }

    // Fewer bytes a frame from now on; a new ceiling alone keeps the encoder.
    EXPECT_EQ(1, Fn<PFN_LensgrabCodecForward2>(7)(SQUEEZEL_OPTION_FRAME_BYTES, 3000, 0));
    p.nMaxBitrate = 2000000;
    EXPECT_EQ(1, Fn<PFN_LensgrabUpdateParams>(15)(h, &p));
    size_t nBefore = packets.Count();
    ASSERT_TRUE(packets.WaitFor(nBefore + 4));
    list = packets.Copy();
    // Only the last packet is checked, since packets queued before the change may still hold 2,000
    // bytes.
    EXPECT_EQ(list.back().bKey ? 3u + 8000 : 3u + 3000, list.back().bytes.size());

    // A stop returns only when no callback can come any more.
    Fn<PFN_LensgrabStopCapture>(21)(&h);
    // Stop leaves the handle set, so the same object can start again; Destroy is what clears it.
    ASSERT_NE(nullptr, h);
    size_t nAtStop = packets.Count();
    Sleep(300);
    EXPECT_EQ(nAtStop, packets.Count());
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());

    // Started again on the same object.
    ASSERT_EQ(1, Fn<PFN_LensgrabStartCapture>(25)(h, &p));
    ASSERT_TRUE(packets.WaitFor(nAtStop + 2));
    Fn<PFN_LensgrabDestroy>(2)(&h);
    EXPECT_EQ(nullptr, h);
    nAtStop = packets.Count();
    Sleep(300);
    EXPECT_EQ(nAtStop, packets.Count());
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());

    std::string strCodec = ReadWholeFile(strJournal);
    // The journal shows the encoder opened on the negotiated 640x480 YUY2 format (16 bits) and
    // closed.
    EXPECT_NE(std::string::npos, strCodec.find("open type=1 w=640 h=480 bits=16")) << strCodec;
    EXPECT_NE(std::string::npos, strCodec.find("close ")) << strCodec;
    // Both codec options are set back to 0 before the library is released.
    Fn<PFN_LensgrabCodecForward2>(7)(SQUEEZEL_OPTION_FRAME_BYTES, 0, 0);
    Fn<PFN_LensgrabCodecForward2>(7)(SQUEEZEL_OPTION_KEY_INTERVAL, 0, 0);
    SetEnvironmentVariableA("SQUEEZEL_JOURNAL", NULL);
    DestroyWindow(hWnd);
    FreeLibrary(hPaint);
}
