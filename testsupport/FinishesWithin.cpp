// Runs a call on its own thread with a guard time.
#include "FinishesWithin.h"

#include <thread>

bool FinishesWithin(DWORD dwGuardMs, std::function<void()> fn)
{
    HANDLE hDone = CreateEventA(NULL, TRUE, FALSE, NULL);
    std::thread t([fn, hDone] {
        fn();
        SetEvent(hDone);
    });
    if (WaitForSingleObject(hDone, dwGuardMs) != WAIT_OBJECT_0)
    {
        t.detach(); // the test fails; the stuck thread and its event are left behind
        return false;
    }
    t.join();
    CloseHandle(hDone);
    return true;
}
