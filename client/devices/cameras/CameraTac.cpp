// Camera model TAC: 11-byte ASCII requests, each waiting up to 200 ms for an 11-byte reply.
#include "CameraTac.h"
#include "SerialPort.h"
#include "TickSource.h"

#include <string.h>

namespace
{
// Bytes 3-8 of each request, in CameraMove order (motion and zoom stop are one command).
const BYTE COMMANDS[][6] = {
    {'6', 0x03, '0', '0', '2', 0x00}, // pan left
    {'6', 0x04, '0', '0', '2', 0x00}, // pan right
    {'6', 0x01, '2', 0x00, '0', '0'}, // tilt up
    {'6', 0x02, '2', 0x00, '0', '0'}, // tilt down
    {'7', '5', '0', '2', '0', '0'},   // zoom wide
    {'7', '5', '0', '4', '0', '0'},   // zoom tele
    {'7', '5', '0', '9', '0', '0'},   // stop
    {'7', '5', '0', '9', '0', '0'},   // stop
};
} // namespace

CCameraTac::CCameraTac() : m_nWaiting(0), m_bLastResult(FALSE), m_pfnWait(Sleep)
{
    memset(m_abyRequest, 0, sizeof(m_abyRequest));
    memset(m_abyReply, 0, sizeof(m_abyReply));
}

CCameraTac::~CCameraTac()
{
    Stop();
}

BOOL CCameraTac::OpenPort(int nPort)
{
    // A port that failed to open is tried again on the next OpenPort.
    if (nPort < 1 || nPort > 4 || (m_bPortOpen && nPort == m_nPort))
        return TRUE;
    m_bPortOpen = ReopenPort(nPort, "9600, n , 8, 1", 512, 512, TRUE);
    return m_bPortOpen;
}

BOOL CCameraTac::PanLeft()
{
    return Transact(COMMANDS[MOVE_PAN_LEFT]);
}

BOOL CCameraTac::PanRight()
{
    return Transact(COMMANDS[MOVE_PAN_RIGHT]);
}

BOOL CCameraTac::TiltUp()
{
    return Transact(COMMANDS[MOVE_TILT_UP]);
}

BOOL CCameraTac::TiltDown()
{
    return Transact(COMMANDS[MOVE_TILT_DOWN]);
}

BOOL CCameraTac::ZoomWide()
{
    return Transact(COMMANDS[MOVE_ZOOM_WIDE]);
}

BOOL CCameraTac::ZoomTele()
{
    return Transact(COMMANDS[MOVE_ZOOM_TELE]);
}

void CCameraTac::Stop()
{
    Transact(COMMANDS[MOVE_STOP]);
}

void CCameraTac::SendMove(CameraMove move)
{
    Transact(COMMANDS[move]);
}

BOOL CCameraTac::Transact(const BYTE abyCommand[6])
{
    m_bLastResult = FALSE;
    BuildTacRequest(abyCommand, m_abyRequest);
    if (!SendFrame(m_abyRequest, TAC_FRAME_SIZE))
        return FALSE;

    m_pfnWait(POLL_INTERVAL_MS);
    DWORD dwStart = BaseGetTickCount();
    m_nWaiting = m_Comm->GetInBufferCount();
    while (m_nWaiting >= 0 && m_nWaiting < TAC_FRAME_SIZE && BaseGetTickCount() - dwStart < REPLY_TIMEOUT_MS)
    {
        m_nWaiting = m_Comm->GetInBufferCount();
        m_pfnWait(POLL_INTERVAL_MS);
    }

    memset(m_abyReply, 0, sizeof(m_abyReply));
    if (m_nWaiting <= 0)
        return FALSE;
    BYTE abyIn[512];
    int nRead = m_Comm->Read(abyIn, sizeof(abyIn));
    if (nRead <= 0)
        return FALSE;
    if (nRead > TAC_FRAME_SIZE)
    {
        // More than one frame waiting counts as an answer; its check is not looked at.
        memcpy(m_abyReply, abyIn, TAC_FRAME_SIZE);
        m_bLastResult = TRUE;
        return TRUE;
    }
    memcpy(m_abyReply, abyIn, static_cast<size_t>(nRead));
    m_bLastResult = IsTacCheckValid(m_abyReply);
    return m_bLastResult;
}
