// Runs a call on its own thread with a guard time, so that a hang fails a test instead of stopping it.
#pragma once

#include <windows.h>

#include <functional>

// False when fn has not returned within the guard time (the stuck thread is left behind).
bool FinishesWithin(DWORD dwGuardMs, std::function<void()> fn);
