// The whiteboard's side of the converter's task channel for the process tests: the named objects, a
// window that records WM_CONVERT_NOTIFY, the main program's semaphore, and Pagesmith.exe started from a
// private copy of the program directory.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class WhiteboardSide
{
public:
    enum Channel
    {
        CHANNEL_FULL,       // events, mapping and mutex, as the conversion dialog makes them
        CHANNEL_NO_MAPPING, // the events only
        CHANNEL_NONE,       // neither: only the main program's semaphore
    };
    explicit WhiteboardSide(Channel channel = CHANNEL_FULL);
    ~WhiteboardSide();

    // Writes the task record (the path's bytes as given, at most 260) under the mutex.
    void WriteTask(const std::string& strPathBytes, bool bForceAgent, DWORD dwIndex,
                   bool bNotifyWindow = true);
    void SignalTask() { SetEvent(m_hNewTask); }
    void SignalStop() { SetEvent(m_hStop); }
    bool IsStopSet() const { return WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0; }
    bool IsFinishSet() const { return WaitForSingleObject(m_hFinish, 0) == WAIT_OBJECT_0; }
    // The main program ends: its semaphore goes.
    void EndMainProgram();

    // Starts Pagesmith.exe; false when it cannot be started.
    bool StartConverter();
    // Waits until the converter shows its (hidden) main window: its channel is set up, and a stop set now
    // is no longer cleared by its start-up.
    bool WaitConverterReady(DWORD dwTimeout = 60000);
    // Pumps the window's messages until the converter ended (or the time passed); its exit code, or
    // -1 when it still runs.
    int WaitConverter(DWORD dwTimeout = 60000);
    // Pumps until a notification with that code arrived.
    bool WaitNotification(int nCode, DWORD dwTimeout = 60000);
    // After the converter ended, the messages still in the queue.
    void Drain();

    HWND Window() const { return m_hWnd; }
    DWORD ConverterPid() const { return m_pi.dwProcessId; }
    std::vector<std::pair<int, int>> events; // (wParam, lParam) of each WM_CONVERT_NOTIFY

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HANDLE m_hNewTask, m_hFinish, m_hStop, m_hMain, m_hMapping, m_hMutex;
    BYTE* m_pView;
    HWND m_hWnd;
    PROCESS_INFORMATION m_pi;
};

// The folder Pagesmith.exe runs from: this process's copy of it and Docferry.dll, with a trailing backslash.
std::string ConverterDir();
// The converter's output folder (that folder's Temp\WBTemp).
std::string ConverterOutputDir();
