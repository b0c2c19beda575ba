// IFileTransferLibrary: the file transfer library's calls of the file window, one file per task; the real one
// binds Ferrymoor.dll by ordinal. Its calls may come from any thread.
#pragma once

#include <windows.h>
#include <stdint.h>

class IFileTransferLibrary
{
public:
    virtual ~IFileTransferLibrary() = default;
    // A task id, or 0 when the library refused the task (or is missing).
    virtual int SendFile(const GUID& id, uint32_t dwAccess, const char* pszPath, const char* pszServer,
                         uint16_t wPort) = 0;
    virtual int RecFile(const GUID& id, uint32_t dwAccess, const char* pszPath, const char* pszServer,
                        uint16_t wPort, uint16_t wExtra) = 0;
    // Stopping an id the library does not hold changes nothing.
    virtual void StopSend(int nTaskId) = 0;
    virtual void StopRec(int nTaskId) = 0;
    // The library's status (FILE_TASK_*) or the files done; 0 for an unknown task. *pnPercent: the current
    // file's percent, 1 while its size is 0 or not known.
    virtual DWORD GetSendProgress(int nTaskId, int* pnPercent) = 0;
    virtual DWORD GetRecProgress(int nTaskId, int* pnPercent) = 0;
};

// Ferrymoor.dll from the program directory, loaded on first use.
IFileTransferLibrary& FerrymoorLibrary();

// The file server's access number of one offer, derived from its file id: each offer has its own, and the
// sender and the receivers compute the same one.
uint32_t FileAccessNumber(const GUID& id);
