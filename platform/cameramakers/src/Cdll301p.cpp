// CDLL_301P.dll stand-in: the camera functions, exported (through the .def files) under their decorated x64
// names, which the SU_301P controller looks up; each call is logged by its plain name with its arguments.
#include <string.h>

#include "MakerLog.h"

extern "C"
{
void MotoUp()
{
    MakerLog("MotoUp");
}

void MotoDown()
{
    MakerLog("MotoDown");
}

void MotoRight()
{
    MakerLog("MotoRight");
}

void MotoLeft()
{
    MakerLog("MotoLeft");
}

bool OpenCam(int nCamera)
{
    MakerLog("OpenCam %d", nCamera);
    return true;
}

bool CloseCam()
{
    MakerLog("CloseCam");
    return true;
}

int GetCamNum()
{
    MakerLog("GetCamNum");
    return 1;
}

bool GetCamName(int nCamera, char* pszName)
{
    MakerLog("GetCamName %d", nCamera);
    if (pszName != NULL)
        strcpy(pszName, "Stand-in maker camera");
    return true;
}
}
