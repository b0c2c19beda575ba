// What the camera models on a serial port share: the port, opening it, and the motion and zoom flags.
#include "SerialCameraCtrl.h"
#include "SerialPort.h"

#include <stdio.h>
#include <string.h>

CSerialCameraCtrl::CSerialCameraCtrl() : m_Comm(NULL), m_bMoving(FALSE), m_bZooming(FALSE), m_bPortOpen(FALSE)
{
}

CSerialCameraCtrl::~CSerialCameraCtrl()
{
    ClosePortIfOpen();
    delete m_Comm;
}

BOOL CSerialCameraCtrl::Create(CWnd*)
{
    if (!m_Comm)
        m_Comm = CreateSerialPort();
    return m_Comm != NULL;
}

BOOL CSerialCameraCtrl::StartMove(CameraMove move)
{
    bool bZoom = move == MOVE_ZOOM_WIDE || move == MOVE_ZOOM_TELE;
    BOOL& bFlag = bZoom ? m_bZooming : m_bMoving;
    if (bFlag)
        return FALSE;
    BeforeMove();
    bFlag = TRUE;
    SendMove(move);
    return TRUE;
}

BOOL CSerialCameraCtrl::PanLeft()
{
    return StartMove(MOVE_PAN_LEFT);
}

BOOL CSerialCameraCtrl::PanRight()
{
    return StartMove(MOVE_PAN_RIGHT);
}

BOOL CSerialCameraCtrl::TiltUp()
{
    return StartMove(MOVE_TILT_UP);
}

BOOL CSerialCameraCtrl::TiltDown()
{
    return StartMove(MOVE_TILT_DOWN);
}

BOOL CSerialCameraCtrl::ZoomWide()
{
    return StartMove(MOVE_ZOOM_WIDE);
}

BOOL CSerialCameraCtrl::ZoomTele()
{
    return StartMove(MOVE_ZOOM_TELE);
}

void CSerialCameraCtrl::Stop()
{
    if (m_bMoving)
        SendMove(MOVE_STOP);
    if (m_bZooming)
        SendMove(MOVE_ZOOM_STOP);
    m_bMoving = FALSE;
    m_bZooming = FALSE;
}

BOOL CSerialCameraCtrl::ReopenPort(int nPort, const char* pszSettings, DWORD dwInBuffer, DWORD dwOutBuffer,
                                   BOOL bXonXoff)
{
    m_nPort = nPort;
    if (!m_Comm)
        return FALSE;
    if (m_Comm->IsOpen())
        m_Comm->Close();
    SerialPortConfig config = {};
    config.nPort = nPort;
    snprintf(config.szSettings, sizeof(config.szSettings), "%s", pszSettings);
    config.dwInBufferSize = dwInBuffer;
    config.dwOutBufferSize = dwOutBuffer;
    config.bXonXoff = bXonXoff;
    return m_Comm->Open(config);
}

BOOL CSerialCameraCtrl::OpenPortStoredRate(int nPort)
{
    if (m_bPortOpen && (nPort == m_nPort || nPort < 1 || nPort > 4))
        return TRUE;
    char szSettings[32];
    snprintf(szSettings, sizeof(szSettings), "%d,n,8,1", m_nBaudRate);
    // The flag follows the port: a failed open has closed the port that was open before, so the next
    // OpenPort of the same port tries again instead of believing it open.
    m_bPortOpen = ReopenPort(nPort, szSettings, 1024, 512, FALSE);
    return TRUE;
}

BOOL CSerialCameraCtrl::OpenPortFixedRate(int nPort)
{
    // A port that failed to open is tried again on the next OpenPort, as with the stored-rate models.
    if (nPort < 1 || nPort > 4 || (m_bPortOpen && nPort == m_nPort))
        return TRUE;
    m_bPortOpen = ReopenPort(nPort, "9600,n,8,1", 1024, 512, FALSE);
    return TRUE;
}

void CSerialCameraCtrl::ClosePortIfOpen()
{
    if (m_Comm && m_Comm->IsOpen())
        m_Comm->Close();
    m_bPortOpen = FALSE;
}

BOOL CSerialCameraCtrl::SendFrame(const BYTE* pFrame, int nSize)
{
    return m_Comm && m_Comm->Write(pFrame, static_cast<DWORD>(nSize));
}

void CSerialCameraCtrl::DropInput()
{
    if (!m_Comm)
        return;
    BYTE abyDrop[1024];
    m_Comm->Read(abyDrop, sizeof(abyDrop));
}
