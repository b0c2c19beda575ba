// The exports of the recording writer library Tapeforge.dll (stdcall, bound by ordinal).
#pragma once

#include <windows.h>

#include "RecFormat.h"

// Ordinals.
enum
{
    // Each export is found only by these numbers: the reader tests expect ordinal 6 and the name
    // TapeforgeCreate to resolve to nothing.
    TAPEFORGE_CREATE = 1,
    TAPEFORGE_SET_FILE_DESC = 2,
    TAPEFORGE_ADD_STREAM_TYPE = 3,
    TAPEFORGE_WRITE_DATA = 4,
    TAPEFORGE_CLOSE = 5,
};

enum
{
    TAPEFORGE_MAX_PAYLOAD = 63994, // the largest payload TapeforgeWriteData accepts
};

// These pointer types match the declarations below, for binding each ordinal with GetProcAddress;
// the handle TapeforgeCreate returns is the first argument of every other call.
typedef void*(WINAPI* PFN_TapeforgeCreate)(const char* pszPath);
typedef int(WINAPI* PFN_TapeforgeSetFileDesc)(void* hWriter, const RecFileDesc* pDesc);
typedef int(WINAPI* PFN_TapeforgeAddStreamType)(void* hWriter, const RecStreamType* pType);
// The WORD length caps the argument at 65535, above TAPEFORGE_MAX_PAYLOAD.
typedef int(WINAPI* PFN_TapeforgeWriteData)(void* hWriter, WORD wStreamID, DWORD dwFlags, const void* pData,
                                            WORD wLength);
typedef void(WINAPI* PFN_TapeforgeClose)(void* hWriter);

extern "C"
{
    void* WINAPI TapeforgeCreate(const char* pszPath);
    int WINAPI TapeforgeSetFileDesc(void* hWriter, const RecFileDesc* pDesc);
    int WINAPI TapeforgeAddStreamType(void* hWriter, const RecStreamType* pType);
    int WINAPI TapeforgeWriteData(void* hWriter, WORD wStreamID, DWORD dwFlags, const void* pData,
                                  WORD wLength);
    void WINAPI TapeforgeClose(void* hWriter);
}
