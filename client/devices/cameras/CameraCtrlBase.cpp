// The default camera controller: every operation accepted, nothing sent.
#include "CameraCtrlBase.h"

// The object starts at port -1 and 9600 baud. OpenPort here changes neither value.
CCameraCtrlBase::CCameraCtrlBase() : m_nPort(-1), m_nBaudRate(9600) {}

CCameraCtrlBase::~CCameraCtrlBase() {}

void CCameraCtrlBase::SetBaudRate(int nBaudRate)
{
    m_nBaudRate = nBaudRate;
}

BOOL CCameraCtrlBase::OpenPort(int)
{
    // Every operation in this class succeeds without sending anything, so a model that does not
    // override one reports success.
    return TRUE;
}

void CCameraCtrlBase::ClosePort() {}

BOOL CCameraCtrlBase::PanLeft()
{
    return TRUE;
}

BOOL CCameraCtrlBase::PanRight()
{
    return TRUE;
}

BOOL CCameraCtrlBase::TiltUp()
{
    return TRUE;
}

BOOL CCameraCtrlBase::TiltDown()
{
    return TRUE;
}

BOOL CCameraCtrlBase::ZoomWide()
{
    return TRUE;
}

BOOL CCameraCtrlBase::ZoomTele()
{
    return TRUE;
}

void CCameraCtrlBase::Stop() {}

BOOL CCameraCtrlBase::Create(CWnd*)
{
    return TRUE;
}

void CCameraCtrlBase::SetAddress(BYTE) {}
