// CFlumecastEngine: the journal, the media server connection with its states and reconnection, and the
// reception of another user's pictures.
#include "FlumecastEngine.h"

#include <stdarg.h>
#include <stdio.h>
#include "ScreenProtocol.h"
#include "StandInConnection.h"
#include "WirelatchFrame.h"

using namespace screenproto;

namespace
{
// A dropped connection is tried again this many times, this far apart, before state 6.
const int kReconnectTries = 10;
// Ten tries 300 ms apart give a dropped connection about three seconds, plus dialling time, before
// MEDIA_RECONNECT_FAILED is reported.
const DWORD kReconnectIntervalMs = 300;
} // namespace

// The stop event is manual-reset (TRUE) and starts unsignalled. It stays signalled after a
// CloseConnection until Connect resets it. WSAStartup here is paired with WSACleanup in the
// destructor, so each engine holds its own Winsock reference.
CFlumecastEngine::CFlumecastEngine(IMediaServerEvent* pSink)
    : m_pSink(pSink), m_wPort(0), m_wUserID(0), m_dwPassword(0), m_socket(INVALID_SOCKET), m_hNet(NULL),
      m_lStopNet(0), m_hStopEvent(CreateEventA(NULL, TRUE, FALSE, NULL)), m_bLoggedInOnce(false), m_hPlay(NULL),
      m_lStopPlay(0), m_bFileOpen(false), m_dLength(0), m_dPosition(0), m_nPlayState(FLUMECAST_PLAY),
      m_bAtEnd(false), m_hNotify(NULL), m_uNotifyMsg(0), m_dwBitrate(0), m_dwQuality(0), m_pRecordSink(NULL),
      m_bSubscribed(false), m_wSubscribed(0), m_dwSubscribedKey(0), m_bReceivedOne(false), m_hOutput(NULL),
      m_journal("Flumecast")
{
    InitializeCriticalSection(&m_lock);
    InitializeCriticalSection(&m_sendLock);
    InitializeCriticalSection(&m_sinkLock);
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
}

CFlumecastEngine::~CFlumecastEngine()
{
    // The play thread goes first, since it still sends, records and draws into m_fileView. The
    // connection goes last, so the SEND_STOP sent by CloseFile can still leave.
    CloseFile();
    StopOutput();
    CloseConnection();
    if (m_hStopEvent != NULL)
        CloseHandle(m_hStopEvent);
    DeleteCriticalSection(&m_sinkLock);
    DeleteCriticalSection(&m_sendLock);
    DeleteCriticalSection(&m_lock);
    WSACleanup();
}

void CFlumecastEngine::Note(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    // The va_list is handed on to the journal, which does the printf-style formatting. GCC checks
    // the format against the arguments.
    m_journal.Add(pszFormat, args);
    va_end(args);
}

std::string CFlumecastEngine::Journal()
{
    return m_journal.Text();
}

bool CFlumecastEngine::SendMessageBody(const void* pData, size_t nLength)
{
    return standin::SendFrameLocked(m_sendLock, m_socket, pData, nLength);
}

// This runs on the network thread, and the sink is called without any of the engine's locks held.
void CFlumecastEngine::ReportState(int nState)
{
    Note("State %d", nState);
    if (m_pSink != NULL)
        m_pSink->OnMediaServerState(nState);
}

int CFlumecastEngine::Connect(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword)
{
    Note("Connect %s:%u user=%u", pszServer != NULL ? pszServer : "", wPort, wUserID);
    // Any earlier network thread is ended before the arguments are checked. Even a refused call
    // therefore drops the current connection, and at most one network thread runs.
    CloseConnection();
    if (pszServer == NULL || pszServer[0] == 0 || wPort == 0)
        return 0;
    m_strServer = pszServer;
    m_wPort = wPort;
    m_wUserID = wUserID;
    m_dwPassword = dwPassword;
    // With m_bLoggedInOnce cleared, the first LOGIN_REPLY after this Connect reports LOGIN_OK or
    // LOGIN_FAILED rather than the reconnection states.
    m_bLoggedInOnce = false;
    m_lStopNet = 0;
    // The manual-reset event is still signalled from the last CloseConnection. Without this reset,
    // WaitStop would return at once and reconnection would end on its first wait.
    ResetEvent(m_hStopEvent);
    m_hNet = CreateThread(NULL, 0, NetThread, this, 0, NULL);
    return m_hNet != NULL ? 1 : 0;
}

int CFlumecastEngine::Disconnect()
{
    Note("Disconnect");
    // The return is 1 only when a network thread handle existed before closing.
    const bool bWas = m_hNet != NULL;
    CloseConnection();
    return bWas ? 1 : 0;
}

void CFlumecastEngine::CloseConnection()
{
    standin::EndConnection(m_lStopNet, m_hStopEvent, m_sendLock, m_socket, m_hNet);
}

