// CDll.dll stand-in: ZX_Control(direction, address), cdecl, logged as "ZX_Control <direction> <address>".
#include "MakerLog.h"

extern "C" void __cdecl ZX_Control(int nDirection, int nAddress)
{
    MakerLog("ZX_Control %d %d", nDirection, nAddress);
}
