// The default camera controller from which every camera model derives.
#pragma once

#include "CameraCtrl.h"

class CWnd;

// Accepts every operation and sends nothing; adds Create and SetAddress (slots 11 and 12).
class CCameraCtrlBase : public CCameraCtrl
{
public:
    CCameraCtrlBase();
    ~CCameraCtrlBase() override;

    void SetBaudRate(int nBaudRate) override;
    BOOL OpenPort(int nPort) override;
    void ClosePort() override;
    BOOL PanLeft() override;
    BOOL PanRight() override;
    BOOL TiltUp() override;
    BOOL TiltDown() override;
    BOOL ZoomWide() override;
    BOOL ZoomTele() override;
    void Stop() override;
    // Prepares what the model needs to reach its camera; FALSE when that failed.
    virtual BOOL Create(CWnd* pParent);
    virtual void SetAddress(BYTE byAddress);

    int GetPort() const { return m_nPort; }
    int GetBaudRate() const { return m_nBaudRate; }

protected:
    int m_nPort;     // serial port in use, -1 = none
    int m_nBaudRate; // 9600 unless a model starts otherwise
};
