// CSonoveilRenderer: the renderer of one media id: a child window showing a generated picture and a clock.
#include "SonoveilRenderer.h"

#include "DeviceList.h"

#include <stdio.h>
#include <string.h>

namespace
{
const char kClass[] = "SonoveilRenderer";
const UINT_PTR kTimer = 1;

// The bytes of a 24-bit picture's rows, each padded to four bytes as a DIB's are.
size_t PictureBytes(int nWidth, int nHeight)
{
    // Width 5 gives 15 row bytes padded to 16, so a 5x2 picture takes 32 bytes.
    return size_t((nWidth * 3 + 3) & ~3) * size_t(nHeight);
}

void FillFormat(BITMAPINFOHEADER* pHeader, int nWidth, int nHeight)
{
    memset(pHeader, 0, sizeof(*pHeader));
    pHeader->biSize = sizeof(BITMAPINFOHEADER);
    pHeader->biWidth = nWidth;
    // A positive height makes the DIB bottom-up.
    pHeader->biHeight = nHeight;
    pHeader->biPlanes = 1;
    pHeader->biBitCount = 24;
    pHeader->biCompression = BI_RGB;
    pHeader->biSizeImage = DWORD(PictureBytes(nWidth, nHeight));
}

void RegisterOnce(WNDPROC pfn)
{
    static LONG bDone = 0;
    // The first caller registers the class; later callers return at once, even if that
    // registration failed.
    if (InterlockedExchange(&bDone, 1))
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = pfn;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kClass;
    RegisterClassA(&wc);
}
} // namespace

CSonoveilRenderer::CSonoveilRenderer(uint16_t wMediaID, HWND hVideo, UINT uMsg)
    : m_wMediaID(wMediaID), m_hVideo(hVideo), m_uMsg(uMsg)
{
    InitializeCriticalSection(&m_cs);
    RegisterOnce(WndProc);
    RECT rc = {0, 0, kWidth, kHeight};
    // The child fills the video window's client area, or kWidth by kHeight when there is no
    // window.
    if (hVideo && IsWindow(hVideo))
        GetClientRect(hVideo, &rc);
    m_hWnd = CreateWindowExA(0, kClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, rc.right,
                             rc.bottom, hVideo, NULL, GetModuleHandleA(NULL), NULL);
    if (m_hWnd)
    {
        // Stored so WndProc can find the object; messages sent during CreateWindowExA arrive
        // before this and see null, which is why WndProc checks p.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // This 200 ms timer drives the repaints, the one-time notification and the frame sink.
        SetTimer(m_hWnd, kTimer, 200, NULL);
    }
}

CSonoveilRenderer::~CSonoveilRenderer()
{
    if (m_hWnd)
    {
        KillTimer(m_hWnd, kTimer);
        // Cleared before DestroyWindow, so messages sent while the window is destroyed no longer
        // reach this object.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd);
    }
    DeleteCriticalSection(&m_cs);
}

LRESULT CALLBACK CSonoveilRenderer::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CSonoveilRenderer* p = reinterpret_cast<CSonoveilRenderer*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (uMsg)
    {
    case WM_ERASEBKGND:
        // Erasing is skipped because WM_PAINT fills the whole client area with the picture, which
        // avoids a blank flash before it.
        return 1;
    case WM_NCHITTEST:
        // Clicks on the picture belong to the video window (its menu, zoom and drag).
        return HTTRANSPARENT;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = BeginPaint(hWnd, &ps);
        RECT rc;
        GetClientRect(hWnd, &rc);
        if (p && rc.right > 0 && rc.bottom > 0)
        {
            // Drawn off screen, so the clock does not flicker.
            HDC hMem = CreateCompatibleDC(hDC);
            HBITMAP hBmp = CreateCompatibleBitmap(hDC, rc.right, rc.bottom);
            HGDIOBJ hOld = SelectObject(hMem, hBmp);
            p->Paint(hMem, rc.right, rc.bottom);
            BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
            SelectObject(hMem, hOld);
            DeleteObject(hBmp);
            DeleteDC(hMem);
        }
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_TIMER:
        // Only this renderer's timer id is handled; other timers are swallowed.
        if (p && wParam == kTimer)
            p->OnTimer();
        return 0;
    default:
        return DefWindowProcA(hWnd, uMsg, wParam, lParam);
    }
}

