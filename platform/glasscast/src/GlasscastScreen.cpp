// CGlasscastScreen: login, sending, viewing and key relay of one screen object over the screen server.
#include "GlasscastScreen.h"
#include "ScreenGrab.h"

#include <stdarg.h>
#include <stdio.h>
#include "ScreenProtocol.h"
#include "StandInConnection.h"
#include "WirelatchFrame.h"

using namespace screenproto;

namespace
{
// Window class name for the viewer's picture view.
const char kViewClass[] = "GlasscastView";
// Pictures a second while sending, and the largest picture sent (bigger areas are scaled down).
const DWORD kCaptureIntervalMs = 250;
// GrabScreen divides the area by the smallest whole factor that fits these limits. For example,
// 1920x1080 is divided by 2 and sent as 960x540.
const int kMaxSendWidth = 1024;
const int kMaxSendHeight = 768;
} // namespace

CGlasscastScreen::CGlasscastScreen()
    : m_pSink(NULL), m_wPort(0), m_wUserID(0), m_dwAccess(0), m_socket(INVALID_SOCKET), m_hNet(NULL),
      m_lStopNet(0), m_hCapture(NULL), m_lStopCapture(0), m_bSending(false), m_bSendControl(false),
      m_bSuspended(false), m_bSentOne(false), m_rcSend(), m_bViewing(false), m_bReceivedOne(false), m_wViewed(0),
      m_bControl(0), m_view(kViewClass, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, false), m_journal("Glasscast")
{
    InitializeCriticalSection(&m_lock);
    InitializeCriticalSection(&m_sendLock);
    WSADATA wsa;
    // Each object starts Winsock, and its destructor's WSACleanup balances that call.
    WSAStartup(MAKEWORD(2, 2), &wsa);
}

CGlasscastScreen::~CGlasscastScreen()
{
    // Logout must run while both locks still exist, because Stop and CloseConnection use them.
    Logout();
    DeleteCriticalSection(&m_sendLock);
    DeleteCriticalSection(&m_lock);
    WSACleanup();
}

void CGlasscastScreen::Note(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    m_journal.Add(pszFormat, args);
    va_end(args);
}

std::string CGlasscastScreen::Journal()
{
    return m_journal.Text();
}

bool CGlasscastScreen::SendMessageBody(const void* pData, size_t nLength)
{
    // Every send from the caller, net and capture threads goes through m_sendLock, so two frames
    // never interleave on the socket.
    return standin::SendFrameLocked(m_sendLock, m_socket, pData, nLength);
}

int CGlasscastScreen::Login(const char* pszServer, WORD wPort, WORD wUserID, DWORD dwAccess, IScreenEvent* pSink)
{
    // Logout runs first, so a second Login replaces the earlier connection and threads.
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
    // A return of 1 only means the net thread started; the server's answer comes later through
    // OnScreenLogin, or as -1 when the dial fails.
    m_hNet = CreateThread(NULL, 0, NetThread, this, 0, NULL);
    return m_hNet != NULL ? 1 : 0;
}

void CGlasscastScreen::Logout()
{
    // Returns at once when nothing was started. Otherwise Stop sends SEND_STOP or VIEW_STOP while
    // the socket is still open, and only then is the connection ended.
    if (m_hNet == NULL && m_socket == INVALID_SOCKET)
        return;
    Stop();
    CloseConnection();
    Note("Logout");
}

void CGlasscastScreen::CloseConnection()
{
    standin::EndConnection(m_lStopNet, NULL, m_sendLock, m_socket, m_hNet);
}

DWORD WINAPI CGlasscastScreen::NetThread(LPVOID p)
{
    static_cast<CGlasscastScreen*>(p)->RunNet();
    return 0;
}

