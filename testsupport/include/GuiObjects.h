// How many GDI and USER objects a process holds, for tests that a window gives back what it takes.
#pragma once

#include <windows.h>

// GDI objects of the process: GetGuiResources where it answers; otherwise (Wine answers 0) the entries in
// use of the GDI handle table the process's PEB points at. -1 when neither can be read.
int GdiObjectCount(HANDLE hProcess = ::GetCurrentProcess());

// USER objects of the process as GetGuiResources tells them (0 under Wine, which does not count them;
// there a cursor's or icon's bitmaps still show among the GDI objects).
int UserObjectCount(HANDLE hProcess = ::GetCurrentProcess());
