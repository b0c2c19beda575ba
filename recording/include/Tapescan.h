// The exports of the recording reader library Tapescan.dll (stdcall, bound by ordinal) and its callback.
#pragma once

#include <windows.h>

#include "RecFormat.h"

// Called on the play thread for each data record at its recorded time; the stream id is a 16-bit value
// in a 32-bit argument. A call with everything 0 means the end of the file was reached. Result ignored.
typedef int(__cdecl* TapescanDataCallback)(void* pUser, unsigned int nStreamID, DWORD dwFlags,
                                           const void* pPayload, int nLength, DWORD dwTime);

// Ordinals.
enum
{
    TAPESCAN_OPEN = 1,
    TAPESCAN_GET_PLAY_DURATION = 2,
    TAPESCAN_GET_FILE_DESC = 3,
    TAPESCAN_GET_STREAM_COUNT = 4,
    TAPESCAN_GET_STREAM_TYPE = 5,
    TAPESCAN_PLAY = 6,
    TAPESCAN_SEEK = 7,
    TAPESCAN_PAUSE = 8,
    TAPESCAN_REWIND = 9,
    TAPESCAN_CLOSE = 10,
};

typedef void*(WINAPI* PFN_TapescanOpen)(const char* pszPath, TapescanDataCallback pfnCallback, void* pUser);
typedef int(WINAPI* PFN_TapescanGetPlayDuration)(void* hReader, int* pnMs);
typedef int(WINAPI* PFN_TapescanGetFileDesc)(void* hReader, RecFileDesc* pDesc);
typedef int(WINAPI* PFN_TapescanGetStreamCount)(void* hReader, short* pnCount);
typedef int(WINAPI* PFN_TapescanGetStreamType)(void* hReader, WORD wIndex, RecStreamType* pType);
typedef int(WINAPI* PFN_TapescanPlay)(void* hReader);
typedef int(WINAPI* PFN_TapescanSeek)(void* hReader, int nMs);
typedef int(WINAPI* PFN_TapescanPause)(void* hReader);
typedef int(WINAPI* PFN_TapescanRewind)(void* hReader);
typedef void(WINAPI* PFN_TapescanClose)(void* hReader);

extern "C"
{
    void* WINAPI TapescanOpen(const char* pszPath, TapescanDataCallback pfnCallback, void* pUser);
    int WINAPI TapescanGetPlayDuration(void* hReader, int* pnMs);
    int WINAPI TapescanGetFileDesc(void* hReader, RecFileDesc* pDesc);
    int WINAPI TapescanGetStreamCount(void* hReader, short* pnCount);
    int WINAPI TapescanGetStreamType(void* hReader, WORD wIndex, RecStreamType* pType);
    int WINAPI TapescanPlay(void* hReader);
    int WINAPI TapescanSeek(void* hReader, int nMs);
    int WINAPI TapescanPause(void* hReader);
    int WINAPI TapescanRewind(void* hReader);
    void WINAPI TapescanClose(void* hReader);
}
