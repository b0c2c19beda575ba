// CBase64: encoder and bounded decoder of the Base64 text form.
#include "Base64.h"

#include <string.h>

namespace
{
const char s_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int LINE_LENGTH = 72;

// Index of c in the alphabet; NUL and characters outside it, '=' included, count as 0, so padding
// adds only zero bits.
int ValueOf(char c)
{
    const char* p = c != '\0' ? strchr(s_alphabet, c) : NULL;
    return p != NULL ? (int)(p - s_alphabet) : 0;
}
} // namespace

CString CBase64::Encode(const uint8_t* pData, int nLength, bool bLineBreaks)
{
    CString strOut;
    int nLine = 0;
    int i = 0;
    // Each full 3-byte group becomes 4 characters; a newline follows once a line reaches 72
    // characters, and only if more input follows.
    for (; i + 3 <= nLength; i += 3)
    {
        uint32_t v = ((uint32_t)pData[i] << 16) | ((uint32_t)pData[i + 1] << 8) | pData[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            strOut += s_alphabet[(v >> shift) & 0x3F];
        nLine += 4;
        if (bLineBreaks && nLine >= LINE_LENGTH && i + 3 < nLength)
        {
            strOut += '\n';
            nLine = 0;
        }
    }
    // One leftover byte gives two data characters and '==', two leftover bytes give three and '='.
    int nRest = nLength - i;
    if (nRest > 0)
    {
        uint32_t v = (uint32_t)pData[i] << 16;
        if (nRest == 2)
            v |= (uint32_t)pData[i + 1] << 8;
        strOut += s_alphabet[(v >> 18) & 0x3F];
        strOut += s_alphabet[(v >> 12) & 0x3F];
        strOut += nRest == 2 ? s_alphabet[(v >> 6) & 0x3F] : '=';
        strOut += '=';
    }
    return strOut;
}

std::vector<uint8_t> CBase64::Decode(const char* pszText)
{
    std::vector<uint8_t> out;
    size_t nLength = strlen(pszText);
    size_t i = 0;
    while (true)
    {
        // Only a single newline before a group is skipped; decoding stops when fewer than 4
        // characters remain.
        if (i < nLength && pszText[i] == '\n')
            i++;
        if (nLength - i < 4)
            break;
        const char* g = pszText + i;
        uint32_t v = ((uint32_t)ValueOf(g[0]) << 18) | ((uint32_t)ValueOf(g[1]) << 12) |
                     ((uint32_t)ValueOf(g[2]) << 6) | (uint32_t)ValueOf(g[3]);
        // '=' third means 1 byte and '=' fourth means 2; a padded group ends decoding, so any text
        // after it is ignored.
        int nBytes = g[2] == '=' ? 1 : (g[3] == '=' ? 2 : 3);
        out.push_back((uint8_t)(v >> 16));
        if (nBytes > 1)
            out.push_back((uint8_t)(v >> 8));
        if (nBytes > 2)
            out.push_back((uint8_t)v);
        i += 4;
        if (nBytes < 3)
            break;
    }
    return out;
}
