// WhiteboardSide: the test's end of the converter task channel.
#include "WhiteboardSide.h"

#include <string.h>

#include "ConvertChannel.h"
#include "TempDir.h"
#include "TestFiles.h"

std::string ConverterDir()
{
    // Other entries running at once open boards from the build's program directory, and each board
    // empties that directory's Temp\WBTemp; the converter runs from a copy of its own so its pages stay.
    static TempDir s_dir("pagesmith program");
    // The copy is made only on the first call in the process; every WhiteboardSide in it then
    // starts the same copy.
    static bool s_bCopied = false;
    if (!s_bCopied)
    {
        // FALSE lets an existing file be overwritten. Copy failures are not checked, so a missing
        // program shows up when CreateProcessA fails.
        for (const char* pszName : {CONVERTER_PROGRAM_NAME, "Docferry.dll"})
            CopyFileA((ProgramDir() + pszName).c_str(), s_dir.File(pszName).c_str(), FALSE);
        s_bCopied = true;
    }
    return s_dir.Dir();
}

WhiteboardSide::WhiteboardSide(Channel channel)
    : m_hNewTask(NULL), m_hFinish(NULL), m_hStop(NULL), m_hMapping(NULL), m_hMutex(NULL), m_pView(NULL),
      m_hWnd(NULL), m_pi()
{
    if (channel != CHANNEL_NONE)
    {
        // New-task and finish are auto-reset, so one successful wait clears them, and IsFinishSet
        // consumes the signal it sees. Stop is manual-reset, so it stays set for every waiter
        // until it is reset.
        m_hNewTask = CreateEventA(NULL, FALSE, FALSE, CONVERT_EVENT_NEW_TASK);
        m_hFinish = CreateEventA(NULL, FALSE, FALSE, CONVERT_EVENT_FINISHED);
        m_hStop = CreateEventA(NULL, TRUE, FALSE, CONVERT_EVENT_STOP);
        // CreateEventA on a name that already exists returns that event and ignores the initial
        // state, so the reset clears anything left set by earlier use.
        ResetEvent(m_hNewTask);
        ResetEvent(m_hFinish);
        ResetEvent(m_hStop);
    }
    // The named semaphore exists while some process holds a handle to it; EndMainProgram drops
    // this process's handle.
    m_hMain = CreateSemaphoreA(NULL, 1, 1, MAIN_PROGRAM_INSTANCE_NAME);
    if (channel == CHANNEL_FULL)
    {
        m_hMutex = CreateMutexA(NULL, FALSE, CONVERT_MAPPING_NAME CONVERT_MUTEX_SUFFIX);
        m_hMapping = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0,
                                        sizeof(ConvertTaskRecord), CONVERT_MAPPING_NAME);
        m_pView = (BYTE*)MapViewOfFile(m_hMapping, FILE_MAP_WRITE, 0, 0, sizeof(ConvertTaskRecord));
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "ConvertNotifyRecorder";
    // After the first instance, RegisterClassA fails because the class already exists. The window
    // is still created, since the registration stays.
    RegisterClassA(&wc);
    // A message-only window receives only posted or sent messages. WM_CONVERT_NOTIFY is recorded
    // only while this thread pumps, in WaitConverter, WaitNotification or Drain.
    m_hWnd =
        CreateWindowA("ConvertNotifyRecorder", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    // The static WndProc finds the object through the user data. Until this line the data is NULL,
    // and WndProc ignores notifications in that case.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
}

WhiteboardSide::~WhiteboardSide()
{
    // m_pi is zero-initialised, so hProcess is NULL when StartConverter never succeeded.
    if (m_pi.hProcess != NULL)
    {
        // A converter that is still running is terminated, then given up to 5 seconds to exit
        // before its handles are closed.
        if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
        {
            TerminateProcess(m_pi.hProcess, 1);
            WaitForSingleObject(m_pi.hProcess, 5000);
        }
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
    }
    DestroyWindow(m_hWnd);
    if (m_pView != NULL)
        UnmapViewOfFile(m_pView);
    // m_hMain is NULL after EndMainProgram, so it is not closed twice.
    for (HANDLE h : {m_hMapping, m_hMutex, m_hMain, m_hNewTask, m_hFinish, m_hStop})
        if (h != NULL)
            CloseHandle(h);
}

LRESULT CALLBACK WhiteboardSide::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_CONVERT_NOTIFY)
    {
        WhiteboardSide* pSide = (WhiteboardSide*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        if (pSide != NULL)
            pSide->events.push_back({(int)wParam, (int)lParam});
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void WhiteboardSide::WriteTask(const std::string& strPathBytes, bool bForceAgent, DWORD dwIndex,
                               bool bNotifyWindow)
{
    ConvertTaskRecord record;
    memset(&record, 0, sizeof record);
    // The record was zeroed first. A path shorter than 260 bytes therefore ends in zero bytes,
    // while one of 260 or more fills the copy with no terminator.
    memcpy(record.szPath, strPathBytes.data(), strPathBytes.size() < 260 ? strPathBytes.size() : 260);
    record.bForceAgent = bForceAgent ? 1 : 0;
    record.dwTaskIndex = dwIndex;
    // The window handle is passed as a 32-bit value. Window handles keep their meaning in 32 bits,
    // even in 64-bit processes.
    record.dwNotifyWnd = bNotifyWindow ? (DWORD)(ULONG_PTR)m_hWnd : 0;
    // Waits up to 100 ms for the mutex; the record is written whatever the wait returns.
    WaitForSingleObject(m_hMutex, 100);
    memcpy(m_pView, &record, sizeof record);
    ReleaseMutex(m_hMutex);
}

void WhiteboardSide::EndMainProgram()
{
    // Setting the handle to NULL keeps the destructor from closing it a second time.
    CloseHandle(m_hMain);
    m_hMain = NULL;
}

bool WhiteboardSide::StartConverter()
{
    std::string strProgram = ConverterDir() + CONVERTER_PROGRAM_NAME;
    // The path is quoted because the copy's folder name contains a space. CreateProcessA may write
    // into its command-line buffer, so a writable buffer is passed.
    std::string strCommand = "\"" + strProgram + "\"";
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    return CreateProcessA(strProgram.c_str(), &strCommand[0], NULL, NULL, FALSE, 0, NULL,
                          ConverterDir().c_str(), &si, &m_pi) != FALSE;
}

bool WhiteboardSide::WaitConverterReady(DWORD dwTimeout)
{
    struct Search
    {
        DWORD dwPid;
        bool bFound;
    } search = {m_pi.dwProcessId, false};
    DWORD dwStart = GetTickCount();
    while (GetTickCount() - dwStart < dwTimeout)
    {
        // EnumWindows needs a plain function pointer, so the lambda captures nothing and gets the
        // search state through LPARAM.
        EnumWindows(
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                Search* pSearch = (Search*)lParam;
                DWORD dwPid = 0;
                GetWindowThreadProcessId(hWnd, &dwPid);
                char szClass[16] = "";
                GetClassNameA(hWnd, szClass, sizeof szClass);
                // "#32770" is the system dialog class. Once a dialog of the converter's process is
                // found, returning FALSE stops the enumeration.
                if (dwPid == pSearch->dwPid && strcmp(szClass, "#32770") == 0)
                    pSearch->bFound = true;
                return !pSearch->bFound;
            },
            (LPARAM)&search);
        if (search.bFound)
            return true;
        // The 20 ms wait doubles as the poll delay. It also returns early, with false, when the
        // converter exits before any dialog appears.
        if (WaitForSingleObject(m_pi.hProcess, 20) != WAIT_TIMEOUT)
            return false;
    }
    return false;
}

int WhiteboardSide::WaitConverter(DWORD dwTimeout)
{
    DWORD dwStart = GetTickCount();
    while (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT)
    {
        if (GetTickCount() - dwStart > dwTimeout)
            return -1;
        // Wakes when the converter's process ends, when input arrives, or after 50 ms, so posted
        // notifications are recorded while waiting.
        MsgWaitForMultipleObjects(1, &m_pi.hProcess, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    Drain();
    DWORD dwCode = 0;
    GetExitCodeProcess(m_pi.hProcess, &dwCode);
    return (int)dwCode;
}

bool WhiteboardSide::WaitNotification(int nCode, DWORD dwTimeout)
{
    DWORD dwStart = GetTickCount();
    for (;;)
    {
        // events is never cleared here, so a matching notification recorded before this call also
        // counts.
        for (const auto& event : events)
            if (event.first == nCode)
                return true;
        if (GetTickCount() - dwStart > dwTimeout)
            return false;
        // With no handles, this is a wait of at most 20 ms that ends early when a message arrives.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

void WhiteboardSide::Drain()
{
    // Posted messages can trail the converter's end by a moment.
    DWORD dwStart = GetTickCount();
    // Always takes the full 300 ms, even when the queue is already empty.
    while (GetTickCount() - dwStart < 300)
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
}

std::string ConverterOutputDir()
{
    // No trailing backslash, unlike ConverterDir.
    return ConverterDir() + "Temp\\WBTemp";
}
