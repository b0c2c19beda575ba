// A test program's tick source, exported so that the DLLs' copies of the base library read it.
#pragma once

#include <windows.h>

namespace TestClock
{
// The system's tick count (the default).
void UseReal();
// A clock that stands at dwNow until the test moves it.
void SetManual(DWORD dwNow);
void Set(DWORD dwNow);
void Advance(DWORD dwDelta);
// A clock that moves dwStep forward at every reading, until it reaches dwLimit.
void SetStepping(DWORD dwStart, DWORD dwStep, DWORD dwLimit);
// The current value, without moving a stepping clock.
DWORD Peek();
// While closed, every thread but the one that closed the gate blocks on reading the clock.
void CloseGate();
void OpenGate();
// How many times a thread other than the test's own has read the clock.
LONG ForeignReads();
} // namespace TestClock

// Waits until threads other than the test's have read the clock n more times; false on the guard.
bool WaitForForeignReads(LONG n, DWORD dwGuardMs = 20000);
