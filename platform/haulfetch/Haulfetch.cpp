// Haulfetch.exe, the stand-in downloader: one instance holds the presence semaphore, shows a window
// "Haulfetch" listing its tasks, and on each wake-up empties the shared slot under its mutex; a stored
// document's pages are fetched through Ferrymoor.dll, a board's marked pages are copied, each into a folder
// named after the task's target. Every task gets a line in Haulfetch.log (never the access value).
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "Ferrymoor.h"
#include "SaveTask.h"

namespace
{
// While a fetch runs, the quit event is checked at this interval.
const DWORD kPollMs = 100;
// The list box belongs to the UI thread. The task thread adds lines to it.
HWND g_hList = NULL;
// This manual-reset event stays signalled once set, so both the fetch loop and the task thread's
// wait see it.
HANDLE g_hQuit = NULL;
// The program's folder, ending in a backslash. The log, Ferrymoor.dll and the whiteboard's
// temporary files are all found relative to it.
std::string g_strDir;

// Keeps the path up to and including its last backslash. A path without any backslash gives npos +
// 1 = 0, and so an empty string.
std::string ProgramDirectory()
{
    char sz[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(NULL, sz, MAX_PATH);
    std::string s(sz, n);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// The file is opened and closed for each line, so every line is complete on disk. If the log
// cannot be opened, the line is silently lost.
void Log(const std::string& strLine)
{
    std::string strPath = g_strDir + "Haulfetch.log";
    FILE* f = fopen(strPath.c_str(), "ab");
    if (f == NULL)
        return;
    fprintf(f, "%s\r\n", strLine.c_str());
    fclose(f);
}

// The target without its extension names the folder the pages go to.
std::string FolderOf(const char* pszTarget)
{
    std::string s = pszTarget;
    size_t nDot = s.find_last_of('.');
    size_t nSlash = s.find_last_of('\\');
    if (nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash))
        s.resize(nDot);
    return s;
}

// Builds one ".jpg" path per page, starts the fetch, then polls its progress until it ends, all
// pages are done or quit is signalled. The return value is the number of pages done.
int FetchStoredFile(const SaveTask& task, const std::string& strFolder)
{
    SaveFileRecord record;
    memcpy(&record, task.record, sizeof record);
    int nCount = record.wPageCount;
    HMODULE h = ::LoadLibraryA((g_strDir + "Ferrymoor.dll").c_str());
    if (h == NULL || nCount <= 0)
        return 0;
    auto pfnRec = (PFN_FerrymoorRecFileEx)(void*)::GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_REC_FILE_EX));
    auto pfnProgress = (PFN_FerrymoorGetProgress)(void*)::GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_GET_REC_PROGRESS));
    auto pfnStop = (PFN_FerrymoorStop)(void*)::GetProcAddress(h, MAKEINTRESOURCEA(FM_ORD_STOP_REC));
    if (pfnRec == NULL || pfnProgress == NULL || pfnStop == NULL)
        return 0;
    // At most 1000 page paths are built, and wPageCount is capped to match. The first page goes to
    // "<folder>\1.jpg".
    std::string strPaths[1000];
    const char* paths[1000];
    if (nCount > 1000)
        nCount = 1000;
    for (int i = 0; i < nCount; i++)
    {
        char sz[32];
        snprintf(sz, sizeof sz, "\\%d.jpg", i + 1);
        strPaths[i] = strFolder + sz;
        paths[i] = strPaths[i].c_str();
    }
    // The 16-byte server field may lack a terminator, and the 17-byte copy always has one.
    char szServer[17] = {0};
    memcpy(szServer, task.file.szFileServer, 16);
    int nTask = pfnRec((int)task.file.dwMeetingId, (const char*)record.fileId, record.dwAccess, paths, szServer,
                       task.file.wFileServerPort, nCount, record.bCompress, 0, NULL);
    if (nTask == 0)
        return 0;
    int nDone = 0;
    for (;;)
    {
        int nCurrent = 0, nPercent = 0;
        DWORD dwStatus = pfnProgress(nTask, &nCurrent, &nPercent, &nDone);
        // The loop ends on any status other than running or waiting. Such a status up to
        // 0xEFFFFFFF is taken as the page count, while higher ones keep the count from the last
        // report.
        if (dwStatus != FILE_TASK_RUNNING && dwStatus != FILE_TASK_WAITING)
        {
            if (dwStatus <= 0xEFFFFFFFu)
                nDone = (int)dwStatus;
            break;
        }
        // The wait doubles as the 100 ms pause between polls, and it ends the loop early when quit
        // is signalled.
        if (nDone >= nCount || ::WaitForSingleObject(g_hQuit, kPollMs) == WAIT_OBJECT_0)
            break;
    }
    // The task is stopped however the loop ended.
    pfnStop(nTask);
    return nDone;
}

