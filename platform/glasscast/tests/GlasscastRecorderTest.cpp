// Glasscast.dll's screen recorder by its ordinals: pictures of its rectangle into the sink from its thread, a
// repeated start moving the rectangle, nothing after the stop.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>
#include <string>
#include <vector>
#include "Glasscast.h"
#include "MessagePump.h"
#include "SharedTopWindow.h"

namespace
{
// Keeps every record the recorder writes (its thread).
class CollectingSink : public IScreenRecordSink
{
public:
    // A critical section guards both vectors, because WriteData runs on the recorder's thread
    // while Count and Last run on the test thread.
    CollectingSink() { InitializeCriticalSection(&m_cs); }
    ~CollectingSink() { DeleteCriticalSection(&m_cs); }
    // Flags and record are pushed under one lock so their last entries belong together. The
    // wLength bytes are copied into a std::string, so the record outlives the call.
    void WriteData(uint32_t dwFlags, const void* pData, uint16_t wLength) override
    {
        EnterCriticalSection(&m_cs);
        m_flags.push_back(dwFlags);
        m_records.emplace_back((const char*)pData, wLength);
        LeaveCriticalSection(&m_cs);
    }
    // Notifications play no part in these checks and are ignored.
    void Notify(uint32_t, uint32_t, uint32_t, uint32_t) override {}
    size_t Count()
    {
        EnterCriticalSection(&m_cs);
        size_t n = m_records.size();
        LeaveCriticalSection(&m_cs);
        return n;
    }
    std::string Last(uint32_t* pdwFlags = NULL)
    {
        EnterCriticalSection(&m_cs);
        // Last returns an empty string when nothing has been written, and leaves *pdwFlags
        // untouched in that case.
        std::string s = m_records.empty() ? std::string() : m_records.back();
        if (pdwFlags != NULL && !m_flags.empty())
            *pdwFlags = m_flags.back();
        LeaveCriticalSection(&m_cs);
        return s;
    }

private:
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_records;
    std::vector<uint32_t> m_flags;
};

// The class brush paints the whole window in cr through DefWindowProcA's erase. UpdateWindow
// paints it at once, so the screen shows the colour before anything is grabbed. A repeated
// RegisterClassA with the same name fails, and the window uses the class registered first.
HWND ColouredChild(int x, int y, COLORREF cr, const char* pszClass)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = CreateSolidBrush(cr);
    wc.lpszClassName = pszClass;
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE, x, y, 200, 150, SharedTopWindow(), NULL, NULL,
                             NULL);
    UpdateWindow(h);
    return h;
}

// Gives screen coordinates, which is what Start and the record header use.
RECT ScreenRectOf(HWND h)
{
    RECT rc;
    GetWindowRect(h, &rc);
    return rc;
}

// The record's head, after checking its size against the picture it announces.
bool ReadHead(const std::string& s, GlasscastScreenRecord& head)
{
    if (s.size() < sizeof(head))
        return false;
    memcpy(&head, s.data(), sizeof(head));
    // The record must be exactly the header plus width * height * 3 bytes. For a 50 x 38 picture
    // that is sizeof(head) + 5700.
    return s.size() == sizeof(head) + (size_t)head.wWidth * head.wHeight * 3;
}

// The picture's middle pixel as a COLORREF.
COLORREF Middle(const std::string& s, const GlasscastScreenRecord& head)
{
    // The middle pixel sits at row wHeight / 2, column wWidth / 2, at 3 bytes per pixel. For 16 x
    // 12 that is row 6, column 8, at offset sizeof(head) + (6 * 16 + 8) * 3 = sizeof(head) + 312.
    // The bytes are blue, green, red, so they are reversed into RGB.
    const size_t n = sizeof(head) + ((size_t)(head.wHeight / 2) * head.wWidth + head.wWidth / 2) * 3;
    return RGB((uint8_t)s[n + 2], (uint8_t)s[n + 1], (uint8_t)s[n]);
}
} // namespace

