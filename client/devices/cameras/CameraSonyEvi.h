// Camera model SONY_EVI: VISCA packets to camera 1 of the chain.
#pragma once

#include "SerialCameraCtrl.h"

class CCameraSonyEvi : public CSerialCameraCtrl
{
public:
    BOOL OpenPort(int nPort) override;
    void ClosePort() override;

protected:
    void SendMove(CameraMove move) override;
};
