// Collects what the process passes to OutputDebugString while the catcher exists.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// OutputDebugString raises DBG_PRINTEXCEPTION_C, which a vectored handler sees first. One catcher at a
// time: a new one forgets what an earlier one caught.
class CDebugOutputCatcher
{
public:
    CDebugOutputCatcher();
    ~CDebugOutputCatcher();
    CDebugOutputCatcher(const CDebugOutputCatcher&) = delete;
    CDebugOutputCatcher& operator=(const CDebugOutputCatcher&) = delete;
    std::vector<std::string> Lines() const;
    std::string Joined() const;

private:
    static LONG CALLBACK Handler(EXCEPTION_POINTERS* pInfo);
    void* m_hHandler;
};