bool CFlumecastEngine::WaitStop(DWORD dwMs)
{
    // Either the signalled event or the stop flag counts as a stop, and either ends the
    // reconnection loop.
    return WaitForSingleObject(m_hStopEvent, dwMs) == WAIT_OBJECT_0 || m_lStopNet;
}

DWORD WINAPI CFlumecastEngine::NetThread(LPVOID p)
{
    static_cast<CFlumecastEngine*>(p)->RunNet();
    return 0;
}

SOCKET CFlumecastEngine::Dial()
{
    return standin::DialServer(m_strServer, m_wPort);
}

// If the first dial fails, LOGIN_FAILED is reported and there is no retry. After each served
// connection ends, DISCONNECTED and RECONNECTING are reported, then up to ten dials are tried. If
// all ten fail, RECONNECT_FAILED is reported after about three seconds. Reports are skipped once
// the stop flag is set.
void CFlumecastEngine::RunNet()
{
    SOCKET s = Dial();
    if (s == INVALID_SOCKET)
    {
        if (!m_lStopNet)
            ReportState(MEDIA_LOGIN_FAILED);
        return;
    }
    Serve(s);
    while (!m_lStopNet)
    {
        ReportState(MEDIA_DISCONNECTED);
        ReportState(MEDIA_RECONNECTING);
        s = INVALID_SOCKET;
        for (int i = 0; i < kReconnectTries && s == INVALID_SOCKET; i++)
        {
            if (WaitStop(kReconnectIntervalMs))
                return;
            s = Dial();
        }
        if (s == INVALID_SOCKET)
        {
            ReportState(MEDIA_RECONNECT_FAILED);
            return;
        }
        Serve(s);
    }
}

