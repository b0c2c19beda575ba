// The upgrader's dialog font: the system's icon-title font, one pixel larger.
#pragma once

#include <afxwin.h>

// The description of the dialog font made from the icon-title font (NULL when the system gives none:
// then height -11, default character set, face "System"). The height grows by one pixel in magnitude:
// a negative height decreases by 1, a positive one increases by 1, 0 stays.
LOGFONT MakeDialogLogFont(const LOGFONT* pIconTitle);

// Creates the program's dialog font into g_fontUI (the font the kit's labels and buttons start from).
void CreateDialogFont();
