// Camera model SU_320: pan and tilt through ZX_Control of the maker's library "CDll.dll".
#pragma once

#include "CameraCtrlBase.h"
#include "MakerLibrary.h"

class CCameraSu320 : public CCameraCtrlBase
{
public:
    CCameraSu320();

    // ZX_Control(direction, address): 1 when the function is there, else 0. Zoom and Stop do nothing.
    BOOL PanLeft() override;
    BOOL PanRight() override;
    BOOL TiltUp() override;
    BOOL TiltDown() override;
    void SetAddress(BYTE byAddress) override;

private:
    typedef void(__cdecl* ZxControlFn)(int nDirection, int nAddress);
    BOOL Control(int nDirection);

    CMakerLibrary m_library;
    ZxControlFn m_pfnControl;
    int m_nAddress;
};
