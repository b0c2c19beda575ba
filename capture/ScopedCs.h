// ScopedCs: holds a critical section for the lifetime of the guard (the capture library's own, so that it
// links nothing but the platform).
#pragma once

#include <windows.h>

namespace lensgrab
{

class ScopedCs
{
public:
    explicit ScopedCs(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~ScopedCs() { LeaveCriticalSection(&m_cs); }
    ScopedCs(const ScopedCs&) = delete;
    ScopedCs& operator=(const ScopedCs&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};

} // namespace lensgrab
