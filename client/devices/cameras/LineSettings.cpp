// Reading the text form of serial line settings.
#include "LineSettings.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Copies the next comma-separated field of *ppText, without surrounding blanks, into szField.
BOOL NextField(const char** ppText, char* szField, size_t nSize)
{
    const char* p = *ppText;
    const char* pEnd = strchr(p, ',');
    if (!pEnd)
        pEnd = p + strlen(p);
    while (p < pEnd && isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* q = pEnd;
    while (q > p && isspace(static_cast<unsigned char>(q[-1])))
        --q;
    size_t n = static_cast<size_t>(q - p);
    // An empty or all-blank field fails, as does one that would not fit with its terminator; with
    // nSize 4, a field of 3 characters fits and one of 4 does not.
    if (n == 0 || n >= nSize)
        return FALSE;
    memcpy(szField, p, n);
    szField[n] = '\0';
    *ppText = *pEnd ? pEnd + 1 : pEnd;
    return TRUE;
}

BOOL AllDigits(const char* psz)
{
    for (; *psz; ++psz)
        if (!isdigit(static_cast<unsigned char>(*psz)))
            return FALSE;
    return TRUE;
}
} // namespace

BOOL ParseLineSettings(const char* pszText, LineSettings* pSettings)
{
    if (!pszText || !pSettings)
        return FALSE;
    char szRate[16], szParity[4], szData[4], szStop[8];
    const char* p = pszText;
    // Exactly four fields are needed: "9600, n , 8, 1" yields "9600", "n", "8" and "1", while a
    // fifth field such as ",x" leaves *p non-zero.
    if (!NextField(&p, szRate, sizeof(szRate)) || !NextField(&p, szParity, sizeof(szParity)) ||
        !NextField(&p, szData, sizeof(szData)) || !NextField(&p, szStop, sizeof(szStop)) || *p)
        return FALSE;
    // A trailing comma leaves an empty fifth field.
    if (pszText[strlen(pszText) - 1] == ',')
        return FALSE;

    // Parsed into a local so that *pSettings is written only when every field is valid; on failure
    // it keeps its old value.
    LineSettings s;
    // At most seven digits keeps atol within the range of long; a rate of 0 is refused below.
    if (!AllDigits(szRate) || strlen(szRate) > 7)
        return FALSE;
    s.dwBaudRate = static_cast<DWORD>(atol(szRate));
    if (s.dwBaudRate == 0)
        return FALSE;

    if (szParity[1] != '\0')
        return FALSE;
    // Parity is one letter, in either case.
    switch (tolower(static_cast<unsigned char>(szParity[0])))
    {
    case 'n':
        s.byParity = NOPARITY;
        break;
    case 'o':
        s.byParity = ODDPARITY;
        break;
    case 'e':
        s.byParity = EVENPARITY;
        break;
    case 'm':
        s.byParity = MARKPARITY;
        break;
    case 's':
        s.byParity = SPACEPARITY;
        break;
    default:
        return FALSE;
    }

    if (szData[1] != '\0' || szData[0] < '4' || szData[0] > '8')
        return FALSE;
    s.byDataBits = static_cast<BYTE>(szData[0] - '0');

    // Stop bits must match the text exactly, so "1.50" or "2.0" fails.
    if (strcmp(szStop, "1") == 0)
        s.byStopBits = ONESTOPBIT;
    else if (strcmp(szStop, "1.5") == 0)
        s.byStopBits = ONE5STOPBITS;
    else if (strcmp(szStop, "2") == 0)
        s.byStopBits = TWOSTOPBITS;
    else
        return FALSE;

    *pSettings = s;
    return TRUE;
}
