// CNetLink: the conference object's TCP connection to the conference server.
#pragma once

#include <winsock2.h>
#include <string>
#include "ConfLink.h"

class CNetLink : public CConfLink
{
public:
    CNetLink();
    ~CNetLink() override;

    int Open(const char* pszAddress, int nPort) override;
    void Close() override;
    bool IsOpen() const override { return m_sock != INVALID_SOCKET; }
    void Record(const char*) override {}
    bool Send(const std::vector<uint8_t>& msg) override;
    bool Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                 std::vector<uint8_t>& reply, MessageQueue& queue) override;
    bool Pump(MessageQueue& queue) override;

    // Waits for a connection, a reply or a send at most this long (milliseconds).
    DWORD m_dwTimeout = 10000;

private:
    // Reads what is there (waiting up to dwWait ms for the first byte); false when the peer closed or failed.
    bool ReadSome(DWORD dwWait);
    // Moves complete frames from the input buffer to queue; false on a malformed length.
    bool TakeFrames(MessageQueue& queue);
    void Fail();

    SOCKET m_sock = INVALID_SOCKET;
    std::vector<uint8_t> m_in;
};
