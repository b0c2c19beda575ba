// Camera model VIDEOTREC_PWT: fixed 7-byte frames beginning with FA.
#pragma once

#include "SerialCameraCtrl.h"

class CCameraVideotrecPwt : public CSerialCameraCtrl
{
public:
    // Always at 9600 baud; ClosePort keeps the default (the port closes with the controller).
    BOOL OpenPort(int nPort) override;
    // Sends the one stop frame in every case.
    void Stop() override;

protected:
    void SendMove(CameraMove move) override;
};
