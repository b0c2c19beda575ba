// CPictureView: the picture window's class, painting and picture store.
#include "StandInPictureView.h"

#include <string.h>

#include "StandInJournal.h"

namespace standin
{
CPictureView::CPictureView(const char* pszClass, DWORD dwStyle, bool bClickThrough)
    : m_pszClass(pszClass), m_dwStyle(dwStyle), m_bClickThrough(bClickThrough), m_hWnd(NULL), m_wWidth(0),
      m_wHeight(0), m_crBack(RGB(0, 0, 0))
{
    InitializeCriticalSection(&m_cs);
}

CPictureView::~CPictureView()
{
    // Destroying also clears the window's pointer back to this object, so its WndProc no longer
    // reaches it.
    Destroy();
    DeleteCriticalSection(&m_cs);
}

bool CPictureView::Create(HWND hParent, const RECT& rc)
{
    // Destroying first drops any earlier window and its picture, so a new window always starts
    // with its background.
    Destroy();
    // A NULL or dead parent fails before anything is registered or created.
    if (!IsWindow(hParent))
        return false;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ThisModule();
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = m_pszClass;
    RegisterClassA(&wc); // a second registration fails harmlessly
    HWND hWnd = CreateWindowExA(0, m_pszClass, "", m_dwStyle, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, hParent, NULL, ThisModule(), NULL);
    if (hWnd == NULL)
        return false;
    // The object pointer is set only after creation, so messages sent during CreateWindowExA find
    // no view and get the plain handling in WndProc.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // m_hWnd is written under the lock because SetPicture reads it from other threads.
    EnterCriticalSection(&m_cs);
    m_hWnd = hWnd;
    LeaveCriticalSection(&m_cs);
    return true;
}

void CPictureView::Destroy()
{
    EnterCriticalSection(&m_cs);
    HWND hWnd = m_hWnd;
    // The handle is taken and cleared under the lock, so a concurrent SetPicture either
    // invalidates the old window or none.
    m_hWnd = NULL;
    m_rows.clear();
    m_wWidth = m_wHeight = 0;
    LeaveCriticalSection(&m_cs);
    if (hWnd == NULL || !IsWindow(hWnd))
        return;
    // Unlinks the object before the window goes, so paints of a window whose close is still
    // pending do not touch this object.
    SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    // DestroyWindow works only on the thread that owns the window; any other thread asks it to
    // close, and DefWindowProcA destroys it on WM_CLOSE.
    if (GetWindowThreadProcessId(hWnd, NULL) == GetCurrentThreadId())
        DestroyWindow(hWnd);
    else
        PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

void CPictureView::Move(const RECT& rc)
{
    if (m_hWnd != NULL && IsWindow(m_hWnd))
        MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CPictureView::FillParent()
{
    if (m_hWnd == NULL || !IsWindow(m_hWnd))
        return;
    RECT rc;
    // The parent's client rectangle starts at 0,0, the origin of the child's coordinates, so the
    // window covers that area exactly.
    GetClientRect(GetParent(m_hWnd), &rc);
    Move(rc);
}

void CPictureView::SetBackground(COLORREF crBack)
{
    EnterCriticalSection(&m_cs);
    m_crBack = crBack;
    LeaveCriticalSection(&m_cs);
}

void CPictureView::SetPicture(const uint8_t* pRows, uint16_t wWidth, uint16_t wHeight)
{
    // Rows are padded to a multiple of four bytes, as DIBs require: a width of 5 gives 15 bytes,
    // padded to 16.
    const size_t nStride = ((size_t)wWidth * 3 + 3) & ~(size_t)3;
    EnterCriticalSection(&m_cs);
    // The padding bytes are zeroed; pRows must hold wWidth * 3 * wHeight bytes.
    m_rows.assign(nStride * wHeight, 0);
    for (uint16_t y = 0; y < wHeight; y++)
        memcpy(&m_rows[y * nStride], pRows + (size_t)y * wWidth * 3, (size_t)wWidth * 3);
    m_wWidth = wWidth;
    m_wHeight = wHeight;
    // The handle is copied under the lock and the window is invalidated after the lock is
    // released; FALSE skips erasing.
    HWND hWnd = m_hWnd;
    LeaveCriticalSection(&m_cs);
    if (hWnd != NULL)
        InvalidateRect(hWnd, NULL, FALSE);
}

bool CPictureView::HasPicture()
{
    EnterCriticalSection(&m_cs);
    const bool b = !m_rows.empty();
    LeaveCriticalSection(&m_cs);
    return b;
}

LRESULT CALLBACK CPictureView::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CPictureView* pView = reinterpret_cast<CPictureView*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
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
    if (uMsg == WM_NCHITTEST && pView != NULL && pView->m_bClickThrough)
        return HTTRANSPARENT;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void CPictureView::Paint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    // The lock is held through drawing, so SetPicture cannot replace the rows while they are read.
    EnterCriticalSection(&m_cs);
    if (!m_rows.empty())
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = m_wWidth;
        // A negative height tells GDI that the rows run top-down, as SetPicture stores them.
        bmi.bmiHeader.biHeight = -(int)m_wHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(hdc, COLORONCOLOR);
        // Stretches the whole picture over the whole client area without keeping its aspect ratio;
        // COLORONCOLOR drops rows and columns rather than blending them.
        StretchDIBits(hdc, 0, 0, rc.right, rc.bottom, 0, 0, m_wWidth, m_wHeight, m_rows.data(), &bmi, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    else
    {
        HBRUSH hBrush = CreateSolidBrush(m_crBack);
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }
    LeaveCriticalSection(&m_cs);
    EndPaint(hWnd, &ps);
}
} // namespace standin
