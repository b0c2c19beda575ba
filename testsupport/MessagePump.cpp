// A bounded message pump for tests.
#include "MessagePump.h"

bool PumpUntil(const std::function<bool()>& done, DWORD dwTimeoutMs)
{
    DWORD dwStart = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - dwStart > dwTimeoutMs)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

void PumpFor(DWORD dwMs)
{
    DWORD dwStart = GetTickCount();
    PumpUntil([&] { return GetTickCount() - dwStart >= dwMs; }, dwMs + 1000);
}
