// The test program's tick source, exported under the base library's host name so that the DLLs' copies of
// base (the recording libraries', for one) read it too.
#include "TestClock.h"

#include <atomic>

namespace
{
// Real reads GetTickCount. Manual returns the value a test set. Stepping returns the value and
// moves it one step towards the limit on each read.
enum Mode
{
    MODE_REAL,
    MODE_MANUAL,
    MODE_STEPPING,
};
std::atomic<int> s_nMode{MODE_REAL};
std::atomic<DWORD> s_dwValue{0};
std::atomic<DWORD> s_dwStep{0};
std::atomic<DWORD> s_dwLimit{0};
std::atomic<DWORD> s_dwGateOwner{0};
std::atomic<LONG> s_nForeignReads{0};
// A manual-reset event that starts signalled, so the gate is open until CloseGate.
HANDLE s_hGateOpen = CreateEventA(NULL, TRUE, TRUE, NULL);
} // namespace

// Exported with a C name so that other modules can look it up. While a thread owns the gate, every
// other thread's read waits for it to open. Reads from threads other than the owner are counted;
// with no owner (0), every read counts.
extern "C" __declspec(dllexport) DWORD BaseHostTickCount()
{
    DWORD dwOwner = s_dwGateOwner.load();
    if (dwOwner && GetCurrentThreadId() != dwOwner)
        WaitForSingleObject(s_hGateOpen, 60000); // a guard: a failing test does not hang for ever
    if (GetCurrentThreadId() != dwOwner)
        s_nForeignReads++;
    switch (s_nMode.load())
    {
    case MODE_MANUAL:
        return s_dwValue.load();
    // The compare-and-swap loop gives each concurrent reader its own value. With value 100, step
    // 10 and limit 125, reads return 100, 110, 120, 125, 125; a wrap past the top of DWORD also
    // clamps to the limit.
    case MODE_STEPPING: {
        DWORD dwNow = s_dwValue.load();
        for (;;)
        {
            DWORD dwNext = dwNow + s_dwStep.load();
            if (dwNext > s_dwLimit.load() || dwNext < dwNow)
                dwNext = s_dwLimit.load();
            if (s_dwValue.compare_exchange_weak(dwNow, dwNext))
                return dwNow;
        }
    }
    default:
        return GetTickCount();
    }
}

namespace TestClock
{
void UseReal()
{
    s_nMode = MODE_REAL;
}

// The value is stored before the mode, so a reader that sees manual mode also sees the new value.
void SetManual(DWORD dwNow)
{
    s_dwValue = dwNow;
    s_nMode = MODE_MANUAL;
}

void Set(DWORD dwNow)
{
    s_dwValue = dwNow;
}

void Advance(DWORD dwDelta)
{
    // The addition is atomic, and in stepping mode it moves the next value a reader gets.
    s_dwValue += dwDelta;
}

void SetStepping(DWORD dwStart, DWORD dwStep, DWORD dwLimit)
{
    s_dwValue = dwStart;
    s_dwStep = dwStep;
    s_dwLimit = dwLimit;
    s_nMode = MODE_STEPPING;
}

DWORD Peek()
{
    // Neither steps, waits at the gate, nor counts as a read.
    return s_nMode.load() == MODE_REAL ? GetTickCount() : s_dwValue.load();
}

void CloseGate()
{
    // The event is reset before the owner is stored, so a reader that sees the owner finds the
    // gate already closed; OpenGate clears the owner before signalling.
    ResetEvent(s_hGateOpen);
    s_dwGateOwner = GetCurrentThreadId();
}

void OpenGate()
{
    s_dwGateOwner = 0;
    SetEvent(s_hGateOpen);
}

LONG ForeignReads()
{
    return s_nForeignReads.load();
}
} // namespace TestClock

bool WaitForForeignReads(LONG n, DWORD dwGuardMs)
{
    // The target counts from the current number of reads; polling uses the real tick count, so the
    // guard holds whatever the test clock shows.
    LONG nTarget = TestClock::ForeignReads() + n;
    DWORD dwStart = GetTickCount();
    while (TestClock::ForeignReads() < nTarget)
    {
        if (GetTickCount() - dwStart >= dwGuardMs)
            return false;
        Sleep(1);
    }
    return true;
}
