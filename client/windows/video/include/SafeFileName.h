// MakeSafeFileName: a name from outside (a user's name, a window title) made fit to be one file name.
#pragma once

#include <afx.h>

// The name as one component of a path in the current ANSI code page: path separators, the characters
// : * ? " < > |, control characters, leading dots and trailing dots and blanks become '_'; a reserved
// device name (CON, NUL, COM1, ...) gets a leading '_'; an empty name becomes "_". The trail byte of a
// double-byte character is kept as it is.
CString MakeSafeFileName(const char* pszName);
