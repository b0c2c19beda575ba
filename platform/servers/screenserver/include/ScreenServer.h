// CScreenServer: the loopback stand-in screen server: logins, pictures relayed from senders to their viewers,
// keys relayed from viewers to senders.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <stdio.h>

#include "LoopbackServer.h"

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

class CScreenServer : protected CLoopbackServer
{
public:
    // The name opens each log line (the media server is this relay under its own name).
    explicit CScreenServer(const char* pszName = "screenserver");
    ~CScreenServer();

    // Listens on 127.0.0.1:nPort (0 picks a free port).
    BOOL Start(int nPort) { return Listen(nPort); }
    using CLoopbackServer::GetPort;
    using CLoopbackServer::Stop;
    ScreenServerStats GetStats();
    using CLoopbackServer::SetLog;

private:
    struct Connection : CLoopbackServer::Connection
    {
        explicit Connection(SOCKET sock) : CLoopbackServer::Connection(sock) {}
        bool bLoggedIn = false;
        uint16_t wUserID = 0;
        uint32_t dwAccess = 0;
        bool bSending = false;
        bool bViewing = false;
        uint16_t wViewed = 0;
        uint32_t dwViewAccess = 0;
    };

    // Every connection as this server's record. Under m_cs.
    TConnections<Connection> Connections() const { return ConnectionsAs<Connection>(); }
    CLoopbackServer::Connection* Accept(SOCKET s) override;
    void Serve(CLoopbackServer::Connection& c) override;
    // A sender's viewers are told that it stopped.
    void OnConnectionEnd(CLoopbackServer::Connection& c) override;
    void Handle(Connection* c, const uint8_t* p, size_t n);
    // Whether the viewer is admitted to the sender's pictures. Called under m_cs.
    static bool Admitted(const Connection* pViewer, const Connection* pSender);
    // Sends SENDER_STOPPED to the sender's viewers. Called under m_cs.
    void NotifyStopped(Connection* pSender);
    bool Send(Connection* c, const void* p, size_t n);

    ScreenServerStats m_stats; // under m_cs, as every send
};
