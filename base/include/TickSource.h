// The one tick count the base library and the libraries built on it read; tests can replace it.
#pragma once

#include <windows.h>

typedef DWORD (*BaseTickFn)();

// Milliseconds since system start, as GetTickCount, unless a test replaced the source.
// Order: the source set with BaseSetTickSource in this module; else a function that the host
// program exports under the name BASE_HOST_TICK_EXPORT (a test program that drives a DLL linking
// this library exports one, so the DLL's copy of the library follows the test's clock); else
// GetTickCount. Production programs export no such function.
DWORD BaseGetTickCount();

// TRUE while the tick count is the system's (no source set, no host export). A wait for a tick count to be
// reached can then sleep until it; under a test's clock it polls, since that clock need not follow time.
BOOL BaseTickIsSystem();

// Replaces the tick source of this module (NULL restores the default); returns the previous one.
BaseTickFn BaseSetTickSource(BaseTickFn pfnTick);

#define BASE_HOST_TICK_EXPORT "BaseHostTickCount"
