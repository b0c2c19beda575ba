// The text of one log line as written: every control character but a final "\n" as \xNN, so that no text
// (a peer's name or file name included) can split the line or forge another.
#pragma once

#include <string.h>

// At most nMax characters of pszText (whole escapes only), then "\r\n" for a final "\n". pszOut holds
// nMax + 3 bytes; returns the length written.
inline int EscapeLogText(const char* pszText, char* pszOut, int nMax)
{
    static const char kHex[] = "0123456789ABCDEF";
    int nText = (int)strlen(pszText);
    bool bLineEnd = nText >= 1 && pszText[nText - 1] == '\n';
    if (bLineEnd)
        nText--;
    int nOut = 0;
    for (int i = 0; i < nText; i++)
    {
        unsigned char c = (unsigned char)pszText[i];
        if (c < 0x20 || c == 0x7F)
        {
            if (nOut + 4 > nMax)
                break;
            pszOut[nOut++] = '\\';
            pszOut[nOut++] = 'x';
            pszOut[nOut++] = kHex[c >> 4];
            pszOut[nOut++] = kHex[c & 15];
        }
        else
        {
            if (nOut + 1 > nMax)
                break;
            pszOut[nOut++] = (char)c;
        }
    }
    if (bLineEnd)
    {
        pszOut[nOut++] = '\r';
        pszOut[nOut++] = '\n';
    }
    pszOut[nOut] = '\0';
    return nOut;
}
