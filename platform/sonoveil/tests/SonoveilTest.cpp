// Sonoveil.dll by its ordinals: fake device lists, events from the engine's own thread, rendered video
// windows.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "MessagePump.h"
#include "Sonoveil.h"
#include "TempDir.h"
#include "TestFiles.h"

namespace
{
// The function-local static loads the library on first use and keeps it for the whole process, so
// all tests share one module. A null handle means the load failed, which SetUp asserts.
HMODULE Dll()
{
    static HMODULE h = LoadLibraryA("Sonoveil.dll");
    return h;
}

// MAKEINTRESOURCEA turns n into the ordinal form of an export name. The result is cast through
// void* to the function-pointer type T and is null when the ordinal is not exported.
template <class T> T Ord(int n)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Dll(), MAKEINTRESOURCEA(n))));
}

// Records the events with the thread they came from.
class CRecordingSink : public IMediaEvent
{
public:
    // The lock guards m_events and m_dwThread, because Add runs on the engine's thread while Wait
    // polls from the test thread.
    CRecordingSink() { InitializeCriticalSection(&m_cs); }
    ~CRecordingSink() { DeleteCriticalSection(&m_cs); }
    void OnAVCLogin(int n) override { Add("avc " + std::to_string(n)); }
    void OnAVSLogin(int n) override { Add("avs " + std::to_string(n)); }
    // Each callback writes its name and its arguments as one string. The test compares these
    // strings exactly, e.g. OnVideoSendStarted(16, 1) gives "vstart 16 1".
    void OnVideoSendStarted(int a, int b) override
    {
        Add("vstart " + std::to_string(a) + " " + std::to_string(b));
    }
    void OnSetTimer(uint16_t a, uint16_t b) override
    {
        Add("timer " + std::to_string(a) + " " + std::to_string(b));
    }
    void OnVideoSendStopped(int a, int b) override
    {
        Add("vstop " + std::to_string(a) + " " + std::to_string(b));
    }
    void OnAudioSendStarted(int n) override { Add("astart " + std::to_string(n)); }
    void OnAudioSendStopped(int n) override { Add("astop " + std::to_string(n)); }
    // Waits until n events arrived (10 s at most) and returns them.
    std::vector<std::string> Wait(size_t n)
    {
        // The loop polls 1000 times, 10 ms apart. It returns early once n events are in, and after
        // the time runs out it returns whatever has arrived, so a missing event shows as a
        // mismatch rather than a hang.
        for (int i = 0; i < 1000; ++i)
        {
            EnterCriticalSection(&m_cs);
            bool bDone = m_events.size() >= n;
            LeaveCriticalSection(&m_cs);
            if (bDone)
                break;
            Sleep(10);
        }
        EnterCriticalSection(&m_cs);
        // The copy is taken under the lock, so events arriving later cannot change the returned
        // vector.
        std::vector<std::string> v = m_events;
        LeaveCriticalSection(&m_cs);
        return v;
    }
    // The thread of the most recent event only; each Add overwrites it.
    DWORD m_dwThread = 0;

private:
    void Add(const std::string& s)
    {
        EnterCriticalSection(&m_cs);
        m_events.push_back(s);
        m_dwThread = GetCurrentThreadId();
        LeaveCriticalSection(&m_cs);
    }
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_events;
};

class SonoveilTest : public ::testing::Test
{
protected:
    // Each test gets a fresh INI. An empty AudioCapture lists no microphone, AudioFormats holds
    // two "id:name" entries, and VideoDevices lists three names. " Cam B " has spaces around it so
    // that a test can check trimming. SONOVEIL_INI then points the library at this file.
    void SetUp() override
    {
        ASSERT_NE(nullptr, Dll());
        m_strIni = m_dir.File("Sonoveil.ini");
        ASSERT_TRUE(WriteWholeFile(m_strIni, "[Devices]\r\nAudioCapture=\r\nAudioFormats=3:G.711;4:Speex\r\n"
                                             "VideoDevices=Cam A; Cam B ;Cam C\r\n"));
        SetEnvironmentVariableA("SONOVEIL_INI", m_strIni.c_str());
    }
    void TearDown() override
    {
        // Clearing the variable keeps a later test from starting with this test's path.
        SetEnvironmentVariableA("SONOVEIL_INI", NULL);
    }
    TempDir m_dir;
    std::string m_strIni;
};

