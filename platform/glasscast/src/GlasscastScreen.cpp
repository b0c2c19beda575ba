// CGlasscastScreen: login, sending, viewing and key relay of one screen object over the screen server.
#include "GlasscastScreen.h"
#include "ScreenGrab.h"

#include <stdarg.h>
#include <stdio.h>
#include "ScreenProtocol.h"
#include "WirelatchFrame.h"

using namespace screenproto;

namespace
{
const char kViewClass[] = "GlasscastView";
// Pictures a second while sending, and the largest picture sent (bigger areas are scaled down).
const DWORD kCaptureIntervalMs = 250;
const int kMaxSendWidth = 1024;
const int kMaxSendHeight = 768;

HMODULE ThisModule()
{
    HMODULE h = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &h);
    return h;
}

// Appends a line to log\Glasscast.log beside the DLL when that folder exists.
void AppendLog(const std::string& strLine)
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(ThisModule(), szPath, MAX_PATH);
    std::string strFile(szPath, n);
    size_t nSlash = strFile.find_last_of("\\/");
    strFile = (nSlash == std::string::npos ? std::string() : strFile.substr(0, nSlash + 1)) + "log\\Glasscast.log";
    HANDLE h = CreateFileA(strFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return;
    char szHead[64];
    snprintf(szHead, sizeof(szHead), "[%lu] ", (unsigned long)GetCurrentProcessId());
    std::string strOut = szHead + strLine + "\r\n";
    DWORD dwWritten = 0;
    WriteFile(h, strOut.data(), (DWORD)strOut.size(), &dwWritten, NULL);
    CloseHandle(h);
}

LRESULT CALLBACK ViewProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    CGlasscastScreen* pScreen = reinterpret_cast<CGlasscastScreen*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    switch (uMsg)
    {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (pScreen != NULL)
        {
            pScreen->PaintView(hWnd);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

void RegisterViewClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ViewProc;
    wc.hInstance = ThisModule();
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kViewClass;
    RegisterClassA(&wc); // a second registration fails harmlessly
}

} // namespace

CGlasscastScreen::CGlasscastScreen()
    : m_pSink(NULL), m_wPort(0), m_wUserID(0), m_dwAccess(0), m_socket(INVALID_SOCKET), m_hNet(NULL),
      m_lStopNet(0), m_hCapture(NULL), m_lStopCapture(0), m_bSending(false), m_bSendControl(false),
      m_bSuspended(false), m_bSentOne(false), m_rcSend(), m_bViewing(false), m_bReceivedOne(false), m_wViewed(0),
      m_bControl(0), m_hView(NULL), m_crBack(0), m_wPicWidth(0), m_wPicHeight(0)
{
    InitializeCriticalSection(&m_lock);
    InitializeCriticalSection(&m_sendLock);
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
}

CGlasscastScreen::~CGlasscastScreen()
{
    Logout();
    DeleteCriticalSection(&m_sendLock);
    DeleteCriticalSection(&m_lock);
    WSACleanup();
}