TEST(GlasscastRecorder, RecordsItsRectangleMovesItOnARepeatedStartAndStopsWriting)
{
    HMODULE h = LoadLibraryA("Glasscast.dll");
    ASSERT_NE(nullptr, h);
    auto pfnCreate = reinterpret_cast<PFN_GlasscastCreateRecorder>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(GLASSCAST_ORD_CREATE_RECORDER))));
    auto pfnRelease = reinterpret_cast<PFN_GlasscastReleaseRecorder>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(GLASSCAST_ORD_RELEASE_RECORDER))));
    ASSERT_TRUE(pfnCreate != nullptr && pfnRelease != nullptr);

    const COLORREF crRed = RGB(220, 30, 30), crBlue = RGB(30, 30, 220);
    HWND hRed = ColouredChild(0, 0, crRed, "RecorderTestRed");
    HWND hBlue = ColouredChild(260, 0, crBlue, "RecorderTestBlue");
    // Pumping first lets both windows finish painting before the recorder reads the screen.
    PumpFor(100);
    IGlasscastRecorder* pRecorder = pfnCreate();
    ASSERT_NE(nullptr, pRecorder);
    CollectingSink sink, other;

    const RECT rcRed = ScreenRectOf(hRed);
    // Start takes left, top, right and bottom in screen coordinates, plus the sink that receives
    // the records.
    ASSERT_TRUE(pRecorder->Start(rcRed.left, rcRed.top, rcRed.right, rcRed.bottom, &sink));
    // Records arrive from the recorder's thread, so the test pumps for up to 10 s until the first
    // one has been written.
    ASSERT_TRUE(PumpUntil([&] { return sink.Count() > 0; }, 10000));
    uint32_t dwFlags = 0;
    std::string s = sink.Last(&dwFlags);
    GlasscastScreenRecord head;
    ASSERT_TRUE(ReadHead(s, head)) << "record of " << s.size() << " bytes";
    EXPECT_EQ((uint32_t)GLASSCAST_SCREEN_RECORD_MAGIC, head.dwMagic);
    // Each record's flags are expected to equal GLASSCAST_RECORD_KEY.
    EXPECT_EQ((uint32_t)GLASSCAST_RECORD_KEY, dwFlags);
    // The header carries the grabbed rectangle itself, not the scaled picture's size.
    EXPECT_EQ(rcRed.left, head.nLeft);
    EXPECT_EQ(rcRed.bottom, head.nBottom);
    EXPECT_LE(head.wWidth, GLASSCAST_RECORD_MAX_WIDTH);
    EXPECT_LE(head.wHeight, GLASSCAST_RECORD_MAX_HEIGHT);
    EXPECT_GT(head.wWidth, 0);
    // The picture is scaled to fit within the maximum size, yet its middle still falls inside the
    // red window.
    EXPECT_EQ(crRed, Middle(s, head));

    // A second start moves the rectangle and keeps the first sink.
    const RECT rcBlue = ScreenRectOf(hBlue);
    // The repeated Start names other as its sink. The test expects the records to keep going to
    // sink, with only the rectangle changing.
    ASSERT_TRUE(pRecorder->Start(rcBlue.left, rcBlue.top, rcBlue.right, rcBlue.bottom, &other));
    ASSERT_TRUE(PumpUntil(
        [&] {
            GlasscastScreenRecord last;
            // The test waits until a record carries the blue window's left edge, which shows the
            // move has taken effect.
            return ReadHead(sink.Last(), last) && last.nLeft == rcBlue.left;
        },
        10000));
    s = sink.Last();
    ASSERT_TRUE(ReadHead(s, head));
    EXPECT_EQ(crBlue, Middle(s, head));
    // The sink passed to the second Start never receives anything.
    EXPECT_EQ(0u, other.Count());

    pRecorder->Stop();
    // Nothing written after Stop returns may raise the count, even after 1200 ms of pumping.
    const size_t nAtStop = sink.Count();
    PumpFor(1200);
    EXPECT_EQ(nAtStop, sink.Count()) << "nothing after the stop";
    // The recorder is released only after Stop, and before the windows it recorded are destroyed.
    pfnRelease(pRecorder);
    DestroyWindow(hRed);
    DestroyWindow(hBlue);
}
