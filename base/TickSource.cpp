// The replaceable tick source of the base library.
#include "TickSource.h"

#include <atomic>

namespace
{
// An override installed by BaseSetTickSource; nullptr means no override is set.
std::atomic<BaseTickFn> s_pfnTick{nullptr};

BaseTickFn FindHostTickSource()
{
    return reinterpret_cast<BaseTickFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(NULL), BASE_HOST_TICK_EXPORT)));
}

BaseTickFn HostTickSource()
{
    // The lookup runs once, on first use, as a function-local static.
    static const BaseTickFn s_pfnHost = FindHostTickSource();
    return s_pfnHost;
}
} // namespace

DWORD BaseGetTickCount()
{
    // Order of sources: the override, then the host module's export, then GetTickCount.
    BaseTickFn pfn = s_pfnTick.load(std::memory_order_acquire);
    if (pfn)
        return pfn();
    if (BaseTickFn pfnHost = HostTickSource())
        return pfnHost();
    return GetTickCount();
}

BOOL BaseTickIsSystem()
{
    return s_pfnTick.load(std::memory_order_acquire) == nullptr && HostTickSource() == nullptr;
}

BaseTickFn BaseSetTickSource(BaseTickFn pfnTick)
{
    // The previous source is returned so the caller can restore it.
    return s_pfnTick.exchange(pfnTick, std::memory_order_acq_rel);
}
