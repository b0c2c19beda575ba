// CFtpManager: owns every transfer task of the process and finds them by task id.
#pragma once

#include <windows.h>
#include <list>

class CFtpMgrBase;

class CFtpManager
{
public:
    CFtpManager();
    ~CFtpManager();

    // Starts an upload; nPriorityMode and jpegFlag as the export variants give them. Task id or 0.
    int SendFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                 const char* szServerIp, WORD wPort, int nCount, int cmpFlag, int nPriorityMode,
                 int jpegFlag);
    // Starts a download; with bPriorityForm the priority mode and notify window apply and wExtra is 0.
    int RecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths, const char* szServerIp,
                WORD wPort, int nCount, int cmpFlag, WORD wExtra, BOOL bPriorityForm, int nPriorityMode,
                HWND hNotify);
    int StopSend(int nTaskId);
    int StopRec(int nTaskId);
    DWORD GetSendProgress(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone);
    DWORD GetRecProgress(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone);
    BOOL SendPrioritize(int nTaskId, int nIndex);
    BOOL RecPrioritize(int nTaskId, int nIndex);

private:
    struct TaskList
    {
        CRITICAL_SECTION cs;
        std::list<CFtpMgrBase*> tasks;
    };

    static CFtpMgrBase* Find(TaskList& list, int nTaskId);
    static void Stop(TaskList& list, int nTaskId);
    static DWORD Progress(TaskList& list, int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone);
    static BOOL Prioritize(TaskList& list, int nTaskId, int nIndex);

    TaskList m_send;
    TaskList m_rec;
};
