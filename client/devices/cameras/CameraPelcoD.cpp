// Camera model PELCO_D: Pelco-D frames, the dialog's addresses 0-15 sent as 1-16.
#include "CameraPelcoD.h"

CCameraPelcoD::CCameraPelcoD() : CPelcoCameraCtrl(PELCO_D, PELCO_D_COMMANDS, 1) {}
