// LensgrabDemo.exe [ms]: loads Lensgrab.dll as an outside program does, lists the capture devices (a test
// source of our own is registered in the process, since Wine has no camera), captures from the first at
// 640x480 with its preview in a window and counts the encoded packets; ends after ms when given (exit code 0
// when it started, previewed, delivered packets and destroyed its capture object).
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "FrameSourceRegistration.h"
#include "MediaTypes.h"
#include "Paintwell.h"
#include "lensgrab/Lensgrab.h"

namespace
{
// The subtype GUID is built the way DirectShow builds one from a four-character code: the code in
// the first field, followed by the shared media-subtype suffix.
const GUID SUBTYPE_I420 = {MAKEFOURCC('I', '4', '2', '0'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const UINT_PTR TIMER_STATUS = 1;
const UINT_PTR TIMER_END = 2;

// These counters are written on the library's encode thread and read by the status timer on the
// window thread, so they use interlocked updates.
volatile LONG g_lPackets = 0;
volatile LONG g_lKeyFrames = 0;
// Flags byte in bits 0-7, GOP count in bits 8-15, frame-in-GOP in bits 16-23.
volatile LONG g_lLastHeader = 0; // flags byte and the two counters

HWND g_hStatus = NULL;
HWND g_hDevices = NULL;

void __cdecl OnPacket(void*, const BYTE* p, INT32 n, INT32 bKey)
{
    InterlockedIncrement(&g_lPackets);
    if (bKey)
        InterlockedIncrement(&g_lKeyFrames);
    // Three header bytes are read only when the packet is at least that long.
    if (n >= 3)
        InterlockedExchange(&g_lLastHeader, (LONG)(p[2] | (p[0] << 8) | (p[1] << 16)));
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_TIMER:
        // Destroying the window posts the quit message, which ends the message loop and runs the
        // teardown in WinMain.
        if (wParam == TIMER_END)
            DestroyWindow(hWnd);
        else
        {
            LONG h = g_lLastHeader;
            char sz[160];
            // Example: flags 0xC9 decode as size code 1, codec type 1, with the key bit (0x40) and
            // bit 7 set; the GOP count sits in the second byte of h.
            snprintf(sz, sizeof(sz), "Packets: %ld   key frames: %ld   last header: size code %ld, codec type %ld, gop %ld",
                     (long)g_lPackets, (long)g_lKeyFrames, (long)(h & 7), (long)((h >> 3) & 7), (long)((h >> 8) & 0xFF));
            SetWindowTextA(g_hStatus, sz);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// Lensgrab.dll exports by ordinal only, so the number is passed as an integer resource name. The
// cast through void* turns the FARPROC into the typed pointer.
template <class T> T Ordinal(HMODULE h, int n)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(h, MAKEINTRESOURCEA(n))));
}
} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pszCmdLine, int)
{
    // A missing or non-numeric argument gives 0, which sets no end timer. The demo then runs until
    // the window is closed.
    int nMs = pszCmdLine && *pszCmdLine ? atoi(pszCmdLine) : 0;
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    // The test source stays registered while this object lives, that is, until WinMain returns. It
    // offers 640x480 YUY2 and 320x240 I420.
    CFrameSourceRegistration camera(
        {{640, 480, 16, MEDIASUBTYPE_YUY2, MAKEFOURCC('Y', 'U', 'Y', '2')},
         {320, 240, 12, SUBTYPE_I420, MAKEFOURCC('I', '4', '2', '0')}},
        L"Lensgrab Demo Camera");
    HMODULE hLib = LoadLibraryA("Lensgrab.dll");
    HMODULE hPaint = LoadLibraryA("Paintwell.dll");
    if (!hLib || !hPaint)
        return 1;
    // Ordinal 22 initialises the library before any other export is called.
    Ordinal<PFN_LensgrabInit>(hLib, 22)();

    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "LensgrabDemo";
    RegisterClassA(&wc);
    HWND hMain = CreateWindowA("LensgrabDemo", "Lensgrab demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 880, 580,
                               NULL, NULL, hInstance, NULL);
    HWND hLabel = CreateWindowA("STATIC", "Capture devices:", WS_CHILD | WS_VISIBLE, 10, 10, 190, 20, hMain, NULL,
                                hInstance, NULL);
    g_hDevices = CreateWindowA("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 32, 190, 120, hMain, NULL,
                               hInstance, NULL);
    HWND hPreview = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 210, 10, 640, 480, hMain, NULL,
                                  hInstance, NULL);
    g_hStatus = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 500, 840, 20, hMain, NULL, hInstance, NULL);
    (void)hLabel;

    int nDevices = Ordinal<PFN_LensgrabGetDevicesCount>(hLib, 5)();
    // The index stays -1 when no device carries the test source's name.
    int nCamera = -1;
    for (int i = 0; i < nDevices; i++)
    {
        char sz[256];
        if (Ordinal<PFN_LensgrabGetDevicesName>(hLib, 4)(i, sz, sizeof(sz)))
        {
            SendMessageA(g_hDevices, LB_ADDSTRING, 0, (LPARAM)sz);
            if (strcmp(sz, "Lensgrab Demo Camera") == 0)
                nCamera = i;
        }
    }
    // The renderer draws into the 640x480 preview area. Its id goes to LensgrabCreate, and the
    // capture object passes it to the preview calls.
    INT32 nRenderer = Ordinal<PFN_PaintwellCreate>(hPaint, 1)(hPreview);
    // The fourth argument must be the header's access string exactly; the user pointer is NULL.
    LensgrabHandle h = Ordinal<PFN_LensgrabCreate>(hLib, 1)(0, NULL, OnPacket, LENSGRAB_ACCESS_STRING, nRenderer);
    CaptureParams p = {};
    p.nDevice = nCamera;
    p.nWidth = 640;
    p.nHeight = 480;
    // Mode 2 encodes frames without the 320x240 conversion. nMaxBitrate is left at 0, which
    // switches pacing off.
    p.nCodec = 1;
    p.nFrameRate = 15;
    p.nBitRate = 512000;
    p.nMode = 2;
    // Encoding is enabled before the start, so CompressFrame does not skip the first frames.
    Ordinal<PFN_LensgrabEnableEncode>(hLib, 3)(h, 1);
    bool bStarted = Ordinal<PFN_LensgrabStartCapture>(hLib, 25)(h, &p) != 0;
    if (!bStarted)
        SetWindowTextA(g_hStatus, "The capture did not start.");
    // The status line is refreshed every 250 ms from the counters.
    SetTimer(hMain, TIMER_STATUS, 250, NULL);
    if (nMs > 0)
        SetTimer(hMain, TIMER_END, (UINT)nMs, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Both calls take the handle's address. The exit code counts a handle that is still non-NULL
    // after destroy as failure 5.
    Ordinal<PFN_LensgrabStopCapture>(hLib, 21)(&h);
    Ordinal<PFN_LensgrabDestroy>(hLib, 2)(&h);
    // The drawn-frame count is read before the renderer is destroyed. A count of 0 gives exit code
    // 3.
    LONG lDrawn = Ordinal<PFN_PaintwellFramesDrawn>(hPaint, 3)(nRenderer);
    Ordinal<PFN_PaintwellDestroy>(hPaint, 2)(nRenderer);
    CoUninitialize();
    // For a timed run: whether the capture started, previewed and delivered packets.
    return !bStarted ? 2 : lDrawn == 0 ? 3 : g_lPackets == 0 ? 4 : h != NULL ? 5 : 0;
}
