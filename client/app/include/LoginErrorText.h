// The texts shown for the result codes of a conference login.
#pragma once

#include <afx.h>

// The language-file key of a login result code (IDS_MES41 for a code without its own text).
const char* LoginErrorKey(int nCode);

// The text for a login result code; for 0x1000 the key's text is a format taking the minutes and the
// seconds of the low 16 bits of nSeconds.
CString LoginErrorText(int nCode, int nSeconds);
