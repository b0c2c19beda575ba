// CGlasscastPlayer: a child window of the output window shows the latest recorded screen picture.
#include "GlasscastPlayer.h"

#include <string.h>


namespace
{
const char kPlayerViewClass[] = "GlasscastPlayerView";

HMODULE GlasscastModule()
{
    HMODULE h = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&GlasscastModule), &h);
    return h;
}
} // namespace

CGlasscastPlayer::CGlasscastPlayer() : m_hView(NULL), m_crBack(0), m_wWidth(0), m_wHeight(0)
{
    InitializeCriticalSection(&m_cs);
}

CGlasscastPlayer::~CGlasscastPlayer()
{
    Uninit();
    DeleteCriticalSection(&m_cs);
}

void CGlasscastPlayer::Note(const std::string& strLine)
{
    EnterCriticalSection(&m_cs);
    m_strJournal += strLine + " @" + std::to_string(GetCurrentThreadId()) + "\n";
    LeaveCriticalSection(&m_cs);
}

std::string CGlasscastPlayer::Journal()
{
    EnterCriticalSection(&m_cs);
    std::string s = m_strJournal;
    LeaveCriticalSection(&m_cs);
    return s;
}

int CGlasscastPlayer::Init(HWND hOutput, COLORREF crBack)
{
    Note("Init");
    Uninit();
    m_crBack = crBack;
    if (hOutput == NULL || !IsWindow(hOutput))
        return 0;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GlasscastModule();
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kPlayerViewClass;
    RegisterClassA(&wc); // a second registration fails harmlessly
    RECT rc;
    GetClientRect(hOutput, &rc);
    m_hView = CreateWindowExA(0, kPlayerViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, rc.right, rc.bottom, hOutput,
                              NULL, GlasscastModule(), NULL);
    if (m_hView == NULL)
        return 0;
    SetWindowLongPtrA(m_hView, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return 1;
}

void CGlasscastPlayer::SetPosition(HWND, RECT rcOutput)
{
    Note("SetPosition " + std::to_string(rcOutput.right - rcOutput.left) + "x" +
         std::to_string(rcOutput.bottom - rcOutput.top));
    if (m_hView != NULL && IsWindow(m_hView))
        MoveWindow(m_hView, 0, 0, rcOutput.right - rcOutput.left, rcOutput.bottom - rcOutput.top, TRUE);
}

void CGlasscastPlayer::Show(int nCmdShow)
{
    Note("Show " + std::to_string(nCmdShow));
    if (m_hView != NULL && IsWindow(m_hView))
        ShowWindow(m_hView, nCmdShow);
}

void CGlasscastPlayer::PlayData(uint32_t dwFlags, const void* pData, int nLength)
{
    Note("PlayData " + std::to_string(dwFlags) + " " + std::to_string(nLength));
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    GlasscastScreenRecord head;
    if (p == NULL || nLength < (int)sizeof(head))
        return;
    memcpy(&head, p, sizeof(head));
    const uint16_t w = head.wWidth, h = head.wHeight;
    // Only a whole picture of a sane size is drawn.
    if (head.dwMagic != GLASSCAST_SCREEN_RECORD_MAGIC || w == 0 || h == 0 || w > GLASSCAST_RECORD_MAX_WIDTH ||
        h > GLASSCAST_RECORD_MAX_HEIGHT || (size_t)nLength != sizeof(head) + (size_t)w * h * 3)
        return;
    const size_t nStride = ((size_t)w * 3 + 3) & ~(size_t)3;
    EnterCriticalSection(&m_cs);
    m_rows.assign(nStride * h, 0);
    for (uint16_t y = 0; y < h; y++)
        memcpy(&m_rows[y * nStride], p + sizeof(head) + (size_t)y * w * 3, (size_t)w * 3);
    m_wWidth = w;
    m_wHeight = h;
    HWND hView = m_hView;
    LeaveCriticalSection(&m_cs);
    if (hView != NULL)
        InvalidateRect(hView, NULL, FALSE);
}

void CGlasscastPlayer::Uninit()
{
    EnterCriticalSection(&m_cs);
    HWND hView = m_hView;
    m_hView = NULL;
    m_rows.clear();
    LeaveCriticalSection(&m_cs);
    if (hView == NULL || !IsWindow(hView))
        return;
    SetWindowLongPtrA(hView, GWLP_USERDATA, 0);
    if (GetWindowThreadProcessId(hView, NULL) == GetCurrentThreadId())
        DestroyWindow(hView);
    else
        PostMessageA(hView, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK CGlasscastPlayer::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CGlasscastPlayer* pPlayer = reinterpret_cast<CGlasscastPlayer*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    if (uMsg == WM_ERASEBKGND)
        return 1;
    if (uMsg == WM_PAINT)
    {
        if (pPlayer != NULL)
            pPlayer->Paint(hWnd);
        else
            ValidateRect(hWnd, NULL);
        return 0;
    }
    // Clicks go to the view beneath (the player's double click).
    if (uMsg == WM_NCHITTEST)
        return HTTRANSPARENT;
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void CGlasscastPlayer::Paint(HWND hWnd)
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
        bmi.bmiHeader.biHeight = -(int)m_wHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(hdc, COLORONCOLOR);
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
