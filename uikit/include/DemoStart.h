// Start-up shared by the demo programs (the kit gallery and the window demos) and the screen picture some of
// them write.
#pragma once

#include <afx.h>

// Creates the UI font and sets the program paths; loads skin nSkin through a configuration INI of the demo's
// own in the temporary folder ("<name>.ini"), so that a demo never changes the program directory's
// configuration; makes the language of that name current (empty: the one the demo's INI remembers,
// English at first). Returns the demo's configuration INI.
CString StartDemo(LPCSTR pszDemoName, int nSkin, LPCSTR pszLanguage);

// Dispatches the thread's messages for nMs milliseconds (a demo's pictures arrive and repaint meanwhile).
void PumpDemoMessages(int nMs);

// Writes the screen's top-left cx x cy pixels as a bottom-up 24-bit BMP file.
BOOL SaveScreenBmp(LPCSTR pszPath, int cx, int cy);
