// IReloginHost: what the reconnect notice asks of the main window while it brings the conference back.
#pragma once

class IReloginHost
{
public:
    // On the window's own thread: empties the conference state of the lost connection (1).
    virtual int TearDownConf() = 0;
    // On the relogin thread: one login with the remembered login; 0 when the server took it.
    virtual int ReloginAttempt() = 0;
    // On the window's own thread, after a successful attempt: rebuilds the conference state.
    virtual void ReconnectConf() = 0;
    // On the window's own thread: the user gave up; the program closes without asking, fully cleaned up.
    virtual void LeaveConference() = 0;

protected:
    ~IReloginHost() {}
};
