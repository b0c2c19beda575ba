// DirectoryExists: whether a path names something on disk, with the short forms decided without the disk.
#pragma once

#include <windows.h>

// Short forms: "" is false; "\", "/", ".", "..", "\\", ".\", "..\", "../", "\.\", "/./" are true; a drive
// letter with a colon ("C:", "c:/", "D:\") is true for A to Z and any other two- or three-character path with
// a colon second is false. Every other path loses one trailing backslash and is true when anything (a
// folder or a file) by that name exists.
BOOL DirectoryExists(const char* pszPath);
