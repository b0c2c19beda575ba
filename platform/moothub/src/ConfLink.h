// CConfLink: how the conference object reaches its server (TCP, or the in-process script).
#pragma once

#include <stdint.h>
#include <deque>
#include <vector>

typedef std::deque<std::vector<uint8_t>> MessageQueue;

class CConfLink
{
public:
    virtual ~CConfLink() {}
    // Opens a connection to that server; 0, or -1 when it cannot be reached.
    virtual int Open(const char* pszAddress, int nPort) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Notes a command of the client (the script records it; the network link ignores it).
    virtual void Record(const char* pszLine) = 0;
    // Notes a call that records no command (Poll) with the calling thread (the script only).
    virtual void NoteCall(const char* pszName) { (void)pszName; }
    // Sends one message; false when the link is not open or the send failed.
    virtual bool Send(const std::vector<uint8_t>& msg) = 0;
    // Sends a request and waits for the reply of type wReplyType; messages of other types that arrive
    // meanwhile go to queue.  pszOperation names the request for the script's results.  false: no answer.
    virtual bool Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                         std::vector<uint8_t>& reply, MessageQueue& queue) = 0;
    // Moves what has arrived to queue without waiting; false once the link is lost.
    virtual bool Pump(MessageQueue& queue) = 0;
};
