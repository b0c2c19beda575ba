// The UI font shared by the windows of a program (g_fontUI) and its creation at start-up.
#pragma once

#include <afxwin.h>

extern CFont g_fontUI;

// Creates g_fontUI from the system's icon-title font; when that query fails, from a description that is
// all zero but height -11, character set 1 and face "System". Does nothing when the font exists.
void CreateUIFont();
