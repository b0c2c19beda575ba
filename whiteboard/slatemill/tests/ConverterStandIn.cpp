// ConverterStandIn.exe, the converter's side of the task channel for the conversion dialog's tests:
//   run <page directory> <pages> [fail code]: holds the converter semaphore, takes one task from the record,
//     writes its page files under the names the dialog expects, posts the notifications and sets the finish
//     event (or posts a failure with the code);
//   hold <ms>: holds the record's mutex until the event "ConverterStandInRelease" is set, or that long at most
//     (the event "ConverterStandInHolding" says when it holds).
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "ConvertChannel.h"

namespace
{
const DWORD kTaskWaitMs = 20000;

std::string TitleOf(const char* pszPath)
{
    std::string s = pszPath;
    size_t nSlash = s.find_last_of('\\');
    if (nSlash != std::string::npos)
        s = s.substr(nSlash + 1);
    size_t nDot = s.find_last_of('.');
    if (nDot != std::string::npos)
        s.resize(nDot);
    return s;
}

int Hold(DWORD dwMs)
{
    HANDLE hMutex = ::CreateMutexA(NULL, FALSE, CONVERT_MAPPING_NAME CONVERT_MUTEX_SUFFIX);
    HANDLE hHolding = ::CreateEventA(NULL, TRUE, FALSE, "ConverterStandInHolding");
    HANDLE hRelease = ::CreateEventA(NULL, TRUE, FALSE, "ConverterStandInRelease");
    if (hMutex == NULL || hRelease == NULL || ::WaitForSingleObject(hMutex, 5000) != WAIT_OBJECT_0)
        return 2;
    ::SetEvent(hHolding);
    ::WaitForSingleObject(hRelease, dwMs);
    ::ReleaseMutex(hMutex);
    ::CloseHandle(hRelease);
    ::CloseHandle(hHolding);
    ::CloseHandle(hMutex);
    return 0;
}

int Run(const char* pszDir, int nPages, int nFailCode)
{
    HANDLE hInstance = ::CreateSemaphoreA(NULL, 1, 1, CONVERTER_INSTANCE_NAME);
    HANDLE hMutex = ::CreateMutexA(NULL, FALSE, CONVERT_MAPPING_NAME CONVERT_MUTEX_SUFFIX);
    HANDLE hMapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(ConvertTaskRecord),
                                           CONVERT_MAPPING_NAME);
    ConvertTaskRecord* pRecord =
        hMapping != NULL ? (ConvertTaskRecord*)::MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 0) : NULL;
    HANDLE hNewTask = ::CreateEventA(NULL, FALSE, FALSE, CONVERT_EVENT_NEW_TASK);
    HANDLE hFinish = ::CreateEventA(NULL, FALSE, FALSE, CONVERT_EVENT_FINISHED);
    HANDLE hStop = ::CreateEventA(NULL, TRUE, FALSE, CONVERT_EVENT_STOP);
    if (hInstance == NULL || pRecord == NULL || hNewTask == NULL)
        return 2;
    if (::WaitForSingleObject(hNewTask, kTaskWaitMs) != WAIT_OBJECT_0)
        return 3;
    ::WaitForSingleObject(hMutex, INFINITE);
    ConvertTaskRecord task = *pRecord;
    ::ResetEvent(hStop);
    ::ReleaseMutex(hMutex);
    task.szPath[sizeof task.szPath - 1] = '\0';
    HWND hWnd = (HWND)(UINT_PTR)task.dwNotifyWnd;
    ::PostMessageA(hWnd, WM_CONVERT_NOTIFY, CONVERT_STARTED, 0);
    if (nFailCode != 0)
    {
        ::PostMessageA(hWnd, WM_CONVERT_NOTIFY, CONVERT_FAILED, nFailCode);
        return 0;
    }
    ::PostMessageA(hWnd, WM_CONVERT_NOTIFY, CONVERT_PAGECOUNT, nPages);
    std::string strTitle = TitleOf(task.szPath);
    for (int k = 1; k <= nPages; k++)
    {
        char szName[MAX_PATH];
        if (k == 1)
            snprintf(szName, sizeof szName, "%s\\%s_Out_%lu.jpg", pszDir, strTitle.c_str(),
                     (unsigned long)task.dwTaskIndex);
        else
            snprintf(szName, sizeof szName, "%s\\%s_Out_%lu(%d).jpg", pszDir, strTitle.c_str(),
                     (unsigned long)task.dwTaskIndex, k);
        FILE* f = fopen(szName, "wb");
        if (f != NULL)
        {
            fprintf(f, "page %d", k);
            fclose(f);
        }
        ::PostMessageA(hWnd, WM_CONVERT_NOTIFY, CONVERT_PAGEDONE, k);
    }
    ::PostMessageA(hWnd, WM_CONVERT_NOTIFY, CONVERT_DONE, task.dwTaskIndex);
    ::SetEvent(hFinish);
    // The semaphore is held a moment longer, as a converter ending its run does.
    ::Sleep(200);
    ::UnmapViewOfFile(pRecord);
    for (HANDLE h : {hMapping, hMutex, hNewTask, hFinish, hStop, hInstance})
        ::CloseHandle(h);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && strcmp(argv[1], "hold") == 0)
        return Hold((DWORD)atoi(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "run") == 0)
        return Run(argv[2], atoi(argv[3]), argc >= 5 ? atoi(argv[4]) : 0);
    return 1;
}
