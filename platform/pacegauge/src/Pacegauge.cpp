// Pacegauge.dll exports: creating and releasing speed test objects.
#include "SpeedTest.h"

extern "C"
{

    __declspec(dllexport) IPacegauge* PacegaugeCreate()
    {
        return new CSpeedTest();
    }

    __declspec(dllexport) void PacegaugeRelease(IPacegauge* pTest)
    {
        delete static_cast<CSpeedTest*>(pTest);
    }
}