void CSonoveilRenderer::OnTimer()
{
    InvalidateRect(m_hWnd, NULL, FALSE);
    // Posts uMsg to the video window at most once per renderer; a recorded renderer waits until
    // ShowRecorded has run.
    if (!m_bPosted && m_hVideo && m_uMsg && (!m_bRecorded || m_bHaveRecorded))
    {
        m_bPosted = true;
        PostMessageA(m_hVideo, m_uMsg, 0, 0);
    }
    EnterCriticalSection(&m_cs);
    ISonoveilFrameSink* pSink = m_pSink;
    void* pContext = m_pSinkContext;
    LeaveCriticalSection(&m_cs);
    std::string bits;
    BITMAPINFOHEADER bih;
    // Each tick renders a fresh picture at the size PictureSize reads at that moment, so a change
    // in the INI shows in the next frame.
    if (pSink && RenderFrame(bits, &bih))
        pSink->OnVideoFrame(pContext, bih.biWidth, bih.biHeight, bits.data(), int(bits.size()));
}

void CSonoveilRenderer::Paint(HDC hDC, int nWidth, int nHeight) const
{
    // A colour of its own per media id.
    COLORREF crBack =
        RGB(40 + (m_wMediaID * 53) % 120, 40 + (m_wMediaID * 97) % 120, 60 + (m_wMediaID * 31) % 120);
    // Media id 1 gives RGB 93, 137, 91; the red and green channels stay within 40..159 and the
    // blue within 60..179.
    HBRUSH hBrush = CreateSolidBrush(crBack);
    RECT rc = {0, 0, nWidth, nHeight};
    FillRect(hDC, &rc, hBrush);
    DeleteObject(hBrush);
    EnterCriticalSection(const_cast<CRITICAL_SECTION*>(&m_cs));
    std::string text = m_strText;
    bool bShow = m_bShowText;
    std::string recorded = m_strRecordedCaption;
    uint32_t dwRecorded = m_dwRecordedTime;
    LeaveCriticalSection(const_cast<CRITICAL_SECTION*>(&m_cs));
    char szLine[96];
    // Text order: the overlay text when it is shown and non-empty, else the recorded caption for a
    // recorded renderer, else "Media" and the id.
    if ((text.empty() || !bShow) && m_bRecorded && !recorded.empty())
        text = recorded;
    if (text.empty() || !bShow)
    {
        snprintf(szLine, sizeof(szLine), "Media %u", m_wMediaID);
        text = szLine;
    }
    SYSTEMTIME st;
    GetLocalTime(&st);
    // A recorded renderer shows the record's time in milliseconds as a duration, so 3723000 gives
    // 01:02:03 and hours are not wrapped at 24; a live renderer shows the local time.
    if (m_bRecorded)
        snprintf(szLine, sizeof(szLine), "%02u:%02u:%02u", (unsigned)(dwRecorded / 3600000),
                 (unsigned)(dwRecorded / 60000 % 60), (unsigned)(dwRecorded / 1000 % 60));
    else
        snprintf(szLine, sizeof(szLine), "%02u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, RGB(255, 255, 255));
    // The name sits in the 24-pixel band just above the middle, and the clock in the band just
    // below.
    RECT rcName = {4, nHeight / 2 - 24, nWidth - 4, nHeight / 2};
    DrawTextA(hDC, text.c_str(), -1, &rcName, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    RECT rcClock = {4, nHeight / 2, nWidth - 4, nHeight / 2 + 24};
    DrawTextA(hDC, szLine, -1, &rcClock, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

bool CSonoveilRenderer::RenderFrame(std::string& bits, BITMAPINFOHEADER* pFormat) const
{
    const std::pair<int, int> size = CDeviceList::PictureSize();
    BITMAPINFO bi = {};
    FillFormat(&bi.bmiHeader, size.first, size.second);
    *pFormat = bi.bmiHeader;
    void* pBits = nullptr;
    HDC hScreen = GetDC(NULL);
    HDC hMem = CreateCompatibleDC(hScreen);
    // A DIB section lets Paint draw with GDI while its bytes stay readable through pBits.
    HBITMAP hBmp = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, NULL, 0);
    ReleaseDC(NULL, hScreen);
    bool bOk = hMem && hBmp && pBits;
    if (bOk)
    {
        HGDIOBJ hOld = SelectObject(hMem, hBmp);
        Paint(hMem, size.first, size.second);
        // GDI may batch drawing; the flush makes sure the pixels are in pBits before they are
        // copied.
        GdiFlush();
        // The copy length matches biSizeImage, with padded rows in bottom-up order.
        bits.assign(static_cast<const char*>(pBits), PictureBytes(size.first, size.second));
        SelectObject(hMem, hOld);
    }
    if (hBmp)
        DeleteObject(hBmp);
    if (hMem)
        DeleteDC(hMem);
    // On failure pFormat is still filled, but bits is left unchanged.
    return bOk;
}

void CSonoveilRenderer::MoveTo(const RECT* pRect)
{
    if (pRect && m_hWnd)
        MoveWindow(m_hWnd, pRect->left, pRect->top, pRect->right - pRect->left, pRect->bottom - pRect->top,
                   TRUE);
}

void CSonoveilRenderer::Repaint()
{
    if (m_hWnd)
        InvalidateRect(m_hWnd, NULL, FALSE);
}

int CSonoveilRenderer::SaveSnapshot(const char* pszPath)
{
    std::string bits;
    BITMAPINFOHEADER bih;
    if (!pszPath || !RenderFrame(bits, &bih))
        return 0;
    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    // The pixels follow the two headers directly, 14 plus 40 bytes in.
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = DWORD(bfh.bfOffBits + bits.size());
    FILE* f = fopen(pszPath, "wb");
    if (!f)
        return 0;
    bool bOk = fwrite(&bfh, sizeof(bfh), 1, f) == 1 && fwrite(&bih, sizeof(bih), 1, f) == 1 &&
               fwrite(bits.data(), 1, bits.size(), f) == bits.size();
    // A failed close also counts as failure, and a partly written file is removed.
    bOk = fclose(f) == 0 && bOk;
    if (!bOk)
        DeleteFileA(pszPath);
    return bOk ? 1 : 0;
}

std::string CSonoveilRenderer::GetCaption() const
{
    EnterCriticalSection(&m_cs);
    std::string text = m_strText;
    LeaveCriticalSection(&m_cs);
    // Without overlay text the caption is the media id in decimal, such as "7"; unlike Paint, this
    // ignores whether the text is shown.
    return text.empty() ? std::to_string(m_wMediaID) : text;
}

void CSonoveilRenderer::SetOverlayText(const char* pszText, int, int, int bShow)
{
    EnterCriticalSection(&m_cs);
    // A null pointer clears the text; the two middle arguments are ignored.
    m_strText = pszText ? pszText : "";
    m_bShowText = bShow != 0;
    LeaveCriticalSection(&m_cs);
    Repaint();
}

void CSonoveilRenderer::SetFrameSink(ISonoveilFrameSink* pSink, void* pContext)
{
    EnterCriticalSection(&m_cs);
    m_pSink = pSink;
    m_pSinkContext = pContext;
    LeaveCriticalSection(&m_cs);
}

int CSonoveilRenderer::GetVideoFormat(BITMAPINFOHEADER* pHeader)
{
    if (!pHeader)
        return 0;
    const std::pair<int, int> size = CDeviceList::PictureSize();
    // Reads the INI again, so this matches the frames only while PictureSize does not change
    // between calls.
    FillFormat(pHeader, size.first, size.second);
    return 1;
}

void CSonoveilRenderer::ShowRecorded(const char* pszCaption, uint32_t dwTime)
{
    EnterCriticalSection(&m_cs);
    m_strRecordedCaption = pszCaption != NULL ? pszCaption : "";
    m_dwRecordedTime = dwTime;
    LeaveCriticalSection(&m_cs);
    // Lets OnTimer post the one-time notification for a recorded renderer.
    m_bHaveRecorded = true;
    if (m_hWnd)
        InvalidateRect(m_hWnd, NULL, FALSE);
}
