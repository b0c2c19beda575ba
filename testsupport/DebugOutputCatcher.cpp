// Collects what the process passes to OutputDebugString while the catcher exists.
#include "DebugOutputCatcher.h"

#include <mutex>

namespace
{
std::mutex g_lock;
std::vector<std::string> g_caught;
// The exception code OutputDebugStringA raises; its second parameter holds the address of the
// text.
const DWORD DBG_PRINT_EXCEPTION = 0x40010006;
} // namespace

// The caught lines are shared by every catcher, and creating one empties them first.
CDebugOutputCatcher::CDebugOutputCatcher()
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_caught.clear();
    }
    // Passing 1 puts this handler ahead of the other vectored handlers.
    m_hHandler = AddVectoredExceptionHandler(1, Handler);
}

CDebugOutputCatcher::~CDebugOutputCatcher()
{
    RemoveVectoredExceptionHandler(m_hHandler);
}

LONG CALLBACK CDebugOutputCatcher::Handler(EXCEPTION_POINTERS* pInfo)
{
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    if (pRecord->ExceptionCode != DBG_PRINT_EXCEPTION || pRecord->NumberParameters < 2)
        return EXCEPTION_CONTINUE_SEARCH;
    const char* pszText = reinterpret_cast<const char*>(pRecord->ExceptionInformation[1]);
    std::lock_guard<std::mutex> guard(g_lock);
    g_caught.push_back(pszText != NULL ? pszText : "");
    // Resuming at once marks the raise as handled, so no later handler sees the text.
    return EXCEPTION_CONTINUE_EXECUTION;
}

std::vector<std::string> CDebugOutputCatcher::Lines() const
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_caught;
}

std::string CDebugOutputCatcher::Joined() const
{
    // Lines are joined without a separator: "a" and "b" give "ab".
    std::string strAll;
    for (const std::string& str : Lines())
        strAll += str;
    return strAll;
}
