// The screen recorder: a picture of its rectangle every half second into the conference recording's sink.
#include "GlasscastRecorder.h"

#include <string.h>
#include <vector>

#include "ScreenGrab.h"

// The stop event is manual-reset, so once it is set every later wait in Run returns at once until
// Start resets it.
CGlasscastRecorder::CGlasscastRecorder() : m_pSink(NULL), m_hThread(NULL)
{
    InitializeCriticalSection(&m_lock);
    SetRectEmpty(&m_rc);
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
}

CGlasscastRecorder::~CGlasscastRecorder()
{
    Stop();
    CloseHandle(m_hStop);
    DeleteCriticalSection(&m_lock);
}

// The rectangle is always replaced, but the sink is taken only when no thread runs. Returns 1 when
// recording is already running or a thread was started. Returns 0 for a null sink or a failed
// CreateThread.
int CGlasscastRecorder::Start(int nLeft, int nTop, int nRight, int nBottom, IScreenRecordSink* pSink)
{
    EnterCriticalSection(&m_lock);
    SetRect(&m_rc, nLeft, nTop, nRight, nBottom);
    const bool bRunning = m_hThread != NULL;
    if (!bRunning)
        m_pSink = pSink;
    LeaveCriticalSection(&m_lock);
    // A start while recording only moves the rectangle.
    if (bRunning)
        return 1;
    if (pSink == NULL)
        return 0;
    // Resetting the event before the thread starts keeps an earlier Stop's set event from ending
    // the new thread after its first picture.
    ResetEvent(m_hStop);
    m_hThread = CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
    return m_hThread != NULL ? 1 : 0;
}

void CGlasscastRecorder::Stop()
{
    if (m_hThread == NULL)
        return;
    // The thread has ended before the sink is cleared, so no WriteData is in progress once Stop
    // returns.
    SetEvent(m_hStop);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = NULL;
    EnterCriticalSection(&m_lock);
    m_pSink = NULL;
    LeaveCriticalSection(&m_lock);
}

DWORD WINAPI CGlasscastRecorder::ThreadProc(LPVOID pParam)
{
    static_cast<CGlasscastRecorder*>(pParam)->Run();
    return 0;
}

void CGlasscastRecorder::Run()
{
    // One picture is taken at once, then one more each time the wait times out after kIntervalMs.
    // A set stop event ends the loop without taking another picture.
    do
        RecordOne();
    while (WaitForSingleObject(m_hStop, kIntervalMs) == WAIT_TIMEOUT);
}

void CGlasscastRecorder::RecordOne()
{
    // The rectangle and sink are copied under the lock, and the grab runs outside it, so Start
    // never waits for a screen grab.
    EnterCriticalSection(&m_lock);
    RECT rc = m_rc;
    IScreenRecordSink* pSink = m_pSink;
    LeaveCriticalSection(&m_lock);
    std::vector<uint8_t> pixels;
    int cx = 0, cy = 0;
    RECT rcGrabbed;
    if (pSink == NULL ||
        !GrabScreen(rc, GLASSCAST_RECORD_MAX_WIDTH, GLASSCAST_RECORD_MAX_HEIGHT, pixels, cx, cy, &rcGrabbed))
        return;
    // The header carries the rectangle actually grabbed (the whole screen when m_rc is empty) and
    // the scaled size. The pixels follow it, which is the layout PlayData checks.
    GlasscastScreenRecord head = {};
    head.dwMagic = GLASSCAST_SCREEN_RECORD_MAGIC;
    head.dwTime = GetTickCount();
    head.nLeft = rcGrabbed.left;
    head.nTop = rcGrabbed.top;
    head.nRight = rcGrabbed.right;
    head.nBottom = rcGrabbed.bottom;
    head.wWidth = (uint16_t)cx;
    head.wHeight = (uint16_t)cy;
    std::vector<uint8_t> record(sizeof(head));
    memcpy(record.data(), &head, sizeof(head));
    record.insert(record.end(), pixels.begin(), pixels.end());
    pSink->WriteData(GLASSCAST_RECORD_KEY, record.data(), (uint16_t)record.size());
}
