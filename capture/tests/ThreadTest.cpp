// Tests of CThread: one thread however often Start is called, exit code, auto-delete, stop.
#include "lensgrab/Thread.h"

#include <gtest/gtest.h>

#include <string.h>

using lensgrab::CThread;

namespace
{
// Counts its runs and holds its thread until released.
class GatedThread : public CThread
{
public:
    GatedThread() : CThread("gated", 7), m_lRuns(0)
    {
        m_hStarted = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_hRelease = CreateEventA(NULL, TRUE, FALSE, NULL);
    }
    ~GatedThread() override
    {
        CloseHandle(m_hStarted);
        CloseHandle(m_hRelease);
    }
    DWORD Run() override
    {
        InterlockedIncrement(&m_lRuns);
        SetEvent(m_hStarted);
        WaitForSingleObject(m_hRelease, 10000);
        return 42;
    }
    volatile LONG m_lRuns;
    HANDLE m_hStarted;
    HANDLE m_hRelease;
};

// Signals an event from its destructor, so a test sees the auto-delete.
class SelfDeleting : public CThread
{
public:
    explicit SelfDeleting(HANDLE hDeleted) : m_hDeleted(hDeleted) {}
    ~SelfDeleting() override { SetEvent(m_hDeleted); }
    DWORD Run() override { return 0; }
    HANDLE m_hDeleted;
};
} // namespace

TEST(CaptureThread, StartTwiceStartsOneThread)
{
    GatedThread t;
    EXPECT_EQ(1, t.Start());
    HANDLE hFirst = t.GetHandle();
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(t.m_hStarted, 10000));
    EXPECT_EQ(1, t.Start());
    EXPECT_EQ(hFirst, t.GetHandle());
    SetEvent(t.m_hRelease);
    t.Stop();
    EXPECT_EQ(1, t.m_lRuns);
    EXPECT_EQ(NULL, t.GetHandle());
    EXPECT_EQ(0u, t.GetThreadId());
}

TEST(CaptureThread, ExitCodeIsTheResultOfRun)
{
    GatedThread t;
    DWORD dwCode = 0;
    EXPECT_FALSE(t.GetExitCode(&dwCode)); // no thread yet
    ASSERT_EQ(1, t.Start());
    EXPECT_TRUE(t.GetExitCode(&dwCode));
    EXPECT_EQ(STILL_ACTIVE, dwCode);
    SetEvent(t.m_hRelease);
    WaitForSingleObject(t.GetHandle(), 10000);
    EXPECT_TRUE(t.GetExitCode(&dwCode));
    EXPECT_EQ(42u, dwCode);
    t.Stop();
}

TEST(CaptureThread, StartsAgainAfterStop)
{
    GatedThread t;
    SetEvent(t.m_hRelease);
    ASSERT_EQ(1, t.Start());
    t.Stop();
    ASSERT_EQ(1, t.Start());
    t.Stop();
    EXPECT_EQ(2, t.m_lRuns);
}

TEST(CaptureThread, NameDefaultsAndIsCut)
{
    CThread unnamed;
    EXPECT_STREQ("No name", unnamed.GetName());
    std::string strLong(400, 'n');
    CThread named(strLong.c_str(), 3);
    EXPECT_EQ(259u, strlen(named.GetName()));
    EXPECT_EQ(3, named.GetValue());
}

TEST(CaptureThread, ControlsWithoutThreadFail)
{
    CThread t;
    EXPECT_EQ((DWORD)-1, t.Suspend());
    EXPECT_EQ((DWORD)-1, t.Resume());
    EXPECT_FALSE(t.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL));
    t.Stop(); // nothing to stop
}

TEST(CaptureThread, AutoDeleteDeletesTheObjectWhenRunReturns)
{
    HANDLE hDeleted = CreateEventA(NULL, TRUE, FALSE, NULL);
    SelfDeleting* p = new SelfDeleting(hDeleted);
    p->SetAutoDelete(1);
    ASSERT_EQ(1, p->Start());
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hDeleted, 10000));
    CloseHandle(hDeleted);
}

