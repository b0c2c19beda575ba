// Camera model SU_320: pan and tilt through ZX_Control of the maker's library "CDll.dll".
#include "CameraSu320.h"

// Looked up once; a missing library or export leaves the pointer null, so every movement then
// returns 0.
CCameraSu320::CCameraSu320()
    : m_library("CDll.dll"),
      m_pfnControl(reinterpret_cast<ZxControlFn>(reinterpret_cast<void*>(m_library.Find("ZX_Control")))),
      m_nAddress(0)
{
}

BOOL CCameraSu320::Control(int nDirection)
{
    if (!m_pfnControl)
        return FALSE;
    // Direction codes: tilt up 0, tilt down 1, pan left 2, pan right 3, with the address passed as
    // SetAddress stored it, without an offset.
    m_pfnControl(nDirection, m_nAddress);
    return TRUE;
}

BOOL CCameraSu320::TiltUp()
{
    return Control(0);
}

BOOL CCameraSu320::TiltDown()
{
    return Control(1);
}

BOOL CCameraSu320::PanLeft()
{
    return Control(2);
}

BOOL CCameraSu320::PanRight()
{
    return Control(3);
}

void CCameraSu320::SetAddress(BYTE byAddress)
{
    m_nAddress = byAddress;
}
