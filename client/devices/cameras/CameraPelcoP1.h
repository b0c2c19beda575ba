// Camera model PELCO_P1: Pelco-P frames with the other direction bits.
#pragma once

#include "PelcoCameraCtrl.h"

class CCameraPelcoP1 : public CPelcoCameraCtrl
{
public:
    CCameraPelcoP1();
};
