// Small helpers shared by the recording tests.
#include "TestSupport.h"

#include "TestClock.h"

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

bool WaitForForeignReads(LONG n, DWORD dwGuardMs)
{
    LONG nTarget = TestClock::ForeignReads() + n;
    DWORD dwStart = GetTickCount();
    while (TestClock::ForeignReads() < nTarget)
    {
        if (GetTickCount() - dwStart >= dwGuardMs)
            return false;
        Sleep(1);
    }
    return true;
}
