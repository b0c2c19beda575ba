// Milliseconds since a start, read from the performance counter.
//
// The tick count is refreshed in steps and can lag behind the real time on a loaded machine, so a check
// that a wait lasted at least its time-out can fail against it on a wait that did last its whole time.
#pragma once

#include <windows.h>

#include <chrono>

class CStopwatch
{
public:
    CStopwatch() : m_start(std::chrono::steady_clock::now()) {}

    DWORD ElapsedMs() const
    {
        return (DWORD)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};