// A board's pages without page images are exported as "<i>_m" in the whiteboard's temporary folder.
int CopyBoardPages(const SaveTask& task, const std::string& strFolder)
{
    int nCopied = 0;
    // dwMarks is capped at SAVE_TASK_MAX_MARKS so the marks array is never read past its end.
    DWORD n = task.board.dwMarks <= (DWORD)SAVE_TASK_MAX_MARKS ? task.board.dwMarks : (DWORD)SAVE_TASK_MAX_MARKS;
    for (DWORD i = 0; i < n; i++)
    {
        if (!task.board.marks[i])
            continue;
        char szSource[MAX_PATH], szTarget[MAX_PATH];
        // Sources count from 0 and targets from 1, so mark 0 copies "Temp\WBTemp\0_m" to
        // "<folder>\1.bmp". CopyFileA with FALSE overwrites a target that already exists.
        snprintf(szSource, sizeof szSource, "%sTemp\\WBTemp\\%lu_m", g_strDir.c_str(), (unsigned long)i);
        snprintf(szTarget, sizeof szTarget, "%s\\%lu.bmp", strFolder.c_str(), (unsigned long)i + 1);
        if (::CopyFileA(szSource, szTarget, FALSE))
            nCopied++;
    }
    return nCopied;
}

// Logs and lists one line per task, creates the target folder, runs the task by its type, and logs
// the page count. Unknown types count 0 pages.
void RunTask(int nIndex, const SaveTask& task)
{
    std::string strFolder = FolderOf(task.szTarget);
    char szLine[1024];
    if (task.dwType == SAVE_TASK_STORED_FILE)
    {
        SaveFileRecord record;
        memcpy(&record, task.record, sizeof record);
        char szServer[17] = {0};
        memcpy(szServer, task.file.szFileServer, 16);
        // The line names target, file, page count, server and meeting, but never record.dwAccess.
        snprintf(szLine, sizeof szLine, "task %d type 1 target \"%s\" name \"%s\" pages %u server %s:%u meeting %lu",
                 nIndex, task.szTarget, task.file.szName, record.wPageCount, szServer, task.file.wFileServerPort,
                 (unsigned long)task.file.dwMeetingId);
    }
    else
        snprintf(szLine, sizeof szLine, "task %d type %lu target \"%s\" marks %lu", nIndex,
                 (unsigned long)task.dwType, task.szTarget, (unsigned long)task.board.dwMarks);
    Log(szLine);
    ::SendMessageA(g_hList, LB_ADDSTRING, 0, (LPARAM)szLine);
    ::CreateDirectoryA(strFolder.c_str(), NULL);
    int nPages = task.dwType == SAVE_TASK_STORED_FILE ? FetchStoredFile(task, strFolder)
                 : task.dwType == SAVE_TASK_BOARD_PPT ? CopyBoardPages(task, strFolder)
                                                      : 0;
    snprintf(szLine, sizeof szLine, "task %d done %d pages", nIndex, nPages);
    Log(szLine);
}

