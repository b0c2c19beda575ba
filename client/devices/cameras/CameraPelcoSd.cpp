// Camera model PELCO_SD: Pelco-D frames at the address as given, starting at 2400 baud.
#include "CameraPelcoSd.h"

CCameraPelcoSd::CCameraPelcoSd() : CPelcoCameraCtrl(PELCO_D, PELCO_D_COMMANDS, 0)
{
    m_nBaudRate = 2400;
}
