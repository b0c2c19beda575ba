// CMediaServer: the loopback stand-in media server: the stream engines' logins, and the pictures of a shared
// media file relayed from its sharer to every subscriber that gives the sharer's own media access number.
#pragma once

#include "ScreenServer.h"

// The media server relays the same messages as the screen server (ScreenProtocol.h): a sharer logs in with
// its media access number, announces SEND_START and sends PICTUREs; a subscriber's VIEW names the sharer and
// that number, and nobody else's pictures or number admit it. Log lines start with "mediaserver".
class CMediaServer : public CScreenServer
{
public:
    CMediaServer() : CScreenServer("mediaserver") {}
};
