// The capture library's one tick source (milliseconds), replaceable by tests.
#pragma once

#include <windows.h>

namespace lensgrab
{

typedef DWORD (*CaptureTickFn)();
DWORD CaptureGetTickCount();
// NULL restores the system's tick count; returns the previous function.
CaptureTickFn CaptureSetTickSource(CaptureTickFn pfn);

} // namespace lensgrab
