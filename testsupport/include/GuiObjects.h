// How many GDI and USER objects a process holds, for tests that a window gives back what it takes.
#pragma once

#include <windows.h>

// GDI objects of the process: GetGuiResources where it answers; otherwise (Wine answers 0) the entries in
// use of the GDI handle table the process's PEB points at. -1 when neither can be read.
int GdiObjectCount(HANDLE hProcess = ::GetCurrentProcess());

// USER objects of the process: GetGuiResources where it answers; otherwise (Wine answers 0) its windows, and
// for the calling process also its menus, cursors and icons, and accelerator tables, found by asking each
// USER handle what it is (Wine keeps those in each process's own table, out of another's reach; a cursor's or
// icon's bitmaps show among the GDI objects as well). -1 when the process cannot be named.
int UserObjectCount(HANDLE hProcess = ::GetCurrentProcess());