UINT g_uLastMessage = 0;
// Only the 0x9D00 id that the tests pass to StartRender and StartVideo is recorded, so ordinary
// window traffic cannot make it nonzero. Every message still goes to DefWindowProcA.
LRESULT CALLBACK VideoWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == 0x9D00)
        g_uLastMessage = uMsg;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
} // namespace

TEST_F(SonoveilTest, OrdinalsResolve)
{
    // The streamed ordinal names the export that failed to resolve.
    for (int n : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_NE(nullptr, Ord<void*>(n)) << "ordinal " << n;
}

TEST_F(SonoveilTest, FakeDevicesComeFromTheIni)
{
    auto count = [](int n) { return Ord<PFN_SonoveilGetCount>(n)(); };
    EXPECT_EQ(3, count(SONOVEIL_ORD_VIDEO_DEVICE_COUNT));
    EXPECT_EQ(0, count(SONOVEIL_ORD_AUDIO_CAPTURE_COUNT)) << "an empty value lists none";
    EXPECT_EQ(1, count(SONOVEIL_ORD_AUDIO_PLAYER_COUNT)) << "a missing key gives one stand-in entry";
    char sz[260];
    auto name = Ord<PFN_SonoveilGetName>(SONOVEIL_ORD_VIDEO_DEVICE_NAME);
    // Index 1 is the second entry, written as " Cam B " in the INI, so equality with "Cam B" shows
    // the spaces were trimmed. Index 3 lies past the three names and must not yield a name.
    EXPECT_GT(name(1, sz, 260), 0);
    EXPECT_STREQ("Cam B", sz);
    EXPECT_LE(name(3, sz, 260), 0);
    int nID = 0;
    // Entry 1 of AudioFormats is "4:Speex": the id and the name are split at the colon. Entry 2
    // lies past the two entries, so the call returns 0.
    EXPECT_NE(0, Ord<PFN_SonoveilGetAudioFormat>(SONOVEIL_ORD_AUDIO_FORMAT)(1, &nID, sz, 260));
    EXPECT_EQ(4, nID);
    EXPECT_STREQ("Speex", sz);
    EXPECT_EQ(0, Ord<PFN_SonoveilGetAudioFormat>(SONOVEIL_ORD_AUDIO_FORMAT)(2, &nID, sz, 260));
}

TEST_F(SonoveilTest, EventsArriveOnTheEnginesThread)
{
    ISonoveilMedia* p = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    ASSERT_NE(nullptr, p);
    CRecordingSink sink;
    p->SetEventSink(&sink);
    // Here 0 is success. The connection produces the "avc 1" and "avs 1" events expected below.
    EXPECT_EQ(0, p->ConnectAVServer(16, "127.0.0.1", 8871, 1001));
    p->SendAudio(1);
    ASSERT_NE(nullptr, p->GetVideo());
    // Only three cameras are listed, so index 5 is refused and raises no event.
    EXPECT_EQ(0, p->GetVideo()->StartCapture(5, 0, 0, 25, 0, 0, 0, 0, 0, 352, 288)) << "no fourth camera";
    // Device 2 is the third camera, and 352x288 must be among the default sizes, or no "vstart"
    // event follows.
    EXPECT_NE(0, p->GetVideo()->StartCapture(2, 0, 0, 25, 0, 0, 0, 0, 0, 352, 288));
    p->GetVideo()->Stop();
    std::vector<std::string> expected = {"avc 1", "avs 1", "astart 1", "vstart 16 1", "vstop 16 1"};
    // The vector compare checks both the order and the count. A refused StartCapture must add
    // nothing between "astart 1" and "vstart 16 1".
    EXPECT_EQ(expected, sink.Wait(expected.size()));
    // Only the last event's thread is known. It must differ from the test thread, so the callbacks
    // did not run inside the calls made here.
    EXPECT_NE(GetCurrentThreadId(), sink.m_dwThread);
    ASSERT_NE(nullptr, p->GetAudio());
    int32_t v = 7;
    // Parameter 107 is accepted and reads back as the same value after the local is cleared.
    EXPECT_NE(0, p->GetAudio()->SetParam(107, &v));
    v = 0;
    p->GetAudio()->GetParam(107, &v);
    EXPECT_EQ(7, v);
    // AudioCapture is empty in the INI, so capture device 0 does not exist.
    EXPECT_EQ(0, p->GetAudio()->StartCapture(0)) << "no microphone configured";
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(p);
    ISonoveilMedia* q = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(1);
    // Only media object 0 carries audio; one created with 1 has none.
    EXPECT_EQ(nullptr, q->GetAudio()) << "a further camera carries no audio";
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(q);
}

TEST_F(SonoveilTest, ReceivedVideoIsRenderedIntoTheWindow)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = VideoWndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "SonoveilTestVideo";
    // The class may already exist from another test, in which case RegisterClassA fails.
    // CreateWindowA still finds the class, so the result is ignored.
    RegisterClassA(&wc);
    HWND hVideo = CreateWindowA("SonoveilTestVideo", "video", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                160, NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(nullptr, hVideo);
    ISonoveilMedia* p = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    // A renderer exists only after StartRender.
    EXPECT_EQ(nullptr, p->GetRenderer(24));
    ASSERT_NE(0, p->StartRender(24, 888888, hVideo, hVideo, 0x9D00));
    ISonoveilRenderer* r = p->QueryVideo(24);
    ASSERT_NE(nullptr, r);
    // The text is set before the first picture is drawn, so that picture already carries it.
    r->SetOverlayText("bob", 8, 5, 1);
    HWND hChild = GetWindow(hVideo, GW_CHILD);
    ASSERT_NE(nullptr, hChild) << "the picture lives in a child window";
    // Clicks on the picture go through to the video window (its menu, zoom and drag).
    RECT rcChild;
    GetWindowRect(hChild, &rcChild);
    // The point lies 5 pixels inside the child's screen rectangle, so the hit test is asked about
    // the picture itself.
    EXPECT_EQ(HTTRANSPARENT, SendMessageA(hChild, WM_NCHITTEST, 0, MAKELPARAM(rcChild.left + 5, rcChild.top + 5)));
    // The window is told when the first picture is shown.
    g_uLastMessage = 0;
    // The child window was created on this thread, so this thread must pump messages for the
    // picture to be drawn and the notification to arrive.
    PumpUntil([] { return g_uLastMessage != 0; }, 5000);
    EXPECT_EQ(0x9D00u, g_uLastMessage);
    TempDir dir;
    std::string strSnapshot = dir.File("snapshot.bmp");
    const char* szPath = strSnapshot.c_str();
    ASSERT_NE(0, r->SaveSnapshot(szPath));
    BITMAPFILEHEADER bfh = {};
    BITMAPINFOHEADER bih = {};
    FILE* f = fopen(szPath, "rb");
    ASSERT_NE(nullptr, f);
    // Only the two headers at the front are read; the pixels are not checked.
    fread(&bfh, sizeof(bfh), 1, f);
    fread(&bih, sizeof(bih), 1, f);
    fclose(f);
    DeleteFileA(szPath);
    // 0x4D42 is "BM" read as a little-endian WORD, the signature of every BMP file.
    EXPECT_EQ(0x4D42, bfh.bfType);
    BITMAPINFOHEADER fmt;
    ASSERT_NE(0, r->GetVideoFormat(&fmt));
    // The snapshot has the same dimensions as the format the renderer reports.
    EXPECT_EQ(fmt.biWidth, bih.biWidth);
    EXPECT_EQ(fmt.biHeight, bih.biHeight);
    p->StopRender(24);
    EXPECT_EQ(nullptr, p->QueryVideo(24));
    // StopRender both drops the renderer and destroys its child window.
    EXPECT_EQ(nullptr, GetWindow(hVideo, GW_CHILD));
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(p);
    DestroyWindow(hVideo);
}

TEST_F(SonoveilTest, CaptureSizesAndInjectedFailuresComeFromTheIni)
{
    ISonoveilMedia* pMedia = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    ASSERT_NE(nullptr, pMedia);
    ISonoveilVideo* pVideo = pMedia->GetVideoEngine();
    // With no VideoSizes key, four sizes are offered, and 704x576 is one of them.
    EXPECT_EQ(4, pVideo->GetSizeCount()) << "the default sizes";
    EXPECT_EQ(1, pVideo->StartCapture(0, 0, 0, 15, 0, 0, 0, 0, 0, 704, 576));
    pVideo->Stop();

    WritePrivateProfileStringA("Devices", "VideoSizes", "320x240; 1280x720", m_strIni.c_str());
    ASSERT_EQ(2, pVideo->GetSizeCount());
    int32_t nWidth = 0, nHeight = 0;
    EXPECT_EQ(0, pVideo->GetSize(1, &nWidth, &nHeight));
    EXPECT_EQ(1280, nWidth);
    EXPECT_EQ(720, nHeight);
    EXPECT_EQ(0, pVideo->StartCapture(0, 0, 0, 15, 0, 0, 0, 0, 0, 704, 576));
    EXPECT_EQ(1, pVideo->StartCapture(2, 0, 0, 15, 0, 0, 0, 0, 0, 320, 240));
    pVideo->Stop();

    // Each key in [Fail] makes the operation of that name return 0 until it is removed.
    WritePrivateProfileStringA("Fail", "VideoStartCapture", "1", m_strIni.c_str());
    WritePrivateProfileStringA("Fail", "AudioStartPlayer", "1", m_strIni.c_str());
    WritePrivateProfileStringA("Fail", "AudioSetParam", "1", m_strIni.c_str());
    EXPECT_EQ(0, pVideo->StartCapture(0, 0, 0, 15, 0, 0, 0, 0, 0, 320, 240));
    ISonoveilAudio* pAudio = pMedia->GetAudioEngine();
    EXPECT_EQ(0, pAudio->StartPlayer(0));
    int32_t nValue = 5;
    EXPECT_EQ(0, pAudio->SetParam(107, &nValue));
    // A NULL key deletes the whole [Fail] section, so the same calls succeed again right away.
    WritePrivateProfileStringA("Fail", NULL, NULL, m_strIni.c_str());
    EXPECT_EQ(1, pAudio->StartPlayer(0));
    EXPECT_EQ(1, pAudio->SetParam(107, &nValue));
    pAudio->StopPlayer();
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(pMedia);
}

// The signal levels follow [Levels] of the INI as it changes, also between two quick writes; silence
// without them or without the file.
TEST_F(SonoveilTest, SignalLevelsFollowTheIniAsItChanges)
{
    ISonoveilMedia* pMedia = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    ASSERT_NE(nullptr, pMedia);
    ISonoveilAudio* pAudio = pMedia->GetAudioEngine();
    // -1 stays in n if GetParam does not write it. Every query must also return 1, even when the
    // level is silent.
    auto level = [&](int nID) {
        int32_t n = -1;
        EXPECT_EQ(1, pAudio->GetParam(nID, &n));
        return n;
    };
    // No [Levels] section exists yet, so the level is 0.
    EXPECT_EQ(0, level(SONOVEIL_AUDIO_LEVEL_MIC));
    const struct
    {
        const char* pszMicrophone;
        const char* pszSpeaker;
        int nMicrophone;
        int nSpeaker;
    } kSteps[] = {{"40", NULL, 40, 0}, {"75", "20", 75, 20}, {"75", "21", 75, 21}, {NULL, "21", 0, 21}};
    for (const auto& step : kSteps)
    {
        WritePrivateProfileStringA("Levels", "Microphone", step.pszMicrophone, m_strIni.c_str());
        WritePrivateProfileStringA("Levels", "Speaker", step.pszSpeaker, m_strIni.c_str());
        EXPECT_EQ(step.nMicrophone, level(SONOVEIL_AUDIO_LEVEL_MIC)) << step.pszMicrophone;
        EXPECT_EQ(step.nSpeaker, level(SONOVEIL_AUDIO_LEVEL_SPEAKER)) << step.pszSpeaker;
        // A repeated query gives the same value, so reading does not consume or reset it.
        EXPECT_EQ(step.nMicrophone, level(SONOVEIL_AUDIO_LEVEL_MIC)) << "asked again";
    }
    // Without the file at all, the levels read as silence.
    DeleteFileA(m_strIni.c_str());
    EXPECT_EQ(0, level(SONOVEIL_AUDIO_LEVEL_SPEAKER));
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(pMedia);
}

// With SONOVEIL_LOG set, each audio parameter taken is logged with its value; a refused one is not.
TEST_F(SonoveilTest, TakenAudioParametersAreLoggedWhereSonoveilLogSays)
{
    const std::string strLog = m_dir.File("Sonoveil.log");
    SetEnvironmentVariableA("SONOVEIL_LOG", strLog.c_str());
    ISonoveilMedia* pMedia = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    ASSERT_NE(nullptr, pMedia);
    ISonoveilAudio* pAudio = pMedia->GetAudioEngine();
    int32_t nVolume = 57, nLevel = 90, nMute = 1;
    // Parameter 6 with 57 is taken, so it becomes the first log line.
    EXPECT_EQ(1, pAudio->SetParam(6, &nVolume));
    EXPECT_EQ(0, pAudio->SetParam(SONOVEIL_AUDIO_LEVEL_MIC, &nLevel)) << "a signal level is not settable";
    WritePrivateProfileStringA("Fail", "AudioSetParam", "1", m_strIni.c_str());
    // An injected failure refuses parameter 8, so it is not logged.
    EXPECT_EQ(0, pAudio->SetParam(8, &nMute));
    WritePrivateProfileStringA("Fail", NULL, NULL, m_strIni.c_str());
    EXPECT_EQ(1, pAudio->SetParam(7, &nMute));
    SetEnvironmentVariableA("SONOVEIL_LOG", NULL);
    // The variable is read per call: once it is cleared, a taken parameter writes nothing.
    EXPECT_EQ(1, pAudio->SetParam(5, &nVolume)) << "not logged: no log named";
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(pMedia);
    // The log is read after the media object is destroyed. It must hold exactly the two taken
    // parameters in order, one "AudioSetParam id value" line each.
    EXPECT_EQ("AudioSetParam 6 57\nAudioSetParam 7 1\n", ReadWholeFile(strLog));
}

namespace
{
// Keeps the size and length of each picture a renderer hands over (the renderer's thread).
class CFrameSizes : public ISonoveilFrameSink
{
public:
    // The lock is needed because OnVideoFrame runs on the renderer's thread while Take runs on the
    // test thread.
    CFrameSizes() { InitializeCriticalSection(&m_cs); }
    ~CFrameSizes() { DeleteCriticalSection(&m_cs); }
    void OnVideoFrame(void*, int nWidth, int nHeight, const void*, int nLength) override
    {
        EnterCriticalSection(&m_cs);
        m_frames.push_back({nWidth, nHeight, nLength});
        LeaveCriticalSection(&m_cs);
    }
    struct Frame
    {
        int nWidth, nHeight, nLength;
    };
    // Swapping with an empty vector empties the list, so each call returns only the frames handed
    // over since the previous call.
    std::vector<Frame> Take()
    {
        EnterCriticalSection(&m_cs);
        std::vector<Frame> v;
        v.swap(m_frames);
        LeaveCriticalSection(&m_cs);
        return v;
    }

private:
    CRITICAL_SECTION m_cs;
    std::vector<Frame> m_frames;
};
} // namespace

// A recorder's pictures take the INI's picture size, read again at every picture; a value that is missing,
// malformed or out of range gives 320 x 240; rows are padded to four bytes.
TEST_F(SonoveilTest, PicturesForARecorderTakeTheIniPictureSizeAsItChanges)
{
    HWND hVideo = CreateWindowA("STATIC", "video", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 160, NULL, NULL,
                                GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, hVideo);
    ISonoveilMedia* p = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    ASSERT_NE(0, p->StartRender(31, 888888, hVideo, hVideo, 0x9D00));
    ISonoveilRenderer* r = p->QueryVideo(31);
    ASSERT_NE(nullptr, r);
    CFrameSizes sink;
    // The context pointer is passed back as the first argument of OnVideoFrame, which ignores it.
    r->SetFrameSink(&sink, &sink);
    const struct
    {
        const char* pszValue; // NULL: the key removed
        int nWidth, nHeight;
    } kCases[] = {
        {NULL, 320, 240},       {"352x288", 352, 288}, {"704x576", 704, 576}, {"175x144", 175, 144},
        {"0x0", 320, 240},      {"4000x3000", 320, 240}, {"352", 320, 240},   {"352x288x2", 320, 240},
        {"1920x1088", 1920, 1088},
    };
    // Each case rewrites PictureSize. "0x0" and "4000x3000" are out of range, "352" lacks a
    // height, and "352x288x2" has a third part, so all four fall back to 320x240. The odd width
    // 175 is accepted as it is.
    for (const auto& c : kCases)
    {
        WritePrivateProfileStringA("Video", "PictureSize", c.pszValue, m_strIni.c_str());
        BITMAPINFOHEADER fmt = {};
        ASSERT_NE(0, r->GetVideoFormat(&fmt));
        EXPECT_EQ(c.nWidth, fmt.biWidth) << (c.pszValue ? c.pszValue : "missing");
        EXPECT_EQ(c.nHeight, fmt.biHeight) << (c.pszValue ? c.pszValue : "missing");
        // Each row is rounded up to four bytes. For 175x144, 175*3 = 525 becomes 528, and 528*144
        // = 76032. For 320x240, 960*240 = 230400.
        const int nBytes = ((c.nWidth * 3 + 3) & ~3) * c.nHeight;
        EXPECT_EQ(nBytes, (int)fmt.biSizeImage);
        // The pictures handed over from now on carry the new size (one may still be under way).
        sink.Take();
        std::vector<CFrameSizes::Frame> frames;
        PumpUntil([&] {
            for (const CFrameSizes::Frame& f : sink.Take())
                frames.push_back(f);
            return frames.size() >= 3;
        }, 5000);
        ASSERT_GE(frames.size(), 3u) << "pictures keep coming";
        // Only the last frame is checked, since an early one in the batch may still carry the
        // previous size.
        const CFrameSizes::Frame& last = frames.back();
        EXPECT_EQ(c.nWidth, last.nWidth) << (c.pszValue ? c.pszValue : "missing");
        EXPECT_EQ(c.nHeight, last.nHeight);
        EXPECT_EQ(nBytes, last.nLength);
    }
    // The sink is detached before StopRender, so the renderer stops handing pictures to this local
    // object.
    r->SetFrameSink(NULL, NULL);
    p->StopRender(31);
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(p);
    DestroyWindow(hVideo);
}

namespace
{
// Keeps what a media object writes into a conference recording (the engine's thread).
class CCollectingRecorder : public IMediaRecordSink
{
public:
    CCollectingRecorder() { InitializeCriticalSection(&m_cs); }
    ~CCollectingRecorder() { DeleteCriticalSection(&m_cs); }
    void WriteAudio(uint32_t dwFlags, const void*, uint16_t wLength) override
    {
        // Audio payloads are not kept; the call string records only the flags and the length.
        Add("audio " + std::to_string(dwFlags) + " " + std::to_string(wLength), std::string());
    }
    void WriteVideo(uint32_t dwFlags, const void* pData, uint16_t wLength) override
    {
        // The video payload is copied out at once, since the pointer is only read during the call.
        Add("video " + std::to_string(dwFlags) + " " + std::to_string(wLength), std::string((const char*)pData, wLength));
    }
    size_t Count()
    {
        EnterCriticalSection(&m_cs);
        size_t n = m_calls.size();
        LeaveCriticalSection(&m_cs);
        return n;
    }
    std::vector<std::string> Videos()
    {
        EnterCriticalSection(&m_cs);
        std::vector<std::string> v = m_videos;
        LeaveCriticalSection(&m_cs);
        return v;
    }
    std::vector<std::string> Calls()
    {
        EnterCriticalSection(&m_cs);
        std::vector<std::string> v = m_calls;
        LeaveCriticalSection(&m_cs);
        return v;
    }

private:
    void Add(const std::string& strCall, const std::string& strVideo)
    {
        EnterCriticalSection(&m_cs);
        m_calls.push_back(strCall);
        // An empty video payload is counted in m_calls but not added to m_videos.
        if (!strVideo.empty())
            m_videos.push_back(strVideo);
        LeaveCriticalSection(&m_cs);
    }
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_videos;
};
} // namespace

TEST_F(SonoveilTest, ARecorderGetsAVideoRecordOfEachShownIdBesideTheAudioUntilItIsTakenBack)
{
    HWND hVideo = CreateWindowA("STATIC", "video", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 160, NULL, NULL,
                                NULL, NULL);
    ISonoveilMedia* p = Ord<PFN_SonoveilCreate>(SONOVEIL_ORD_CREATE)(0);
    ASSERT_EQ(0, p->ConnectAVServer(16, "127.0.0.1", 5000, 1));
    // Two received ids, 24 and 33, each get a renderer in the same window.
    ASSERT_NE(0, p->RecvVideo(24, 1, hVideo, hVideo, 0x9D00));
    ASSERT_NE(0, p->RecvVideo(33, 1, hVideo, hVideo, 0x9D00));
    // Only id 24 gets an overlay text, so the two captions differ.
    p->QueryVideo(24)->SetOverlayText("bob", 8, 5, 1);
    p->SendAudio(1);
    CCollectingRecorder recorder;
    p->SetRecorder(1, &recorder);
    // Pictures are produced on this thread's messages, so the test pumps until two video records
    // are in.
    ASSERT_TRUE(PumpUntil([&] { return recorder.Videos().size() >= 2; }, 5000));
    p->SetRecorder(0, nullptr);
    const size_t nAtStop = recorder.Count();

    std::vector<std::string> captions;
    for (const std::string& s : recorder.Videos())
    {
        // Each video write is exactly one SonoveilVideoRecord. It is copied with memcpy because
        // the string's buffer need not be aligned for the struct.
        ASSERT_EQ(sizeof(SonoveilVideoRecord), s.size());
        SonoveilVideoRecord record;
        memcpy(&record, s.data(), sizeof(record));
        EXPECT_EQ((uint32_t)SONOVEIL_VIDEO_RECORD_MAGIC, record.dwMagic);
        EXPECT_NE(0u, record.dwTime);
        captions.push_back(std::to_string(record.wMediaID) + "=" + record.szCaption);
    }
    // Only the first two records are compared, and they must come in the order the renderers were
    // created, 24 then 33.
    EXPECT_EQ("24=bob", captions[0]);
    EXPECT_EQ("33=33", captions[1]) << "without an overlay text the caption is the media id";
    const std::vector<std::string> calls = recorder.Calls();
    EXPECT_EQ("audio 1 1600", calls[0]) << "silent audio, each record standing alone";
    // Only the presence of this call is checked, not its position among the audio writes.
    EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "video 1 76"));

    // The test waits 700 ms with messages running; no write may come in that time.
    PumpFor(700);
    EXPECT_EQ(nAtStop, recorder.Count()) << "nothing once the recorder was taken back";
    Ord<PFN_SonoveilDestroy>(SONOVEIL_ORD_DESTROY)(p);
    DestroyWindow(hVideo);
}

