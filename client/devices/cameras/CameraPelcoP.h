// Camera model PELCO_P: Pelco-P frames.
#pragma once

#include "PelcoCameraCtrl.h"

class CCameraPelcoP : public CPelcoCameraCtrl
{
public:
    CCameraPelcoP();
};
