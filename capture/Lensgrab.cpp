// Lensgrab.dll: the capture library's exports (by ordinal only) over the capture object.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <new>

#include "VideoCapEncDS.h"
#include "lensgrab/Lensgrab.h"
#include "lensgrab/Log.h"
#include "lensgrab/OutsideApi.h"

using lensgrab::CVideoCapEncDS;
using lensgrab::g_Log;
using lensgrab::Outside;

namespace
{
// The three values are only stored, by LensgrabSetGlobals, and nothing in this file reads them;
// they start as null, zero and zero.
void* g_pGlobalValue = NULL;
BYTE g_byGlobalFlag = 0;
INT32 g_nGlobalNumber = 0;

// The cast does no checking, so every handle passed to the exports must come from LensgrabCreate
// and not yet have gone through LensgrabDestroy.
CVideoCapEncDS* Cap(LensgrabHandle h)
{
    return static_cast<CVideoCapEncDS*>(h);
}
} // namespace

extern "C"
{

// No work is done on process or thread attach: logging starts in LensgrabInit, and the outside
// libraries are loaded on the first call to Outside().
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

// Returns NULL when accessString is null or differs from LENSGRAB_ACCESS_STRING, and also when
// allocation fails, since new is nothrow. The first INT32 argument is ignored; user, callback and
// renderer go to the capture object.
__declspec(dllexport) LensgrabHandle WINAPI LensgrabCreate(INT32, void* user, EncodedFrameCallback callback,
                                                           const char* accessString, INT32 renderer)
{
    // Compared whole and never written anywhere.
    if (!accessString || strcmp(accessString, LENSGRAB_ACCESS_STRING) != 0)
        return NULL;
    return new (std::nothrow) CVideoCapEncDS(user, callback, renderer);
}

// Takes the handle's address so that it can null the caller's variable after deleting. A null
// pointer or a null handle does nothing, so a second call on the same variable is a no-op.
__declspec(dllexport) void WINAPI LensgrabDestroy(LensgrabHandle* pHandle)
{
    if (!pHandle || !*pHandle)
        return;
    delete Cap(*pHandle);
    *pHandle = NULL;
}

__declspec(dllexport) void WINAPI LensgrabEnableEncode(LensgrabHandle h, INT32 enable)
{
    if (h)
        Cap(h)->EnableEncode(enable);
}

// Device enumeration needs no handle, because it goes to static CDSCapture members.
__declspec(dllexport) INT32 WINAPI LensgrabGetDevicesName(INT32 index, char* buffer, INT32 size)
{
    return lensgrab::CDSCapture::GetDevicesName(index, buffer, size);
}

__declspec(dllexport) INT32 WINAPI LensgrabGetDevicesCount()
{
    return lensgrab::CDSCapture::GetDevicesCount();
}

// Both codec forwards call Squeezel ordinals 1 and 2 as resolved by Outside(), and return 0 when
// the library or the ordinal is absent. This one is __cdecl, while every other export is WINAPI.
__declspec(dllexport) INT32 __cdecl LensgrabCodecForward1(char* buffer, INT32 size)
{
    PFN_SqueezelGetVersion pfn = Outside().pfnGetVersion;
    return pfn ? pfn(buffer, size) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabCodecForward2(INT32 a, INT32 b, INT32 c)
{
    PFN_SqueezelSetOption pfn = Outside().pfnSetOption;
    return pfn ? pfn(a, b, c) : 0;
}

// Each getter returns 0 for a null handle without calling into the capture object.
__declspec(dllexport) INT32 WINAPI LensgrabGetInputCount(LensgrabHandle h)
{
    return h ? Cap(h)->GetInputCount() : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabGetInputName(LensgrabHandle h, UINT32 index, char* buffer, INT32 size)
{
    return h ? Cap(h)->GetInputName(index, buffer, size) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabGetVideoColor(LensgrabHandle h, INT32 type, INT32* value)
{
    return h ? Cap(h)->GetVideoColor(type, value) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabGetPreviewSize(LensgrabHandle h, INT32 n, INT32* wh)
{
    // n is reinterpreted as unsigned, so -1 reaches GetPreviewSize as 0xFFFFFFFF.
    return h ? Cap(h)->GetPreviewSize((UINT)n, wh) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabGetPreviewSizeCount(LensgrabHandle h)
{
    return h ? Cap(h)->GetPreviewSizeCount() : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabGetVideoStandard(LensgrabHandle h, INT32* standard)
{
    return h ? Cap(h)->GetVideoStandard(standard) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabSetInput(LensgrabHandle h, INT32 index)
{
    return h ? Cap(h)->SetInput((UINT)index) : 0;
}

// Both the handle and params must be non-null, otherwise the result is 0; the same rule holds for
// LensgrabStartCapture.
__declspec(dllexport) INT32 WINAPI LensgrabUpdateParams(LensgrabHandle h, const CaptureParams* params)
{
    return h && params ? Cap(h)->UpdateParams(params) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabSetVideoColor(LensgrabHandle h, INT32 type, INT32 value)
{
    return h ? Cap(h)->SetVideoColor(type, value) : 0;
}

__declspec(dllexport) INT32 WINAPI LensgrabSetVideoStandard(LensgrabHandle h, INT32 standard)
{
    return h ? Cap(h)->SetVideoStandard(standard) : 0;
}

__declspec(dllexport) void WINAPI LensgrabShowConfigPage(LensgrabHandle h, HWND parent)
{
    if (h)
        Cap(h)->ShowConfigPage(parent);
}

__declspec(dllexport) void WINAPI LensgrabShowCrossBar(LensgrabHandle h, HWND parent)
{
    if (h)
        Cap(h)->ShowCrossBar(parent);
}

__declspec(dllexport) void WINAPI LensgrabShowFilterPage(LensgrabHandle h, HWND parent)
{
    if (h)
        Cap(h)->ShowFilterPage(parent);
}

// Only stops the capture; the object stays alive until LensgrabDestroy frees it.
__declspec(dllexport) void WINAPI LensgrabStopCapture(LensgrabHandle* pHandle)
{
    if (pHandle && *pHandle)
        Cap(*pHandle)->StopCapture();
}

// GetModuleFileNameA(NULL) names the host executable, not this library, so the log lands in a
// "log" folder beside the executable. Opening with bAppend 0 moves any previous log to ".bak". If
// that folder does not exist, Open fails and the log falls back to debugger output. The return is
// 1 in every case.
__declspec(dllexport) INT32 WINAPI LensgrabInit()
{
    char szPath[MAX_PATH] = "";
    GetModuleFileNameA(NULL, szPath, sizeof(szPath));
    // Without a backslash the whole path is kept, and the log path is built on it.
    char* pSlash = strrchr(szPath, '\\');
    if (pSlash)
        *pSlash = '\0';
    // snprintf truncates a longer result rather than overrunning szLog.
    char szLog[MAX_PATH + 16];
    snprintf(szLog, sizeof(szLog), "%s\\log\\TolvV.log", szPath);
    g_Log.Open(szLog, 0);
    g_Log.Printf("print use version 2.8.0925.1630\n");
    return 1;
}

__declspec(dllexport) void WINAPI LensgrabSetGlobals(void* value, BYTE flag, INT32 number)
{
    g_pGlobalValue = value;
    g_byGlobalFlag = flag;
    g_nGlobalNumber = number;
}

__declspec(dllexport) INT32 WINAPI LensgrabProbe()
{
    return 1;
}

__declspec(dllexport) INT32 WINAPI LensgrabStartCapture(LensgrabHandle h, const CaptureParams* params)
{
    return h && params ? Cap(h)->StartCapture(params) : 0;
}

} // extern "C"
