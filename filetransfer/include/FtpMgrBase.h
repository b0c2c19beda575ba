// CFtpMgrBase: what upload and download tasks share: file table, queue, events, socket, two threads.
#pragma once

#include <windows.h>

#include "FileQueue.h"
#include "ThreadBase.h"
#include "Wirelatch.h"

class CFtpMgrBase
{
public:
    // One file of a task; plain 32-bit fields, read without a lock by GetProgress.
    struct FileEntry
    {
        DWORD dwServerPos; // upload: the last position the server reported
        DWORD dwDone;      // bytes sent or received
        DWORD dwSize;
        char szPath[MAX_PATH]; // upload: replaced by the converted and the compressed file's path
        BOOL bDone;
        BOOL bCompressed;
        BYTE nRequests;   // requests in a row without success; the file is given up at five
        BOOL bConverted;
        BYTE nFailedEnds; // download: transfers the server accepted that still ended unusable
    };

    explicit CFtpMgrBase(int nTaskId);
    virtual ~CFtpMgrBase();

    // The control thread's work.
    virtual DWORD ThreadProcEx() = 0;
    virtual void StopTask();
    // Outputs the current file, its percentage and the files done; returns a FILE_TASK_* status or,
    // once ended, the number of files done.
    virtual DWORD GetProgress(int* pnCurrent, int* pnPercent, int* pnDone);
    virtual int GetTaskId();
    virtual BOOL PrioritizeFile(int nIndex);
    // The data thread's work.
    virtual DWORD ThreadProc2() = 0;

    BOOL GetFileInfo(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                     const char* szServerIp, WORD wPort, int nCount, int cmpFlag);
    int Start();

    void SetPriorityMode(int nPriorityMode) { m_bPriorityMode = nPriorityMode != 0; }
    void SetJpegFlag(int jpegFlag) { m_bJpeg = jpegFlag != 0; }
    DWORD GetStatus() const { return m_dwStatus; }

    // Waits between connection attempts (3 s); tests shorten it.
    DWORD m_dwRetrySleepMs;

protected:
    BOOL ConnectServer(int nTries);
    BOOL InternalConnect();
    // Converts and compresses an upload file as the task's flags say; 0 on failure.
    BOOL CompressFile(int nIndex);
    // Decompresses a received file into its target (1 without the compress flag); 0 on failure.
    BOOL UnCompressFile(const char* pszReceived, const char* pszTarget);

    // The socket as the data thread uses it: AcquireSocket returns it when it is still the connection the
    // data thread was started for (else NULL) and keeps it from being freed until ReleaseSocket. Data of an
    // earlier connection thus never goes out on, or is read from, a newer one.
    WLSOCKET AcquireSocket(int nConnection);
    void ReleaseSocket();
    // The connection the last data-go was given for; the data thread reads it when it takes data-go.
    int GetDataConnection();
    // Shuts the connection (operation 9); a receive on the data thread then fails.
    void CloseSocket();
    // Shuts and releases the socket once the data thread no longer uses it.
    void FreeSocket();

    void CloseLocalFile();
    // Copies pszWanted (a temporary name next to pszBase) to pszOut (MAX_PATH); when it does not fit a path
    // or equals pszBase, a name in the system's temporary folder ending in pszSuffix. FALSE without a name.
    static BOOL MakeTempName(const char* pszWanted, const char* pszBase, const char* pszSuffix, char* pszOut);
    // Deletes an upload's compressed copy once the file is finished or abandoned.
    void DeleteCompressed(FileEntry& f);
    // Moves the local file's pointer to an unsigned 32-bit offset (positions of 2 GiB and more included).
    static BOOL SeekLocalFile(HANDLE h, DWORD dwPos);
    BOOL IsStopping();
    // Waits on the stop event; TRUE when it is set.
    BOOL WaitStop(DWORD dwMs);
    // Sets data-go for the data thread.
    void SignalDataGo();

    static void FileIdText(const unsigned char* pId, char* pszOut);

    int m_nTaskId;
    int m_nFileCount;
    volatile int m_nCurIndex;
    volatile int m_nFilesDone;
    int m_ConfiD;
    unsigned char m_szFileId[16];
    DWORD m_dwFilepWd;
    char m_szServerIp[32];
    WORD m_wPort;
    BOOL m_bCompress;
    BOOL m_bJpeg;
    BOOL m_bPriorityMode;
    WLSOCKET m_hSocket;
    volatile DWORD m_dwStatus;
    FileEntry* m_pFiles;
    char m_msgBuf[8192];
    CFileQueue m_queue;
    HANDLE m_hLocalFile;
    CRITICAL_SECTION m_csFile; // the local file handle, shared by the two threads

    HANDLE m_hStop;
    HANDLE m_hRetrySleep;
    HANDLE m_hRequestNext;
    HANDLE m_hDataGo;

private:
    // Runs the owner's control or data procedure on its own thread.
    class CTaskThread : public CThreadBase
    {
    public:
        CTaskThread(CFtpMgrBase* pOwner, bool bData) : m_pOwner(pOwner), m_bData(bData) {}
        DWORD ThreadProc() override { return m_bData ? m_pOwner->ThreadProc2() : m_pOwner->ThreadProcEx(); }

    private:
        CFtpMgrBase* m_pOwner;
        bool m_bData;
    };

    CTaskThread m_control;
    CTaskThread m_data;
    CRITICAL_SECTION m_csSocket; // the socket pointer, its users and the connection numbers
    WLSOCKET m_hConnecting;       // the socket of a connect attempt, so that a stop can end it
    int m_nSocketUsers;
    int m_nConnection;     // counts successful connections
    int m_nDataConnection; // the connection of the last data-go
    HMODULE m_hPhotoquill;
};