void CFlumecastEngine::Serve(SOCKET s)
{
    // The socket is swapped under m_sendLock, the same lock that SendMessageBody hands to
    // SendFrameLocked.
    EnterCriticalSection(&m_sendLock);
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    m_socket = s;
    LeaveCriticalSection(&m_sendLock);
    if (m_lStopNet)
        return;
    // The login message is 8 bytes: the type, a zero byte, the user ID at offset 2 and the
    // password at offset 4.
    uint8_t login[8] = {LOGIN, 0};
    Put16(login + 2, m_wUserID);
    Put32(login + 4, m_dwPassword);
    SendMessageBody(login, sizeof(login));
    // The reader watches the stop flag. Each whole message is handled on this thread, in the order
    // it arrives.
    wirelatch::FrameReader reader(s, &m_lStopNet);
    std::vector<char> message;
    while (!m_lStopNet && reader.Read(message))
        OnServerMessage(reinterpret_cast<const uint8_t*>(message.data()), message.size());
    if (!m_lStopNet)
        Note("Connection ended");
    EnterCriticalSection(&m_sendLock);
    // The socket is closed here only if it is still this connection's and no stop is under way.
    // While stopping, it is left in m_socket.
    if (m_socket == s && !m_lStopNet)
    {
        closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
    LeaveCriticalSection(&m_sendLock);
}

void CFlumecastEngine::OnServerMessage(const uint8_t* p, size_t n)
{
    // Offsets such as p + 4 below are only read after WellFormed has accepted the message.
    if (!WellFormed(p, n))
    {
        Note("Dropped a message of %u bytes", (unsigned)n);
        return;
    }
    switch (p[0])
    {
    case LOGIN_REPLY:
    {
        // The result is at offset 4, and 0 means success. bAgain tells whether an earlier login
        // under this Connect succeeded. So 0 gives LOGIN_OK the first time and RECONNECTED after a
        // drop, while a nonzero result after an earlier success gives RECONNECT_FAILED.
        const int nResult = (int)Get32(p + 4);
        EnterCriticalSection(&m_lock);
        const bool bAgain = m_bLoggedInOnce;
        m_bLoggedInOnce = m_bLoggedInOnce || nResult == 0;
        // A snapshot is taken under m_lock, so the messages below are sent without holding it.
        const bool bSharing = m_bFileOpen, bSubscribed = m_bSubscribed;
        const uint16_t wViewed = m_wSubscribed;
        const uint32_t dwKey = m_dwSubscribedKey;
        LeaveCriticalSection(&m_lock);
        if (nResult != 0)
        {
            ReportState(bAgain ? MEDIA_RECONNECT_FAILED : MEDIA_LOGIN_FAILED);
            break;
        }
        // After a reconnection the running share and subscription are announced again.
        if (bAgain && bSharing)
        {
            uint8_t start[4] = {SEND_START, 0, 0, 0};
            SendMessageBody(start, sizeof(start));
        }
        if (bAgain && bSubscribed)
        {
            uint8_t view[8] = {VIEW, 0};
            Put16(view + 2, wViewed);
            Put32(view + 4, dwKey);
            SendMessageBody(view, sizeof(view));
        }
        ReportState(bAgain ? MEDIA_RECONNECTED : MEDIA_LOGIN_OK);
        break;
    }
    case PICTURE:
    {
        // A picture header holds the sender at offset 2, the width at 4 and the height at 6, with
        // the pixels starting at kPictureHeader.
        const uint16_t wSender = Get16(p + 2), w = Get16(p + 4), h = Get16(p + 6);
        EnterCriticalSection(&m_lock);
        // A picture is shown only when it comes from the subscribed user and an output window is
        // set. Only the first such picture since the last Subscribe or StartOutput posts
        // STREAM_PICTURE_SHOWN.
        const bool bMine = m_bSubscribed && wSender == m_wSubscribed && m_hOutput != NULL;
        const bool bFirst = bMine && !m_bReceivedOne;
        if (bMine)
            m_bReceivedOne = true;
        HWND hOutput = m_hOutput;
        LeaveCriticalSection(&m_lock);
        if (!bMine)
            break;
        m_outputView.SetPicture(p + kPictureHeader, w, h);
        if (bFirst)
        {
            Note("Receiving from %u", wSender);
            PostMessageA(hOutput, WM_STREAM_PICTURE, STREAM_PICTURE_SHOWN, 0);
        }
        break;
    }
    case SENDER_STOPPED:
        Note("Sharer %u stopped", Get16(p + 2));
        break;
    default:
        Note("Dropped a message of type %u", p[0]);
        break;
    }
}

int CFlumecastEngine::Subscribe(int nOn, uint16_t wUserID, uint32_t dwKey)
{
    Note("Subscribe %d user=%u", nOn, wUserID);
    EnterCriticalSection(&m_lock);
    // The subscription is stored before sending, so it is kept even if the send fails. It is
    // announced again after a later reconnection's login. The return value reflects only the send.
    m_bSubscribed = nOn != 0;
    m_wSubscribed = wUserID;
    m_dwSubscribedKey = nOn != 0 ? dwKey : 0;
    m_bReceivedOne = false;
    LeaveCriticalSection(&m_lock);
    if (nOn == 0)
    {
        uint8_t stop[4] = {VIEW_STOP, 0, 0, 0};
        return SendMessageBody(stop, sizeof(stop)) ? 1 : 0;
    }
    uint8_t view[8] = {VIEW, 0};
    Put16(view + 2, wUserID);
    Put32(view + 4, dwKey);
    return SendMessageBody(view, sizeof(view)) ? 1 : 0;
}

int CFlumecastEngine::StartOutput(HWND hWnd, int nAudioDevice)
{
    Note("StartOutput device=%d", nAudioDevice);
    RECT rc = {0, 0, 0, 0};
    if (!IsWindow(hWnd))
        return 0;
    GetClientRect(hWnd, &rc);
    EnterCriticalSection(&m_lock);
    // m_hOutput stays NULL while the view is being created, so the network thread shows no picture
    // during Create. It is set only once Create has succeeded. nAudioDevice is only written to the
    // journal.
    m_hOutput = NULL;
    m_bReceivedOne = false;
    LeaveCriticalSection(&m_lock);
    if (!m_outputView.Create(hWnd, rc))
        return 0;
    EnterCriticalSection(&m_lock);
    m_hOutput = hWnd;
    LeaveCriticalSection(&m_lock);
    return 1;
}

int CFlumecastEngine::StopOutput()
{
    Note("StopOutput");
    EnterCriticalSection(&m_lock);
    // The return is 1 only if an output window was set. The view is destroyed outside the lock.
    const bool bWas = m_hOutput != NULL;
    m_hOutput = NULL;
    m_bReceivedOne = false;
    LeaveCriticalSection(&m_lock);
    m_outputView.Destroy();
    return bWas ? 1 : 0;
}

int CFlumecastEngine::UpdateOutput()
{
    Note("UpdateOutput");
    m_outputView.FillParent();
    return 1;
}

int CFlumecastEngine::Resize()
{
    Note("Resize");
    // Resize does the same as UpdateOutput: the output view is stretched to its parent again.
    m_outputView.FillParent();
    return 1;
}

int CFlumecastEngine::SetRecordSink(int nOn, IStreamRecordSink* pSink)
{
    Note("SetRecordSink %d", nOn);
    // The play thread holds this lock while calling WriteMedia. After SetRecordSink(0) returns, no
    // write is running and none will start.
    EnterCriticalSection(&m_sinkLock);
    m_pRecordSink = nOn != 0 ? pSink : NULL;
    LeaveCriticalSection(&m_sinkLock);
    return 1;
}

int CFlumecastEngine::SetQuality(uint32_t dwBitrate, uint32_t dwQuality)
{
    Note("SetQuality %u %u", dwBitrate, dwQuality);
    EnterCriticalSection(&m_lock);
    // The values are only stored, and OpenFile overwrites them with its own.
    m_dwBitrate = dwBitrate;
    m_dwQuality = dwQuality;
    LeaveCriticalSection(&m_lock);
    return 1;
}
