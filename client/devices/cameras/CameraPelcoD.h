// Camera model PELCO_D: Pelco-D frames, the dialog's addresses 0-15 sent as 1-16.
#pragma once

#include "PelcoCameraCtrl.h"

class CCameraPelcoD : public CPelcoCameraCtrl
{
public:
    CCameraPelcoD();
};
