// Camera model SU_301P: pan and tilt through the camera functions of the maker's library "CDLL_301P.dll".
#pragma once

#include "CameraCtrlBase.h"
#include "MakerLibrary.h"

class CCameraSu301p : public CCameraCtrlBase
{
public:
    CCameraSu301p();

    // Each runs the camera sequence, then the direction's movement: 1, or 0 (after CloseCam) when the
    // movement function is missing. Zoom and Stop do nothing.
    BOOL PanLeft() override;
    BOOL PanRight() override;
    BOOL TiltUp() override;
    BOOL TiltDown() override;

private:
    typedef void (*MotoFn)();
    typedef bool (*OpenCamFn)(int nCamera);
    typedef bool (*CloseCamFn)();
    typedef int (*GetCamNumFn)();
    typedef bool (*GetCamNameFn)(int nCamera, char* pszName);
    BOOL Move(MotoFn pfnMove);

    CMakerLibrary m_library;
    MotoFn m_pfnMotoUp;
    MotoFn m_pfnMotoDown;
    MotoFn m_pfnMotoRight;
    MotoFn m_pfnMotoLeft;
    OpenCamFn m_pfnOpenCam;
    CloseCamFn m_pfnCloseCam;
    GetCamNumFn m_pfnGetCamNum;
    GetCamNameFn m_pfnGetCamName;
};
