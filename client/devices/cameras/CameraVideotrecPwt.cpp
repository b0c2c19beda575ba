// Camera model VIDEOTREC_PWT: fixed 7-byte frames beginning with FA.
#include "CameraVideotrecPwt.h"

namespace
{
// Bytes 0-5 in CameraMove order (motion and zoom stop share one frame); byte 6 is their sum modulo 128.
const BYTE FRAMES[][6] = {
    {0xFA, 0x03, 0x00, 0x00, 0x60, 0x00}, // pan left
    {0xFA, 0x04, 0x00, 0x00, 0x60, 0x00}, // pan right
    {0xFA, 0x01, 0x00, 0x00, 0x60, 0x00}, // tilt up
    {0xFA, 0x02, 0x00, 0x00, 0x60, 0x00}, // tilt down
    {0xFA, 0x0C, 0x00, 0x00, 0x60, 0x00}, // zoom wide
    {0xFA, 0x0B, 0x00, 0x00, 0x60, 0x00}, // zoom tele
    {0xFA, 0x01, 0x00, 0x00, 0x00, 0x00}, // stop
    {0xFA, 0x01, 0x00, 0x00, 0x00, 0x00}, // stop
};
} // namespace

BOOL CCameraVideotrecPwt::OpenPort(int nPort)
{
    return OpenPortFixedRate(nPort);
}

void CCameraVideotrecPwt::Stop()
{
    SendMove(MOVE_STOP);
    m_bMoving = FALSE;
    m_bZooming = FALSE;
}

void CCameraVideotrecPwt::SendMove(CameraMove move)
{
    BYTE abyFrame[7];
    unsigned nSum = 0;
    for (int i = 0; i < 6; ++i)
    {
        abyFrame[i] = FRAMES[move][i];
        nSum += abyFrame[i];
    }
    abyFrame[6] = static_cast<BYTE>(nSum % 128);
    SendFrame(abyFrame, sizeof(abyFrame));
}
