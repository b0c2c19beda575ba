// What the four Pelco models share: the bus address, the command table and the port at the stored rate.
#pragma once

#include "SerialCameraCtrl.h"

// The four command bytes of each movement, in CameraMove order (pan left ... zoom stop).
typedef BYTE PelcoCommandTable[8][4];

// The Pelco-D commands, shared by PELCO_D and PELCO_SD.
extern const PelcoCommandTable PELCO_D_COMMANDS;

class CPelcoCameraCtrl : public CSerialCameraCtrl
{
public:
    enum FrameKind
    {
        PELCO_D, // 7-byte frames with a sum
        PELCO_P, // 8-byte frames with an XOR
    };

    BOOL OpenPort(int nPort) override;
    void ClosePort() override;
    void SetAddress(BYTE byAddress) override;

    BYTE GetAddress() const { return m_byAddress; }

protected:
    // byAddressOffset is added to the address SetAddress receives.
    CPelcoCameraCtrl(FrameKind kind, const PelcoCommandTable& commands, BYTE byAddressOffset);
    void SendMove(CameraMove move) override;

    BYTE m_byAddress;

private:
    FrameKind m_kind;
    const PelcoCommandTable& m_commands;
    BYTE m_byAddressOffset;
};