void CGlasscastScreen::RunNet()
{
    // This runs on the net thread. A failed dial is reported as -1 unless Logout has already asked
    // the thread to stop.
    SOCKET s = standin::DialServer(m_strServer, m_wPort);
    if (s == INVALID_SOCKET)
    {
        Note("Login failed: no connection");
        if (m_pSink != NULL && !m_lStopNet)
            m_pSink->OnScreenLogin(-1);
        return;
    }
    EnterCriticalSection(&m_sendLock);
    // The socket is published under m_sendLock, which is the lock StartSend and StartReceive use
    // to check for a connection.
    m_socket = s;
    LeaveCriticalSection(&m_sendLock);
    uint8_t login[8] = {LOGIN, 0};
    Put16(login + 2, m_wUserID);
    Put32(login + 4, m_dwAccess);
    SendMessageBody(login, sizeof(login));

    wirelatch::FrameReader reader(s, &m_lStopNet);
    std::vector<char> message;
    // Reading goes on until the stop flag is set or the reader fails. Each message is handled on
    // this thread.
    while (!m_lStopNet && reader.Read(message))
        OnServerMessage(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    if (!m_lStopNet)
        Note("Connection ended");
}

void CGlasscastScreen::OnServerMessage(const uint8_t* p, size_t n)
{
    // Anything WellFormed rejects is dropped, so each case below can read its fixed offsets, and a
    // picture can read its full w*h*3 bytes.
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
        // Under the lock, so that no picture reaches the view once Stop has ended the viewing.
        if (m_bViewing && wSender == m_wViewed)
        {
            m_view.SetPicture(p + kPictureHeader, w, h);
            bFirst = !m_bReceivedOne;
            m_bReceivedOne = true;
        }
        LeaveCriticalSection(&m_lock);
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
        // A stop is reported only when pictures had arrived from the viewed sender. Clearing
        // m_bReceivedOne lets that sender's next picture report 1 again.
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
        // Keys are replayed only while this object sends with control allowed, as set by
        // StartSend.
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
    // Only key-down messages are replayed. The low byte of wParam becomes the virtual key, sent as
    // a press followed by a release; for example, wParam 0x141 gives key 0x41.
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
    // Stopping the old capture thread first means at most one capture thread runs.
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
    // The sending state is set before SEND_START goes out and before the thread starts, so the
    // first picture uses the new rectangle.
    EnterCriticalSection(&m_lock);
    m_rcSend = rcArea;
    m_bSendControl = bControl != 0;
    m_bSending = true;
    m_bSentOne = false;
    LeaveCriticalSection(&m_lock);
    uint8_t start[4] = {SEND_START, (uint8_t)(bControl ? 1 : 0), 0, 0};
    SendMessageBody(start, sizeof(start));
    // The flag is cleared before the thread is created, so the thread does not see the 1 left by
    // an earlier StopCapture.
    m_lStopCapture = 0;
    m_hCapture = CreateThread(NULL, 0, CaptureThread, this, 0, NULL);
    return m_hCapture != NULL;
}

void CGlasscastScreen::StopCapture()
{
    if (m_hCapture == NULL)
        return;
    // The capture loop checks the flag every 25 ms, so the wait lasts about one sleep step plus
    // any grab and send in progress.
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
        // While suspended, the thread keeps running but grabs and sends nothing. OnScreenSend(3,0)
        // is raised only after the first picture that was actually sent since StartSend.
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
        // The 250 ms pause is slept in 25 ms steps so that a stop request is seen quickly.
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
    // The 8-byte header holds the type, the own user ID as sender and the scaled size. For
    // example, 960x540 gives 8 + 1,555,200 bytes.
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
    // The capture thread is stopped before SEND_STOP is sent, so no picture follows the stop
    // message.
    StopCapture();
    EnterCriticalSection(&m_lock);
    const bool bWasSending = m_bSending, bWasViewing = m_bViewing;
    // Clearing m_bViewing under m_lock keeps the net thread from drawing into the view once it is
    // destroyed below.
    m_bSending = false;
    m_bViewing = false;
    m_bReceivedOne = false;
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
    m_view.Destroy();
}

void CGlasscastScreen::Suspend(BOOL bSuspend)
{
    Note("Suspend %d", (int)bSuspend);
    EnterCriticalSection(&m_lock);
    // This only pauses the capture loop; nothing is sent to the server.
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
    // Only written to the journal.
    Note("SetSendParams %d %d", nBitrate, nValue);
}

BOOL CGlasscastScreen::StartReceive(WORD wUserID, DWORD dwAccess, HWND hWnd, COLORREF crBack, BOOL bControl)
{
    Note("StartReceive user=%u control=%d", wUserID, (int)bControl);
    // Refused without a connection or a window. The view is sized to hWnd's client area, and
    // bControl is only written to the journal.
    EnterCriticalSection(&m_sendLock);
    const bool bConnected = m_socket != INVALID_SOCKET;
    LeaveCriticalSection(&m_sendLock);
    if (!bConnected || !IsWindow(hWnd))
    {
        Note("StartReceive refused: %s", bConnected ? "no window" : "not logged in");
        return FALSE;
    }
    RECT rc;
    GetClientRect(hWnd, &rc);
    m_view.SetBackground(crBack);
    if (!m_view.Create(hWnd, rc))
        return FALSE;
    // The viewing state is set before VIEW is sent, so pictures answering it are accepted.
    // m_bControl is reset, so keys go out only after EnableControl is called for this viewing.
    EnterCriticalSection(&m_lock);
    m_bViewing = true;
    m_bReceivedOne = false;
    m_wViewed = wUserID;
    m_bControl = 0;
    LeaveCriticalSection(&m_lock);
    uint8_t view[8] = {VIEW, 0};
    Put16(view + 2, wUserID);
    Put32(view + 4, dwAccess);
    SendMessageBody(view, sizeof(view));
    InvalidateRect(m_view.Handle(), NULL, TRUE);
    return TRUE;
}

int CGlasscastScreen::CheckReceive()
{
    EnterCriticalSection(&m_lock);
    // Returns 1 only while viewing, and only after a picture has arrived since StartReceive or
    // since the last SENDER_STOPPED.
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
    const HWND hView = m_view.Handle();
    if (hView != NULL && IsWindow(hView))
        ShowWindow(hView, nCmdShow != 0 ? SW_SHOW : SW_HIDE);
}

void CGlasscastScreen::SetViewRect(HWND hWnd, RECT rcView)
{
    Note("SetViewRect %ld,%ld,%ld,%ld", (long)rcView.left, (long)rcView.top, (long)rcView.right, (long)rcView.bottom);
    // The drawing fills the window it was started in.
    const HWND hView = m_view.Handle();
    // rcView is only written to the journal. The view is resized only when hWnd is its parent.
    if (hView != NULL && IsWindow(hView) && IsWindow(hWnd) && GetParent(hView) == hWnd)
        m_view.FillParent();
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
    // Only key-down messages go out, and only while viewing with control enabled.
    const bool bSend = m_bViewing && m_bControl != 0 && uMsg == WM_KEYDOWN;
    LeaveCriticalSection(&m_lock);
    // The key itself never goes into the journal or the log.
    Note("SendKey %s", bSend ? "sent" : "not sent");
    if (!bSend)
        return;
    // The viewer field stays 0, because the server fills it in.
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
