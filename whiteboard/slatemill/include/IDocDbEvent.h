// IDocDbEvent: the host's status sink of the whiteboard, and the WB_STATUS codes reported through it.
#pragma once

// Connection states of the whiteboard's server channel: the event argument of OnDocDbEvent.
enum WB_STATUS
{
    WB_STATUS_LOGIN_REFUSED = 1, // param: the server's result code
    WB_STATUS_LOGIN_OK = 2,
    WB_STATUS_LOST = 3,
    WB_STATUS_RELOGIN_OK = 5, // accepted again after a reconnection
    WB_STATUS_CONNECTING = 6, // param 1: first connection pending; 2: reconnecting after a loss
};

// Implemented by the host; the whiteboard calls OnDocDbEvent on its command thread, so the host only posts
// from there. Slot order is fixed: the host and the library are built separately.
class IDocDbEvent
{
public:
    virtual void OnDocDbEvent(int nEvent, int nParam) = 0;
    // The show state of the host's main window (2 = minimised).
    virtual int GetMainShowCmd() = 0;

protected:
    ~IDocDbEvent() {}
};
