// CFlumecastView: a child window that shows the engine's latest picture stretched over its client area, black
// before the first; clicks and moves over the picture belong to the page beneath.
#pragma once

#include <windows.h>

#include "StandInPictureView.h"

class CFlumecastView : public standin::CPictureView
{
public:
    CFlumecastView() : standin::CPictureView("FlumecastView", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, true) {}
};
