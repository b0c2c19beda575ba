// Camera model VC_C50i: the Canon VC-C protocol, in host control for each movement.
#include "CameraVcC50i.h"

namespace
{
// Command and parameter bytes in CameraMove order.
const BYTE MOVE_COMMANDS[][2] = {
    {0x53, 0x32}, // pan left
    {0x53, 0x31}, // pan right
    {0x53, 0x33}, // tilt up
    {0x53, 0x34}, // tilt down
    {0xA2, 0x32}, // zoom wide
    {0xA2, 0x31}, // zoom tele
    {0x53, 0x30}, // motion stop
    {0xA2, 0x30}, // zoom stop
};
} // namespace

BOOL CCameraVcC50i::OpenPort(int nPort)
{
    return OpenPortFixedRate(nPort);
}

void CCameraVcC50i::Stop()
{
    CSerialCameraCtrl::Stop();
    LeaveHostMode();
}

BOOL CCameraVcC50i::EnterHostMode()
{
    SendCommand(0x90, 0x30);
    SendCommand(0xA0, 0x31);
    return TRUE;
}

BOOL CCameraVcC50i::LeaveHostMode()
{
    SendCommand(0x90, 0x31);
    return TRUE;
}

void CCameraVcC50i::BeforeMove()
{
    EnterHostMode();
}

void CCameraVcC50i::SendMove(CameraMove move)
{
    SendCommand(MOVE_COMMANDS[move][0], MOVE_COMMANDS[move][1]);
}

void CCameraVcC50i::SendCommand(BYTE byCommand, BYTE byParameter)
{
    const BYTE abyFrame[7] = {0xFF, 0x30, 0x30, 0x00, byCommand, byParameter, 0xEF};
    SendFrame(abyFrame, sizeof(abyFrame));
    DropInput();
}
