// CGlasscastRecorder: the conference recording's screen recorder: pictures of a screen rectangle from its thread.
#pragma once

#include <windows.h>
#include "Glasscast.h"

class CGlasscastRecorder final : public IGlasscastRecorder
{
public:
    CGlasscastRecorder();
    ~CGlasscastRecorder(); // stops first

    int Start(int nLeft, int nTop, int nRight, int nBottom, IScreenRecordSink* pSink) override;
    void Stop() override;

    // The pause between two pictures.
    static const DWORD kIntervalMs = 500;

private:
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Run();
    // One picture of the rectangle to the sink (the recorder's thread).
    void RecordOne();

    CRITICAL_SECTION m_lock; // the rectangle and the sink
    RECT m_rc;
    IScreenRecordSink* m_pSink;
    HANDLE m_hStop;
    HANDLE m_hThread;
};