TEST_F(SonoveilTest, ThePlayerShowsRecordedVideoRecordsOnlyWhenWhole)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = VideoWndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "SonoveilTestVideo";
    RegisterClassA(&wc);
    HWND hVideo = CreateWindowA("SonoveilTestVideo", "video", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                160, NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(nullptr, hVideo);
    ISonoveilPlayer* p = Ord<PFN_SonoveilCreatePlayer>(SONOVEIL_ORD_CREATE_PLAYER)();
    ASSERT_NE(nullptr, p);
    ASSERT_NE(0, p->StartVideo(31, hVideo, hVideo, 0x9D00));
    // Short, garbled and other ids' records show nothing: the window hears of no picture.
    SonoveilVideoRecord rec = {};
    rec.dwMagic = SONOVEIL_VIDEO_RECORD_MAGIC;
    rec.wMediaID = 31;
    rec.dwTime = 65000;
    memset(rec.szCaption, 'n', sizeof(rec.szCaption)); // unterminated
    SonoveilVideoRecord bad = rec;
    bad.dwMagic = 1;
    SonoveilVideoRecord other = rec;
    other.wMediaID = 32;
    // These four are refused in turn: one byte short, the wrong magic, id 32 instead of 31, and
    // null data.
    p->PlayVideo(SONOVEIL_RECORD_KEY, &rec, (int)sizeof(rec) - 1);
    p->PlayVideo(SONOVEIL_RECORD_KEY, &bad, (int)sizeof(bad));
    p->PlayVideo(SONOVEIL_RECORD_KEY, &other, (int)sizeof(other));
    p->PlayVideo(SONOVEIL_RECORD_KEY, NULL, 100);
    g_uLastMessage = 0;
    // The test pumps long enough for any wrongly accepted record to be drawn and posted.
    PumpFor(600);
    EXPECT_EQ(0u, g_uLastMessage);
    // A whole record of its id: the window is told of the picture.
    p->PlayVideo(SONOVEIL_RECORD_KEY, &rec, (int)sizeof(rec));
    EXPECT_TRUE(PumpUntil([] { return g_uLastMessage == 0x9D00u; }, 5000));
    p->StopVideo(31);
    // StopVideo also removes the renderer for id 31.
    EXPECT_EQ(nullptr, p->GetRenderer(31));
    // Uninit is called before the player is destroyed through its ordinal.
    p->Uninit();
    Ord<PFN_SonoveilDestroyPlayer>(SONOVEIL_ORD_DESTROY_PLAYER)(p);
    DestroyWindow(hVideo);
}
