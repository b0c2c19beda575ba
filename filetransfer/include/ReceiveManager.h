// CReceiveManager: a download task, sequential or driven by the caller's priorities.
#pragma once

#include <string>
#include <vector>

#include "FtpMgrBase.h"

class CReceiveManager : public CFtpMgrBase
{
public:
    CReceiveManager(int nTaskId);
    ~CReceiveManager() override;

    // Starts the task; returns its id, 0 when the arguments are refused.
    int RecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths, const char* szServerIp,
                WORD wPort, int nCount, int cmpFlag, WORD wExtra);
    // The priority form's options, stored before RecFile (which then gets wExtra 0).
    void SetPriorityForm(int nPriorityMode, HWND hNotify);

    DWORD ThreadProcEx() override;
    DWORD ThreadProc2() override;

private:
    // Opens the current file's local file and requests it: 1 accepted, 0 given up (or not openable),
    // -1 no reply or send failure, -2 a wrong reply.
    int RequestFile();
    // Ends a received file: 0 done, -1 done but the end message failed, 1 to fetch again, -2 both failed.
    int FinishFile();
    // After an accepted request: data-go, or completion at once when nothing is left to receive.
    void StartData();
    void InternalRecFileData(int nConnection);
    void Notify(WPARAM wParam, LPARAM lParam);
    // Closes the connection the data thread was given (when still current) and asks for a reconnection.
    void DropDataConnection(int nConnection);

    HANDLE m_hFileComplete;
    HANDLE m_hReconnect;
    HANDLE m_hPopNext;
    char m_szRecvName[MAX_PATH];
    HWND m_hNotify;
    WORD m_wExtra;
    // Per file, the compressed download's temporary name, kept so that a resumed download continues it.
    std::vector<std::string> m_zipNames;
    char m_dataBuf[8192];
};
