// Small helpers shared by the recording tests: guarded calls and waiting for the writer thread.
#pragma once

#include <windows.h>

#include <functional>

// Runs fn on its own thread; false when it has not returned within the guard time (a hang).
bool FinishesWithin(DWORD dwGuardMs, std::function<void()> fn);

// Waits until threads other than the test's have read the clock n more times; false on the guard.
bool WaitForForeignReads(LONG n, DWORD dwGuardMs = 20000);
