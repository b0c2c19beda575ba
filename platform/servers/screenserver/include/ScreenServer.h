// CScreenServer: the loopback stand-in screen server: logins, pictures relayed from senders to their viewers,
// keys relayed from viewers to senders.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <list>

// Choices this server makes (messages in ScreenProtocol.h):
// - Login: every LOGIN is answered with LOGIN_REPLY result 0; the connection keeps the user id and the
//   access number it gave. Everything but a login before the first login is dropped.
// - Pictures: a PICTURE from a connection that announced SEND_START goes, with that connection's user id as
//   sender, to every connection viewing that user id whose VIEW gave exactly the access number the sender
//   logged in with. A viewer with another number gets nothing (and no notice).
// - SEND_STOP or the sender's disconnection sends SENDER_STOPPED to the same viewers.
// - Keys: a KEY from a viewer admitted as above goes to the sender it views, with the viewer's user id;
//   whether it is replayed is the sender's decision.
// - Malformed messages (a length that differs from the type's, unknown types, pictures larger than their
//   header says or than 2048 pixels a side) are dropped and counted.
// - Log: lines "screenserver: ..." to stdout (SetLog changes the file, NULL silences it); no key code is logged.
struct ScreenServerStats
{
    int nConnections = 0;
    int nLogins = 0;
    int nPictures = 0;        // pictures received from senders
    int nPicturesRelayed = 0; // copies sent to viewers
    int nKeysRelayed = 0;
    int nDropped = 0;
};

class CScreenServer
{
public:
    // The name opens each log line (the media server is this relay under its own name).
    explicit CScreenServer(const char* pszName = "screenserver");
    ~CScreenServer();

    // Listens on 127.0.0.1:nPort (0 picks a free port).
    BOOL Start(int nPort);
    unsigned short GetPort() const { return m_wPort; }
    void Stop();
    ScreenServerStats GetStats();
    void SetLog(FILE* pLog);

private:
    struct Connection
    {
        CScreenServer* pServer;
        SOCKET s;
        HANDLE hThread;
        bool bDone;
        bool bLoggedIn;
        uint16_t wUserID;
        uint32_t dwAccess;
        bool bSending;
        bool bViewing;
        uint16_t wViewed;
        uint32_t dwViewAccess;
    };

    static DWORD WINAPI AcceptThread(LPVOID p);
    static DWORD WINAPI ConnectionThread(LPVOID p);
    void AcceptLoop();
    void Serve(Connection* c);
    void ReapFinished(bool bAll);
    void Handle(Connection* c, const uint8_t* p, size_t n);
    // Whether the viewer is admitted to the sender's pictures. Called under m_cs.
    static bool Admitted(const Connection* pViewer, const Connection* pSender);
    // Sends SENDER_STOPPED to the sender's viewers. Called under m_cs.
    void NotifyStopped(Connection* pSender);
    bool Send(Connection* c, const void* p, size_t n);
    void Log(const char* pszFormat, ...)
#ifdef __GNUC__
        __attribute__((format(ms_printf, 2, 3)))
#endif
        ;

    SOCKET m_listen;
    unsigned short m_wPort;
    volatile long m_lStop;
    HANDLE m_hAccept;
    CRITICAL_SECTION m_cs; // connections, stats; every send happens under it
    std::list<Connection*> m_connections;
    ScreenServerStats m_stats;
    FILE* m_pLog;
    CRITICAL_SECTION m_csLog;
    const char* m_pszName;
};
