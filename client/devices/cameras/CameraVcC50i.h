// Camera model VC_C50i: the Canon VC-C protocol, in host control for each movement.
#pragma once

#include "SerialCameraCtrl.h"

class CCameraVcC50i : public CSerialCameraCtrl
{
public:
    // Always at 9600 baud, whatever rate was stored; ClosePort keeps the default (the port closes with
    // the controller).
    BOOL OpenPort(int nPort) override;
    // Sends the motion stop and the zoom stop for what is under way, then always leaves host control.
    void Stop() override;
    // Slot 13: the two host-control frames; 1.
    virtual BOOL EnterHostMode();
    // Slot 14: the end-of-host-control frame; 1.
    virtual BOOL LeaveHostMode();

protected:
    void SendMove(CameraMove move) override;
    void BeforeMove() override;

private:
    // FF 30 30 00, command, parameter, EF in one write; then the waiting reply is read and dropped.
    void SendCommand(BYTE byCommand, BYTE byParameter);
};