void CGlasscastScreen::Note(const char* pszFormat, ...)
{
    char szLine[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    szLine[sizeof(szLine) - 1] = 0;
    EnterCriticalSection(&m_lock);
    m_journal.push_back(szLine);
    LeaveCriticalSection(&m_lock);
    AppendLog(std::string("Glasscast ") + szLine);
}

std::string CGlasscastScreen::Journal()
{
    EnterCriticalSection(&m_lock);
    std::string strOut;
    for (const std::string& s : m_journal)
        strOut += s + "\n";
    LeaveCriticalSection(&m_lock);
    return strOut;
}

bool CGlasscastScreen::SendMessageBody(const void* pData, size_t nLength)
{
    EnterCriticalSection(&m_sendLock);
    const bool bOk = m_socket != INVALID_SOCKET && wirelatch::SendFrame(m_socket, pData, (uint32_t)nLength);
    LeaveCriticalSection(&m_sendLock);
    return bOk;
}

int CGlasscastScreen::Login(const char* pszServer, WORD wPort, WORD wUserID, DWORD dwAccess, IScreenEvent* pSink)
{
    Logout();
    Note("Login %s:%u user=%u", pszServer != NULL ? pszServer : "", wPort, wUserID);
    if (pszServer == NULL || pszServer[0] == 0 || wPort == 0)
        return 0;
    m_strServer = pszServer;
    m_wPort = wPort;
    m_wUserID = wUserID;
    m_dwAccess = dwAccess;
    m_pSink = pSink;
    m_lStopNet = 0;
    m_hNet = CreateThread(NULL, 0, NetThread, this, 0, NULL);
    return m_hNet != NULL ? 1 : 0;
}

void CGlasscastScreen::Logout()
{
    if (m_hNet == NULL && m_socket == INVALID_SOCKET)
        return;
    Stop();
    CloseConnection();
    Note("Logout");
}

void CGlasscastScreen::CloseConnection()
{
    InterlockedExchange(&m_lStopNet, 1);
    EnterCriticalSection(&m_sendLock);
    if (m_socket != INVALID_SOCKET)
        shutdown(m_socket, SD_BOTH);
    LeaveCriticalSection(&m_sendLock);
    if (m_hNet != NULL)
    {
        WaitForSingleObject(m_hNet, INFINITE);
        CloseHandle(m_hNet);
        m_hNet = NULL;
    }
    EnterCriticalSection(&m_sendLock);
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    m_socket = INVALID_SOCKET;
    LeaveCriticalSection(&m_sendLock);
}

DWORD WINAPI CGlasscastScreen::NetThread(LPVOID p)
{
    static_cast<CGlasscastScreen*>(p)->RunNet();
    return 0;
}

void CGlasscastScreen::RunNet()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(m_wPort);
    addr.sin_addr.s_addr = inet_addr(m_strServer.c_str());
    if (addr.sin_addr.s_addr == INADDR_NONE)
    {
        hostent* pHost = gethostbyname(m_strServer.c_str());
        if (pHost != NULL && pHost->h_length == 4)
            memcpy(&addr.sin_addr, pHost->h_addr_list[0], 4);
    }
    if (s == INVALID_SOCKET || connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    {
        if (s != INVALID_SOCKET)
            closesocket(s);
        Note("Login failed: no connection");
        if (m_pSink != NULL && !m_lStopNet)
            m_pSink->OnScreenLogin(-1);
        return;
    }
    EnterCriticalSection(&m_sendLock);
    m_socket = s;
    LeaveCriticalSection(&m_sendLock);
    uint8_t login[8] = {LOGIN, 0};
    Put16(login + 2, m_wUserID);
    Put32(login + 4, m_dwAccess);
    SendMessageBody(login, sizeof(login));

    wirelatch::FrameReader reader(s, &m_lStopNet);
    std::vector<char> message;
    while (!m_lStopNet && reader.Read(message))
        OnServerMessage(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    if (!m_lStopNet)
        Note("Connection ended");
}

void CGlasscastScreen::OnServerMessage(const uint8_t* p, size_t n)
{
    if (!WellFormed(p, n))
    {
        Note("Dropped a message of %u bytes", (unsigned)n);
        return;
    }
    switch (p[0])
    {
    case LOGIN_REPLY:
    {
        const int nResult = (int)Get32(p + 4);
        Note("Logged in result=%d", nResult);
        if (m_pSink != NULL)
            m_pSink->OnScreenLogin(nResult);
        break;
    }
    case PICTURE:
    {
        const uint16_t wSender = Get16(p + 2), w = Get16(p + 4), h = Get16(p + 6);
        EnterCriticalSection(&m_lock);
        bool bFirst = false;
        HWND hView = NULL;
        if (m_bViewing && wSender == m_wViewed)
        {
            const size_t nStride = ((size_t)w * 3 + 3) & ~(size_t)3;
            m_picture.assign(nStride * h, 0);
            for (uint16_t y = 0; y < h; y++)
                memcpy(&m_picture[y * nStride], p + kPictureHeader + (size_t)y * w * 3, (size_t)w * 3);
            m_wPicWidth = w;
            m_wPicHeight = h;
            bFirst = !m_bReceivedOne;
            m_bReceivedOne = true;
            hView = m_hView;
        }
        LeaveCriticalSection(&m_lock);
        if (hView != NULL)
            InvalidateRect(hView, NULL, FALSE);
        if (bFirst)
        {
            Note("Receiving from %u", wSender);
            if (m_pSink != NULL)
                m_pSink->OnScreenReceive(1, 0);
        }
        break;
    }
    case SENDER_STOPPED:
    {
        const uint16_t wSender = Get16(p + 2);
        EnterCriticalSection(&m_lock);
        const bool bMine = m_bViewing && wSender == m_wViewed && m_bReceivedOne;
        if (bMine)
            m_bReceivedOne = false;
        LeaveCriticalSection(&m_lock);
        if (bMine)
        {
            Note("Sender %u stopped", wSender);
            if (m_pSink != NULL)
                m_pSink->OnScreenReceive(2, 0);
        }
        break;
    }
    case KEY:
    {
        EnterCriticalSection(&m_lock);
        const bool bReplay = m_bSending && m_bSendControl;
        LeaveCriticalSection(&m_lock);
        if (!bReplay)
        {
            Note("Key from %u refused", Get16(p + 2));
            break;
        }
        Note("Key from %u replayed", Get16(p + 2));
        ReplayKey(Get32(p + 4), Get32(p + 8));
        break;
    }
    default:
        Note("Dropped a message of type %u", p[0]);
        break;
    }
}

void CGlasscastScreen::ReplayKey(uint32_t uMsg, uint32_t wParam)
{
    if (uMsg != WM_KEYDOWN)
        return;
    INPUT in[2] = {};
    in[0].type = INPUT_KEYBOARD;
    in[0].ki.wVk = (WORD)(wParam & 0xFF);
    in[1] = in[0];
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
}

BOOL CGlasscastScreen::StartSend(RECT rcArea, BOOL bControl)
{
    StopCapture();
    Note("StartSend %ld,%ld,%ld,%ld control=%d", (long)rcArea.left, (long)rcArea.top, (long)rcArea.right,
         (long)rcArea.bottom, (int)bControl);
    EnterCriticalSection(&m_sendLock);
    const bool bConnected = m_socket != INVALID_SOCKET;
    LeaveCriticalSection(&m_sendLock);
    if (!bConnected)
    {
        Note("StartSend refused: not logged in");
        return FALSE;
    }
    EnterCriticalSection(&m_lock);
    m_rcSend = rcArea;
    m_bSendControl = bControl != 0;
    m_bSending = true;
    m_bSentOne = false;
    LeaveCriticalSection(&m_lock);
    uint8_t start[4] = {SEND_START, (uint8_t)(bControl ? 1 : 0), 0, 0};
    SendMessageBody(start, sizeof(start));
    m_lStopCapture = 0;
    m_hCapture = CreateThread(NULL, 0, CaptureThread, this, 0, NULL);
    return m_hCapture != NULL;
}

void CGlasscastScreen::StopCapture()
{
    if (m_hCapture == NULL)
        return;
    InterlockedExchange(&m_lStopCapture, 1);
    WaitForSingleObject(m_hCapture, INFINITE);
    CloseHandle(m_hCapture);
    m_hCapture = NULL;
}

DWORD WINAPI CGlasscastScreen::CaptureThread(LPVOID p)
{
    static_cast<CGlasscastScreen*>(p)->RunCapture();
    return 0;
}

void CGlasscastScreen::RunCapture()
{
    std::vector<uint8_t> picture;
    while (!m_lStopCapture)
    {
        EnterCriticalSection(&m_lock);
        const bool bSuspended = m_bSuspended;
        LeaveCriticalSection(&m_lock);
        if (!bSuspended && GrabPicture(picture) && SendMessageBody(picture.data(), picture.size()))
        {
            EnterCriticalSection(&m_lock);
            const bool bFirst = !m_bSentOne;
            m_bSentOne = true;
            LeaveCriticalSection(&m_lock);
            if (bFirst)
            {
                Note("Sending");
                if (m_pSink != NULL)
                    m_pSink->OnScreenSend(3, 0);
            }
        }
        for (DWORD dwWaited = 0; dwWaited < kCaptureIntervalMs && !m_lStopCapture; dwWaited += 25)
            Sleep(25);
    }
}

bool CGlasscastScreen::GrabPicture(std::vector<uint8_t>& out)
{
    EnterCriticalSection(&m_lock);
    RECT rc = m_rcSend;
    LeaveCriticalSection(&m_lock);
    std::vector<uint8_t> pixels;
    int cx = 0, cy = 0;
    if (!GrabScreen(rc, kMaxSendWidth, kMaxSendHeight, pixels, cx, cy, NULL))
        return false;
    out.assign(kPictureHeader, 0);
    out[0] = PICTURE;
    Put16(&out[2], m_wUserID);
    Put16(&out[4], (uint16_t)cx);
    Put16(&out[6], (uint16_t)cy);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return true;
}

void CGlasscastScreen::Stop()
{
    Note("Stop");
    StopCapture();
    EnterCriticalSection(&m_lock);
    const bool bWasSending = m_bSending, bWasViewing = m_bViewing;
    HWND hView = m_hView;
    m_bSending = false;
    m_bViewing = false;
    m_bReceivedOne = false;
    m_hView = NULL;
    m_picture.clear();
    LeaveCriticalSection(&m_lock);
    if (bWasSending)
    {
        uint8_t stop[4] = {SEND_STOP, 0, 0, 0};
        SendMessageBody(stop, sizeof(stop));
    }
    if (bWasViewing)
    {
        uint8_t stop[4] = {VIEW_STOP, 0, 0, 0};
        SendMessageBody(stop, sizeof(stop));
    }
    if (hView != NULL && IsWindow(hView))
    {
        SetWindowLongPtrA(hView, GWLP_USERDATA, 0);
        if (GetWindowThreadProcessId(hView, NULL) == GetCurrentThreadId())
            DestroyWindow(hView);
        else
            PostMessageA(hView, WM_CLOSE, 0, 0);
    }
}

void CGlasscastScreen::Suspend(BOOL bSuspend)
{
    Note("Suspend %d", (int)bSuspend);
    EnterCriticalSection(&m_lock);
    m_bSuspended = bSuspend != 0;
    LeaveCriticalSection(&m_lock);
}

void CGlasscastScreen::SetSendRect(RECT rcArea)
{
    Note("SetSendRect %ld,%ld,%ld,%ld", (long)rcArea.left, (long)rcArea.top, (long)rcArea.right, (long)rcArea.bottom);
    EnterCriticalSection(&m_lock);
    m_rcSend = rcArea;
    LeaveCriticalSection(&m_lock);
}

void CGlasscastScreen::SetSendParams(int nBitrate, int nValue)
{
    Note("SetSendParams %d %d", nBitrate, nValue);
}

BOOL CGlasscastScreen::StartReceive(WORD wUserID, DWORD dwAccess, HWND hWnd, COLORREF crBack, BOOL bControl)
{
    Note("StartReceive user=%u control=%d", wUserID, (int)bControl);
    EnterCriticalSection(&m_sendLock);
    const bool bConnected = m_socket != INVALID_SOCKET;
    LeaveCriticalSection(&m_sendLock);
    if (!bConnected || !IsWindow(hWnd))
    {
        Note("StartReceive refused: %s", bConnected ? "no window" : "not logged in");
        return FALSE;
    }
    RegisterViewClass();
    RECT rc;
    GetClientRect(hWnd, &rc);
    HWND hView = CreateWindowExA(0, kViewClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, rc.right, rc.bottom,
                                 hWnd, NULL, ThisModule(), NULL);
    if (hView == NULL)
        return FALSE;
    SetWindowLongPtrA(hView, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    EnterCriticalSection(&m_lock);
    m_bViewing = true;
    m_bReceivedOne = false;
    m_wViewed = wUserID;
    m_hView = hView;
    m_crBack = crBack;
    m_bControl = 0;
    m_picture.clear();
    LeaveCriticalSection(&m_lock);
    uint8_t view[8] = {VIEW, 0};
    Put16(view + 2, wUserID);
    Put32(view + 4, dwAccess);
    SendMessageBody(view, sizeof(view));
    InvalidateRect(hView, NULL, TRUE);
    return TRUE;
}

void CGlasscastScreen::PaintView(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    EnterCriticalSection(&m_lock);
    if (!m_picture.empty() && m_wPicWidth > 0 && m_wPicHeight > 0)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = m_wPicWidth;
        bmi.bmiHeader.biHeight = -(int)m_wPicHeight;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        bmi.bmiHeader.biCompression = BI_RGB;
        SetStretchBltMode(hdc, COLORONCOLOR);
        StretchDIBits(hdc, 0, 0, rc.right, rc.bottom, 0, 0, m_wPicWidth, m_wPicHeight, m_picture.data(), &bmi,
                      DIB_RGB_COLORS, SRCCOPY);
    }
    else
    {
        HBRUSH hBrush = CreateSolidBrush(m_crBack);
        FillRect(hdc, &rc, hBrush);
        DeleteObject(hBrush);
    }
    LeaveCriticalSection(&m_lock);
    EndPaint(hWnd, &ps);
}

int CGlasscastScreen::CheckReceive()
{
    EnterCriticalSection(&m_lock);
    const int n = m_bViewing && m_bReceivedOne ? 1 : 0;
    LeaveCriticalSection(&m_lock);
    Note("CheckReceive %d", n);
    return n;
}

void CGlasscastScreen::SetFlag(int nFlag)
{
    Note("SetFlag %d", nFlag);
}

void CGlasscastScreen::Show(int nCmdShow)
{
    Note("Show %d", nCmdShow);
    if (m_hView != NULL && IsWindow(m_hView))
        ShowWindow(m_hView, nCmdShow != 0 ? SW_SHOW : SW_HIDE);
}

void CGlasscastScreen::SetViewRect(HWND hWnd, RECT rcView)
{
    Note("SetViewRect %ld,%ld,%ld,%ld", (long)rcView.left, (long)rcView.top, (long)rcView.right, (long)rcView.bottom);
    // The drawing fills the window it was started in.
    if (m_hView != NULL && IsWindow(m_hView) && IsWindow(hWnd) && GetParent(m_hView) == hWnd)
    {
        RECT rc;
        GetClientRect(hWnd, &rc);
        MoveWindow(m_hView, 0, 0, rc.right, rc.bottom, TRUE);
    }
}

void CGlasscastScreen::EnableControl(BYTE bControl)
{
    Note("EnableControl %u", bControl);
    EnterCriticalSection(&m_lock);
    m_bControl = bControl;
    LeaveCriticalSection(&m_lock);
}

void CGlasscastScreen::SendKey(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    EnterCriticalSection(&m_lock);
    const bool bSend = m_bViewing && m_bControl != 0 && uMsg == WM_KEYDOWN;
    LeaveCriticalSection(&m_lock);
    // The key itself never goes into the journal or the log.
    Note("SendKey %s", bSend ? "sent" : "not sent");
    if (!bSend)
        return;
    uint8_t key[16] = {KEY, 0};
    Put32(key + 4, uMsg);
    Put32(key + 8, (uint32_t)wParam);
    Put32(key + 12, (uint32_t)lParam);
    SendMessageBody(key, sizeof(key));
}

void CGlasscastScreen::SetTrueColor(BOOL bTrueColor)
{
    Note("SetTrueColor %d", (int)bTrueColor);
}