// Opens or creates the named wake event (auto-reset), the slot's mutex and the one-task mapping.
// It then takes each task out of the slot, runs it outside the lock, and waits again.
DWORD WINAPI TaskThread(LPVOID)
{
    HANDLE hWake = ::CreateEventA(NULL, FALSE, FALSE, SAVE_TASK_EVENT_NAME);
    HANDLE hMutex = ::CreateMutexA(NULL, FALSE, SAVE_TASK_MAPPING_NAME SAVE_TASK_MUTEX_SUFFIX);
    HANDLE hMapping =
        ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, SAVE_TASK_SIZE, SAVE_TASK_MAPPING_NAME);
    SaveTask* pSlot = hMapping != NULL ? (SaveTask*)::MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, SAVE_TASK_SIZE)
                                       : NULL;
    if (hWake == NULL || hMutex == NULL || pSlot == NULL)
    {
        Log("the task channel could not be opened");
        return 1;
    }
    HANDLE handles[2] = {g_hQuit, hWake};
    int nIndex = 0;
    // A task may already wait from before the start.
    DWORD dwWait = WAIT_OBJECT_0 + 1;
    while (dwWait == WAIT_OBJECT_0 + 1)
    {
        SaveTask task;
        task.dwType = SAVE_TASK_EMPTY;
        DWORD dwLock = ::WaitForSingleObject(hMutex, INFINITE);
        // WAIT_ABANDONED still grants ownership, so the slot is read after a writer died holding
        // the mutex.
        if (dwLock == WAIT_OBJECT_0 || dwLock == WAIT_ABANDONED)
        {
            if (pSlot->dwType != SAVE_TASK_EMPTY)
            {
                memcpy(&task, pSlot, sizeof task);
                // The slot is marked empty while the mutex is held, so the next task can be
                // written as soon as it is released.
                pSlot->dwType = SAVE_TASK_EMPTY;
            }
            ::ReleaseMutex(hMutex);
        }
        // Termination is forced in the local copy only, so the shared slot is never touched
        // outside the lock.
        task.szTarget[sizeof task.szTarget - 1] = '\0';
        if (task.dwType == SAVE_TASK_STORED_FILE) // the name shares its bytes with a board's page marks
            task.file.szName[sizeof task.file.szName - 1] = '\0';
        if (task.dwType != SAVE_TASK_EMPTY)
            RunTask(++nIndex, task);
        // Index 0, quit, ends the loop, and index 1, a wake-up, checks the slot again.
        dwWait = ::WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    }
    ::UnmapViewOfFile(pSlot);
    for (HANDLE h : {hMapping, hMutex, hWake})
        ::CloseHandle(h);
    return 0;
}

// Keeps the list box filling the client area, and ends the message loop when the window is
// destroyed.
LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_SIZE:
        ::MoveWindow(g_hList, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nShow)
{
    // The named semaphore marks a running downloader. A second instance sees ERROR_ALREADY_EXISTS
    // and leaves. The handle stays open until the end so the name stays taken.
    HANDLE hInstanceSem = ::CreateSemaphoreA(NULL, 1, 1, DOWNLOADER_INSTANCE_NAME);
    if (hInstanceSem == NULL || ::GetLastError() == ERROR_ALREADY_EXISTS)
        return 0; // one downloader at a time
    g_strDir = ProgramDirectory();
    g_hQuit = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = "HaulfetchWindow";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, DOWNLOADER_WINDOW_TITLE, WS_OVERLAPPEDWINDOW, 100, 100, 560,
                                  240, NULL, NULL, hInstance, NULL);
    // The list box starts at zero size and is sized just below, because the window has already
    // received its WM_SIZE before g_hList was set.
    g_hList = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                                0, 0, 0, 0, hWnd, NULL, hInstance, NULL);
    ::SendMessageA(g_hList, WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), 0);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::MoveWindow(g_hList, 0, 0, rc.right, rc.bottom, FALSE);
    Log("started");
    // The thread starts only after g_hList exists, because RunTask writes into it.
    HANDLE hThread = ::CreateThread(NULL, 0, TaskThread, NULL, 0, NULL);
    (void)nShow; // shown by the whiteboard when it hands over a task
    // GetMessageA returns 0 on the WM_QUIT posted from WM_DESTROY, and -1 on failure, and either
    // ends the loop.
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::SetEvent(g_hQuit);
    // The quit event stops a running fetch within about kPollMs, and the thread is waited for
    // before the semaphore is released.
    if (hThread != NULL)
    {
        ::WaitForSingleObject(hThread, INFINITE);
        ::CloseHandle(hThread);
    }
    ::CloseHandle(hInstanceSem);
    return 0;
}
