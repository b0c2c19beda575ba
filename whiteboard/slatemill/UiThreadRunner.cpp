// Work posted from other threads, run on the thread of a message-only window.
#include "UiThreadRunner.h"

namespace
{
const UINT WM_RUN_POSTED = WM_APP + 0x2F1;
const char kClassName[] = "SlatemillUiThreadRunner";

extern "C" IMAGE_DOS_HEADER __ImageBase;

// When the class is already registered for this module, that registration is reused, so any number
// of runners can be created.
BOOL RegisterRunnerClass(WNDPROC pfn)
{
    WNDCLASSA wc = {};
    // The module's own base address, so the class and the window belong to this library and not to
    // the host program.
    HINSTANCE hInst = (HINSTANCE)&__ImageBase;
    if (::GetClassInfoA(hInst, kClassName, &wc))
        return TRUE;
    wc.lpfnWndProc = pfn;
    wc.hInstance = hInst;
    wc.lpszClassName = kClassName;
    return ::RegisterClassA(&wc) != 0;
}
} // namespace

CUiThreadRunner::CUiThreadRunner() : m_hWnd(NULL)
{
    ::InitializeCriticalSection(&m_cs);
}

CUiThreadRunner::~CUiThreadRunner()
{
    Destroy();
    ::DeleteCriticalSection(&m_cs);
}

BOOL CUiThreadRunner::Create()
{
    if (m_hWnd != NULL)
        return TRUE;
    if (!RegisterRunnerClass(WndProc))
        return FALSE;
    // HWND_MESSAGE makes a message-only window, never shown; its messages are handled by the
    // thread that calls Create, which must pump messages.
    HWND hWnd = ::CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL,
                                  (HINSTANCE)&__ImageBase, NULL);
    ::EnterCriticalSection(&m_cs);
    // Published under the lock so Post on another thread sees either NULL or the finished handle.
    m_hWnd = hWnd;
    ::LeaveCriticalSection(&m_cs);
    return hWnd != NULL;
}

void CUiThreadRunner::Destroy()
{
    ::EnterCriticalSection(&m_cs);
    // Cleared before draining: a Post that takes the lock after this fails and deletes its own
    // function, so nothing is queued behind the drain.
    HWND hWnd = m_hWnd;
    m_hWnd = NULL;
    ::LeaveCriticalSection(&m_cs);
    if (hWnd == NULL)
        return;
    MSG msg;
    // Each pending message owns a heap function; it is deleted unrun here.
    while (::PeekMessageA(&msg, hWnd, WM_RUN_POSTED, WM_RUN_POSTED, PM_REMOVE))
        delete reinterpret_cast<std::function<void()>*>(msg.lParam);
    ::DestroyWindow(hWnd);
}

BOOL CUiThreadRunner::Post(std::function<void()> fn)
{
    // The heap copy travels as lParam: WndProc owns it once posted, otherwise it is deleted below.
    std::function<void()>* p = new std::function<void()>(std::move(fn));
    ::EnterCriticalSection(&m_cs);
    // The post happens under the lock so Destroy cannot clear the handle between the check and the
    // post.
    BOOL bPosted = m_hWnd != NULL && ::PostMessageA(m_hWnd, WM_RUN_POSTED, 0, reinterpret_cast<LPARAM>(p));
    ::LeaveCriticalSection(&m_cs);
    if (!bPosted)
        delete p;
    return bPosted;
}

LRESULT CALLBACK CUiThreadRunner::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_RUN_POSTED)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    std::function<void()>* p = reinterpret_cast<std::function<void()>*>(lParam);
    (*p)();
    // The message owned the function; it is freed right after running.
    delete p;
    return 0;
}