namespace
{
// An auto-deleting thread whose object, once deleted, reads as zeros: a read of the object after its
// deletion sees no thread handle.
class ScribbledOnDelete : public CThread
{
public:
    static void* operator new(size_t) { return s_storage; }
    static void operator delete(void* p)
    {
        memset(p, 0, sizeof(ScribbledOnDelete));
        SetEvent(s_hDeleted);
    }
    DWORD Run() override { return 0; }

    alignas(16) static unsigned char s_storage[512];
    static HANDLE s_hDeleted;
};
alignas(16) unsigned char ScribbledOnDelete::s_storage[512];
HANDLE ScribbledOnDelete::s_hDeleted = NULL;

// The import slot through which this program calls ResumeThread; NULL when none is found.
void** FindResumeThreadSlot()
{
    BYTE* pBase = reinterpret_cast<BYTE*>(GetModuleHandleA(NULL));
    void* pReal = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ResumeThread"));
    IMAGE_NT_HEADERS* pNt = reinterpret_cast<IMAGE_NT_HEADERS*>(pBase + reinterpret_cast<IMAGE_DOS_HEADER*>(pBase)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (IMAGE_IMPORT_DESCRIPTOR* pDesc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(pBase + dir.VirtualAddress);
         dir.VirtualAddress != 0 && pDesc->Name != 0; ++pDesc)
        for (void** pSlot = reinterpret_cast<void**>(pBase + pDesc->FirstThunk); *pSlot != NULL; ++pSlot)
            if (*pSlot == pReal)
                return pSlot;
    return NULL;
}

typedef DWORD(WINAPI* PFN_ResumeThread)(HANDLE);
PFN_ResumeThread s_pfnRealResume = NULL;

// Resumes the thread, then lets it run to its end (and its object's deletion) before the caller goes on:
// the latest a starting thread can be overtaken.
DWORD WINAPI ResumeAndLetItFinish(HANDLE hThread)
{
    DWORD dwResult = s_pfnRealResume(hThread);
    WaitForSingleObject(ScribbledOnDelete::s_hDeleted, 10000);
    return dwResult;
}

// Routes this program's calls of ResumeThread through a replacement while it lives.
class ResumeThreadHook
{
public:
    explicit ResumeThreadHook(PFN_ResumeThread pfnHook) : m_pSlot(FindResumeThreadSlot())
    {
        if (m_pSlot == NULL)
            return;
        s_pfnRealResume = reinterpret_cast<PFN_ResumeThread>(*m_pSlot);
        Write(reinterpret_cast<void*>(pfnHook));
    }
    ~ResumeThreadHook()
    {
        if (m_pSlot != NULL)
            Write(reinterpret_cast<void*>(s_pfnRealResume));
    }
    bool Installed() const { return m_pSlot != NULL; }

private:
    void Write(void* pValue)
    {
        DWORD dwOld = 0;
        VirtualProtect(m_pSlot, sizeof(void*), PAGE_READWRITE, &dwOld);
        *m_pSlot = pValue;
        VirtualProtect(m_pSlot, sizeof(void*), dwOld, &dwOld);
    }
    void** m_pSlot;
};
} // namespace

TEST(CaptureThread, StartReadsNothingOfAnObjectItsThreadMayHaveDeleted)
{
    ScribbledOnDelete::s_hDeleted = CreateEventA(NULL, TRUE, FALSE, NULL);
    ScribbledOnDelete* p = new ScribbledOnDelete;
    p->SetAutoDelete(1);
    int nResult = -1;
    {
        ResumeThreadHook hook(ResumeAndLetItFinish);
        ASSERT_TRUE(hook.Installed());
        nResult = p->Start();
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ScribbledOnDelete::s_hDeleted, 10000));
    EXPECT_EQ(1, nResult) << "the thread was started; the deleted object must not decide the result";
    CloseHandle(ScribbledOnDelete::s_hDeleted);
}
