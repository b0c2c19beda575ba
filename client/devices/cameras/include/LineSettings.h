// Line settings of a serial port, read from their text form "rate,parity,data bits,stop bits".
#pragma once

#include <windows.h>

struct LineSettings
{
    DWORD dwBaudRate;
    BYTE byParity;   // NOPARITY, ODDPARITY, EVENPARITY, MARKPARITY or SPACEPARITY
    BYTE byDataBits; // 4-8
    BYTE byStopBits; // ONESTOPBIT, ONE5STOPBITS or TWOSTOPBITS
};

// Reads "9600,n,8,1"; blanks around each field are allowed ("9600, n , 8, 1"). The parity letter is one
// of n, o, e, m, s in either case; stop bits are 1, 1.5 or 2. FALSE, with *pSettings untouched, for
// any other text.
BOOL ParseLineSettings(const char* pszText, LineSettings* pSettings);
