// What the four Pelco models share: the bus address, the command table and the port at the stored rate.
#include "PelcoCameraCtrl.h"
#include "CameraFrames.h"

// Command bytes 2-5 of pan left, pan right, tilt up, tilt down, zoom wide, zoom tele, motion stop, zoom stop.
const PelcoCommandTable PELCO_D_COMMANDS = {
    {0x00, 0x04, 0x20, 0x00}, {0x00, 0x02, 0x20, 0x00}, {0x00, 0x08, 0x10, 0x10}, {0x00, 0x10, 0x10, 0x10},
    {0x00, 0x40, 0x0A, 0x0A}, {0x00, 0x20, 0x0A, 0x0A}, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
};

CPelcoCameraCtrl::CPelcoCameraCtrl(FrameKind kind, const PelcoCommandTable& commands, BYTE byAddressOffset)
    : m_byAddress(1), m_kind(kind), m_commands(commands), m_byAddressOffset(byAddressOffset)
{
}

BOOL CPelcoCameraCtrl::OpenPort(int nPort)
{
    return OpenPortStoredRate(nPort);
}

void CPelcoCameraCtrl::ClosePort()
{
    ClosePortIfOpen();
}

void CPelcoCameraCtrl::SetAddress(BYTE byAddress)
{
    m_byAddress = static_cast<BYTE>(byAddress + m_byAddressOffset);
}

void CPelcoCameraCtrl::SendMove(CameraMove move)
{
    BYTE abyFrame[PELCO_P_FRAME_SIZE];
    if (m_kind == PELCO_D)
    {
        BuildPelcoDFrame(m_byAddress, m_commands[move], abyFrame);
        SendFrame(abyFrame, PELCO_D_FRAME_SIZE);
    }
    else
    {
        BuildPelcoPFrame(m_byAddress, m_commands[move], abyFrame);
        SendFrame(abyFrame, PELCO_P_FRAME_SIZE);
    }
}
