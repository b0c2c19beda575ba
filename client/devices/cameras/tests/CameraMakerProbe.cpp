// CameraMakerProbe: runs camera operations on a maker-library model from the folder it lies in (next to the
// maker library stand-ins), since those libraries are loaded from the program's own directory only.
// Arguments: model index, bus address, then operation names; prints "<operation>=<result>" per operation.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CameraFactory.h"

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    CCameraCtrl* pCtrl = CreateCameraCtrl(atoi(argv[1]), BYTE(atoi(argv[2])), NULL);
    if (pCtrl == NULL)
        return 3;
    const struct
    {
        const char* pszName;
        BOOL (CCameraCtrl::*pfn)();
    } ops[] = {
        {"PanLeft", &CCameraCtrl::PanLeft}, {"PanRight", &CCameraCtrl::PanRight}, {"TiltUp", &CCameraCtrl::TiltUp},
        {"TiltDown", &CCameraCtrl::TiltDown}, {"ZoomWide", &CCameraCtrl::ZoomWide},
        {"ZoomTele", &CCameraCtrl::ZoomTele},
    };
    for (int i = 3; i < argc; ++i)
        for (const auto& op : ops)
            if (strcmp(argv[i], op.pszName) == 0)
                printf("%s=%d\n", op.pszName, int((pCtrl->*op.pfn)()));
    fflush(stdout);
    DestroyCameraCtrl(&pCtrl);
    return 0;
}
