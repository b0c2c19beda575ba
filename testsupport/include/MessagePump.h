// A bounded message pump for tests: dispatches this thread's messages while a test waits for windows.
#pragma once

#include <windows.h>

#include <functional>

// The guard of a wait for work through the window system, another thread or another process: long enough
// for a loaded machine, which only a failing test waits out.
const DWORD SLOW_WORK_GUARD_MS = 60000;

// Dispatches this thread's messages until the condition holds (true) or the guard time passes (false).
bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs = 10000);

// Dispatches what is queued, then messages for about dwMs milliseconds (painting, timers, posted messages).
// Only for what is already queued or for a pause a test shows nothing happens in; a test waits for what it
// checks with PumpUntil.
void PumpFor(DWORD dwMs);
