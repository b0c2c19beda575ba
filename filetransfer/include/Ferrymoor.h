// Ferrymoor: the file transfer library's exports (bound by ordinal), status codes and notify message.
#pragma once

#include <windows.h>

// GetProgress results above 0xEFFFFFFF are statuses; smaller values are a count of files done.
#define FILE_TASK_ENDED 0xF0000001u
#define FILE_TASK_INVALID 0xF0000002u
#define FILE_TASK_WAITING 0xF0000003u
#define FILE_TASK_RUNNING 0xF0000004u
#define FILE_TASK_CONNECT_FAILED 0xF0000005u

// Posted by a download task to its notify window: wParam 1 with lParam = index of a received file;
// wParam 2 with lParam = task id when a sequential task received its last file.
#define WM_RECVFILE_NOTIFY 0x2410

// Ordinals of the exports; strlwr (12) is also exported by name.
enum FerrymoorOrdinal
{
    FM_ORD_SEND_FILE = 1,
    FM_ORD_REC_FILE = 2,
    FM_ORD_STOP_SEND = 3,
    FM_ORD_STOP_REC = 4,
    FM_ORD_GET_SEND_PROGRESS = 5,
    FM_ORD_GET_REC_PROGRESS = 6,
    FM_ORD_REC_FILE_EX = 7,
    FM_ORD_REC_PRIORITIZE = 8,
    FM_ORD_SEND_FILE_EX = 9,
    FM_ORD_SEND_PRIORITIZE = 10,
    FM_ORD_SEND_FILE_EX2 = 11,
    FM_ORD_STRLWR = 12,
};

// szFileId points to the 16-byte file identity; paths holds count local paths (sources or targets).
typedef int(__stdcall* PFN_FerrymoorSendFile)(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                              const char** paths, const char* szServerIp, WORD wPort,
                                              int nCount, int cmpFlag);
typedef int(__stdcall* PFN_FerrymoorRecFile)(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                             const char** paths, const char* szServerIp, WORD wPort,
                                             int nCount, int cmpFlag, WORD wExtra);
typedef int(__stdcall* PFN_FerrymoorStop)(int nTaskId);
typedef DWORD(__stdcall* PFN_FerrymoorGetProgress)(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone);
typedef int(__stdcall* PFN_FerrymoorRecFileEx)(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                               const char** paths, const char* szServerIp, WORD wPort,
                                               int nCount, int cmpFlag, int nPriorityMode, HWND hNotify);
typedef BOOL(__stdcall* PFN_FerrymoorPrioritize)(int nTaskId, int nIndex);
typedef int(__stdcall* PFN_FerrymoorSendFileEx)(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                const char** paths, const char* szServerIp, WORD wPort,
                                                int nCount, int cmpFlag, int nPriorityMode);
typedef int(__stdcall* PFN_FerrymoorSendFileEx2)(int ConfiD, const char* szFileId, DWORD dwFilepWd,
                                                 const char** paths, const char* szServerIp, WORD wPort,
                                                 int nCount, int jpegFlag, int cmpFlag, int nPriorityMode);
typedef char*(__cdecl* PFN_strlwr)(char* pszText);
