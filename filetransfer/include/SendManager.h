// CSendManager: an upload task: requests each file, sends its data and follows the server's replies.
#pragma once

#include "FtpMgrBase.h"

class CSendManager : public CFtpMgrBase
{
public:
    CSendManager(int nTaskId);

    // Starts the task; returns its id, 0 when the arguments are refused.
    int SendFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                 const char* szServerIp, WORD wPort, int nCount, int cmpFlag);

    DWORD ThreadProcEx() override;
    DWORD ThreadProc2() override;

private:
    // Prepares and requests the current file, moving on past files that cannot be sent.
    // 1 when a request went out (or its send failed), 9999 when no file is left.
    int SendCurRequestFile();
    BOOL InternalSendReq(int nIndex);
    // Applies one server message: 0 go on, -1 request the current file again, 9999 nothing left.
    int InternalDealRecData(const char* pMsg, int nLen);
    // Takes the next file from the queue and requests it; 9999 when none is left.
    int MoveOn();
    void InternalSeekFile();
    // Sends the current file from its position on the given connection until done, stopped or failed.
    void InternalSendFileData(int nConnection);

    // Set when the server accepted the current file's request, cleared by the next request (control
    // thread only). Meanwhile the data thread sends from the open file: a stray reply must not reopen it.
    BOOL m_bDataPhase;
};
