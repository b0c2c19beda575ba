// One visible top-level window for a whole test program, to host the windows of each test as children.
#pragma once

#include <windows.h>

// Hiding or destroying a top-level window costs seconds under Wine without a window manager, so tests
// create their windows as children of this one, made on first use and kept until the program ends.
HWND SharedTopWindow();
