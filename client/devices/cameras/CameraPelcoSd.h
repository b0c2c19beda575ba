// Camera model PELCO_SD: Pelco-D frames at the address as given, starting at 2400 baud.
#pragma once

#include "PelcoCameraCtrl.h"

class CCameraPelcoSd : public CPelcoCameraCtrl
{
public:
    CCameraPelcoSd();
};
