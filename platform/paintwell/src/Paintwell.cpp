// Paintwell.dll: the preview renderer stand-in. A window is registered as a renderer (a small id); each
// frame is scaled (nearest neighbour) to the window's client area and drawn into it from the caller's
// thread.
#include <windows.h>

#include <vector>

#include "Paintwell.h"
#include "PixelFormats.h"

namespace
{
// Renderer ids run from 1 to MAX_RENDERERS and use slot id-1, leaving 0 free to mean none.
const int MAX_RENDERERS = 16;

struct Renderer
{
    HWND hWnd;
    bool bReady;
    pixels::FrameReader reader;
    std::vector<DWORD> pixels;
    LONG lFrames;
};

// A slot is in use while its hWnd is set; Destroy clears hWnd and the next Create reuses the slot.
Renderer g_renderers[MAX_RENDERERS];
CRITICAL_SECTION g_cs;

struct Lock
{
    Lock() { EnterCriticalSection(&g_cs); }
    ~Lock() { LeaveCriticalSection(&g_cs); }
};

// Null for ids out of range and for freed slots, so every export ignores stale or invalid ids.
Renderer* Find(INT32 n)
{
    return n >= 1 && n <= MAX_RENDERERS && g_renderers[n - 1].hWnd ? &g_renderers[n - 1] : NULL;
}
} // namespace

extern "C"
{

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID)
{
    if (dwReason == DLL_PROCESS_ATTACH)
        InitializeCriticalSection(&g_cs);
    return TRUE;
}

__declspec(dllexport) INT32 WINAPI PaintwellCreate(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return 0;
    Lock lock;
    // Takes the lowest free slot; answers 0 when all slots are in use.
    for (int i = 0; i < MAX_RENDERERS; i++)
    {
        if (!g_renderers[i].hWnd)
        {
            g_renderers[i].hWnd = hWnd;
            g_renderers[i].bReady = false;
            g_renderers[i].lFrames = 0;
            return i + 1;
        }
    }
    return 0;
}

__declspec(dllexport) void WINAPI PaintwellDestroy(INT32 nRenderer)
{
    Lock lock;
    if (Renderer* r = Find(nRenderer))
    {
        r->hWnd = NULL;
        r->bReady = false;
        r->pixels.clear();
    }
}

__declspec(dllexport) INT32 WINAPI PaintwellFramesDrawn(INT32 nRenderer)
{
    Lock lock;
    Renderer* r = Find(nRenderer);
    return r ? r->lFrames : 0;
}

__declspec(dllexport) void WINAPI PaintwellPrepare(INT32 nRenderer, BITMAPINFOHEADER* pFormat)
{
    Lock lock;
    Renderer* r = Find(nRenderer);
    if (r && pFormat)
        r->bReady = r->reader.Prepare(*pFormat) != FALSE;
}

__declspec(dllexport) void WINAPI PaintwellDraw(INT32 nRenderer, const BYTE* pFrame, INT32 nLength)
{
    Lock lock;
    Renderer* r = Find(nRenderer);
    // Frames shorter than the prepared format's frame size are dropped without counting.
    if (!r || !r->bReady || !pFrame || nLength < r->reader.FrameBytes())
        return;
    RECT rc;
    if (!GetClientRect(r->hWnd, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return;
    int w = rc.right, h = rc.bottom;
    r->pixels.resize((size_t)w * h);
    for (int y = 0; y < h; y++)
    {
        // Nearest neighbour by integer division: a 240-row frame in a 480-pixel-high client maps
        // y=479 to row 479*240/480 = 239.
        int sy = y * r->reader.Height() / h;
        for (int x = 0; x < w; x++)
            r->pixels[(size_t)y * w + x] = pixels::YuvToRgb(r->reader.At(pFrame, x * r->reader.Width() / w, sy));
    }
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    // A negative height makes the DIB top-down, matching the row order in which pixels was filled.
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC hdc = GetDC(r->hWnd);
    if (hdc)
    {
        SetDIBitsToDevice(hdc, 0, 0, w, h, 0, 0, 0, h, r->pixels.data(), &bmi, DIB_RGB_COLORS);
        ReleaseDC(r->hWnd, hdc);
    }
    // Counts every frame that was scaled, also when GetDC failed and nothing reached the window.
    r->lFrames++;
}

} // extern "C"
