// What the camera models on a serial port share: the port, opening it, and the motion and zoom flags.
#pragma once

#include "CameraCtrlBase.h"

class ISerialPort;

// The movements a serial model puts into frames.
enum CameraMove
{
    MOVE_PAN_LEFT,
    MOVE_PAN_RIGHT,
    MOVE_TILT_UP,
    MOVE_TILT_DOWN,
    MOVE_ZOOM_WIDE,
    MOVE_ZOOM_TELE,
    MOVE_STOP,      // motion stop
    MOVE_ZOOM_STOP, // zoom stop
};

// Pan and tilt are refused (0) while a pan or tilt is under way, zoom while a zoom is; Stop sends the
// motion stop and then the zoom stop for what is under way. Port errors never reach the caller.
class CSerialCameraCtrl : public CCameraCtrlBase
{
public:
    CSerialCameraCtrl();
    // Closes the port when it is open and destroys the port object.
    ~CSerialCameraCtrl() override;

    BOOL PanLeft() override;
    BOOL PanRight() override;
    BOOL TiltUp() override;
    BOOL TiltDown() override;
    BOOL ZoomWide() override;
    BOOL ZoomTele() override;
    void Stop() override;
    // Makes the port object, closed.
    BOOL Create(CWnd* pParent) override;

    BOOL IsMoving() const { return m_bMoving; }
    BOOL IsZooming() const { return m_bZooming; }
    BOOL IsPortOpenFlag() const { return m_bPortOpen; }

protected:
    // Sends the frame of one movement.
    virtual void SendMove(CameraMove move) = 0;
    // Runs before the flag of an accepted movement is set.
    virtual void BeforeMove() {}

    // Opens at the stored rate, "%d,n,8,1", buffers 1024/512; keeps m_bPortOpen. Always 1.
    BOOL OpenPortStoredRate(int nPort);
    // Opens at "9600,n,8,1", buffers 1024/512, whatever rate was stored; keeps m_bPortOpen. Always 1.
    BOOL OpenPortFixedRate(int nPort);
    // m_nPort = nPort, closes the open port, opens with these settings; FALSE on a port error.
    BOOL ReopenPort(int nPort, const char* pszSettings, DWORD dwInBuffer, DWORD dwOutBuffer, BOOL bXonXoff);
    // Closes the port when it is open; clears m_bPortOpen.
    void ClosePortIfOpen();
    // Writes the frame in one write; FALSE when there is no port or the write failed.
    BOOL SendFrame(const BYTE* pFrame, int nSize);
    // Reads once what is waiting and drops it.
    void DropInput();

    ISerialPort* m_Comm;
    BOOL m_bMoving;
    BOOL m_bZooming;
    BOOL m_bPortOpen;

private:
    BOOL StartMove(CameraMove move);
};
