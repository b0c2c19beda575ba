// CFlumecastView: the engine's picture window: its class, painting and picture store.
#include "FlumecastView.h"

#include <string.h>
#include "ModulePath.h"

namespace
{
// Window class name used by both RegisterClassA and CreateWindowExA in Create; the two must name
// the same class or the window cannot be made.
const char kViewClass[] = "FlumecastView";
} // namespace

CFlumecastView::CFlumecastView() : m_hWnd(NULL), m_wWidth(0), m_wHeight(0)
{
    // SetPicture, HasPicture, Destroy and Paint each take this lock around m_rows, the size and
    // m_hWnd, so a picture can be stored from one thread while the window's thread paints.
    InitializeCriticalSection(&m_cs);
}

CFlumecastView::~CFlumecastView()
{
    // Destroy runs before the lock is deleted, because Destroy itself enters it.
    Destroy();
    DeleteCriticalSection(&m_cs);
}

bool CFlumecastView::Create(HWND hParent, const RECT& rc)
{
    // Tears down any earlier window and clears the stored picture, so calling Create twice
    // replaces the window instead of leaving the first one behind.
    Destroy();
    if (!IsWindow(hParent))
        return false;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = FlumecastModule();
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kViewClass;
    RegisterClassA(&wc); // a second registration fails harmlessly
    m_hWnd = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rc.left, rc.top,
                             rc.right - rc.left, rc.bottom - rc.top, hParent, NULL, FlumecastModule(), NULL);
    if (m_hWnd == NULL)
        return false;
    // WndProc reads this pointer back to reach Paint; a WM_PAINT that comes before this line only
    // validates the window, and the picture stays black.
    SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

void CFlumecastView::Destroy()
{
    EnterCriticalSection(&m_cs);
    // The handle is taken and cleared under the lock, so a SetPicture running at the same time no
    // longer invalidates a window that is about to go.
    HWND hWnd = m_hWnd;
    m_hWnd = NULL;
    m_rows.clear();
    m_wWidth = m_wHeight = 0;
    LeaveCriticalSection(&m_cs);
    if (hWnd == NULL || !IsWindow(hWnd))
        return;
    // Clearing the pointer first means a WM_PAINT still queued for the window only validates it
    // and never reaches this object.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    // DestroyWindow works only on the thread that created the window; from any other thread
    // WM_CLOSE is posted, and DefWindowProcA then destroys the window on its own thread.
    if (GetWindowThreadProcessId(hWnd, NULL) == GetCurrentThreadId())
        DestroyWindow(hWnd);
    else
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

void CFlumecastView::Move(const RECT& rc)
{
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CFlumecastView::FillParent()
{
    if (m_hWnd == NULL || !IsWindow(m_hWnd))
        return;
    RECT rc;
    // The parent's client rectangle starts at (0,0), which is also where a child is placed, so the
    // view covers the whole client area.
    GetClientRect(GetParent(m_hWnd), &rc);
    Move(rc);
}

void CFlumecastView::SetPicture(const uint8_t* pRows, uint16_t wWidth, uint16_t wHeight)
{
    // Rows of a 24-bit DIB start on 4-byte boundaries: a width of 5 gives 15 bytes, rounded up to
    // 16; a width of 4 gives exactly 12. The source rows are packed, so they are copied one at a
    // time into the padded rows.
    const size_t nStride = ((size_t)wWidth * 3 + 3) & ~(size_t)3;
    EnterCriticalSection(&m_cs);
    // assign zero-fills, so the padding bytes are 0; a width or height of 0 leaves m_rows empty,
    // and Paint then fills the window black. pRows must hold wWidth * wHeight * 3 bytes.
    m_rows.assign(nStride * wHeight, 0);
    for (uint16_t y = 0; y < wHeight; y++)
        memcpy(&m_rows[y * nStride], pRows + (size_t)y * wWidth * 3, (size_t)wWidth * 3);
    m_wWidth = wWidth;
    m_wHeight = wHeight;
    HWND hWnd = m_hWnd;
    LeaveCriticalSection(&m_cs);
    // Invalidation comes after the lock is left, since the Paint it triggers takes the same lock.
    if (hWnd != NULL)
        InvalidateRect(hWnd, NULL, FALSE);
}

bool CFlumecastView::HasPicture()
{
    EnterCriticalSection(&m_cs);
    const bool b = !m_rows.empty();
    LeaveCriticalSection(&m_cs);
    return b;
}

LRESULT CALLBACK CFlumecastView::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CFlumecastView* pView = reinterpret_cast<CFlumecastView*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // Returning 1 reports the background as erased; Paint covers the whole client area itself, so
    // skipping the erase avoids a flash.
    if (uMsg == WM_ERASEBKGND)
        return 1;
    if (uMsg == WM_PAINT)
    {
        if (pView != NULL)
            pView->Paint(hWnd);
        else
            ValidateRect(hWnd, NULL);
        return 0;
    }
    // Clicks and moves over the picture belong to the page beneath.
    if (uMsg == WM_NCHITTEST)
        return HTTRANSPARENT;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void CFlumecastView::Paint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    EnterCriticalSection(&m_cs);
    if (!m_rows.empty())
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = m_wWidth;
        // A negative height makes the DIB top-down, which matches the order in which SetPicture
        // copied the rows.
        bmi.bmiHeader.biHeight = -(int)m_wHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        // COLORONCOLOR drops pixels when the picture is shrunk instead of blending them.
        SetStretchBltMode(hdc, COLORONCOLOR);
        // The client rectangle's left and top are 0, so right and bottom are its size; the whole
        // picture is stretched over it.
        StretchDIBits(hdc, 0, 0, rc.right, rc.bottom, 0, 0, m_wWidth, m_wHeight, m_rows.data(), &bmi, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    else
        FillRect(hdc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
    LeaveCriticalSection(&m_cs);
    EndPaint(hWnd, &ps);
}
