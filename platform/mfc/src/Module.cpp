// Per-module state of the library (instance and resource handles) and the diagnostic output.
#include <afx.h>

#include <stdio.h>

// The image this copy of the library is linked into: a program or a DLL.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace
{
HINSTANCE g_hResource = NULL;
} // namespace

HINSTANCE AFXAPI AfxGetInstanceHandle()
{
    return (HINSTANCE)&__ImageBase;
}

HINSTANCE AFXAPI AfxGetResourceHandle()
{
    return g_hResource != NULL ? g_hResource : (HINSTANCE)&__ImageBase;
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hResource = hInstResource;
}

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...)
{
    char sz[1024];
    va_list args;
    va_start(args, lpszFormat);
    vsnprintf(sz, sizeof sz, lpszFormat, args);
    va_end(args);
    OutputDebugStringA(sz);
}

BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine)
{
    char sz[MAX_PATH + 64];
    snprintf(sz, sizeof sz, "Assertion failed: %s(%d)\n", lpszFileName, nLine);
    OutputDebugStringA(sz);
    fputs(sz, stderr);
    DebugBreak();
    return FALSE;
}
