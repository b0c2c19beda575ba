// Camera model SU_301P: pan and tilt through the camera functions of the maker's library "CDLL_301P.dll".
#include "CameraSu301p.h"

namespace
{
template <typename Fn> Fn FindIn(const CMakerLibrary& library, const char* pszName)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(library.Find(pszName)));
}
} // namespace

// The library exports C++ functions under their compiler's decorated names (x64).
CCameraSu301p::CCameraSu301p()
    : m_library("CDLL_301P.dll"), m_pfnMotoUp(FindIn<MotoFn>(m_library, "?MotoUp@@YAXXZ")),
      m_pfnMotoDown(FindIn<MotoFn>(m_library, "?MotoDown@@YAXXZ")),
      m_pfnMotoRight(FindIn<MotoFn>(m_library, "?MotoRight@@YAXXZ")),
      m_pfnMotoLeft(FindIn<MotoFn>(m_library, "?MotoLeft@@YAXXZ")),
      m_pfnOpenCam(FindIn<OpenCamFn>(m_library, "?OpenCam@@YA_NH@Z")),
      m_pfnCloseCam(FindIn<CloseCamFn>(m_library, "?CloseCam@@YA_NXZ")),
      m_pfnGetCamNum(FindIn<GetCamNumFn>(m_library, "?GetCamNum@@YAHXZ")),
      m_pfnGetCamName(FindIn<GetCamNameFn>(m_library, "?GetCamName@@YA_NHPEAD@Z"))
{
}

BOOL CCameraSu301p::Move(MotoFn pfnMove)
{
    // The results of the camera calls are not used; the sequence runs on every call.
    if (m_pfnGetCamNum)
        m_pfnGetCamNum();
    char szName[512] = {};
    if (m_pfnGetCamName)
        m_pfnGetCamName(0, szName);
    if (m_pfnOpenCam)
        m_pfnOpenCam(0);
    if (pfnMove)
    {
        pfnMove();
        return TRUE;
    }
    if (m_pfnCloseCam)
        m_pfnCloseCam();
    return FALSE;
}

BOOL CCameraSu301p::PanLeft()
{
    return Move(m_pfnMotoLeft);
}

BOOL CCameraSu301p::PanRight()
{
    return Move(m_pfnMotoRight);
}

BOOL CCameraSu301p::TiltUp()
{
    return Move(m_pfnMotoUp);
}

BOOL CCameraSu301p::TiltDown()
{
    return Move(m_pfnMotoDown);
}
