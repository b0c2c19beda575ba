// Bounded group labels: base names cut at character boundaries of the ANSI code page.
#include "GroupLabel.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

namespace
{
// The length of the longest prefix of pszText no longer than nMax bytes that ends on a character boundary.
size_t CutLength(const char* pszText, size_t nMax)
{
    size_t n = 0;
    while (pszText[n] != 0)
    {
        size_t nChar = (IsDBCSLeadByte((BYTE)pszText[n]) && pszText[n + 1] != 0) ? 2 : 1;
        if (n + nChar > nMax)
            break;
        n += nChar;
    }
    return n;
}
} // namespace

void CopyTreeText(const char* pszText, char* pszField, size_t nSize)
{
    if (nSize == 0)
        return;
    size_t n = CutLength(pszText ? pszText : "", nSize - 1);
    memcpy(pszField, pszText, n);
    pszField[n] = 0;
}

void GroupLabelBase(const char* pszLabel, char* pszBase, size_t nSize)
{
    if (nSize == 0)
        return;
    const char* pszParen = strchr(pszLabel, '(');
    size_t nLen = pszParen ? (size_t)(pszParen - pszLabel) : strlen(pszLabel);
    size_t n = CutLength(pszLabel, nLen < nSize - 1 ? nLen : nSize - 1);
    memcpy(pszBase, pszLabel, n);
    pszBase[n] = 0;
}

void FormatGroupLabel(const char* pszBase, int nCount, char* pszLabel, size_t nSize)
{
    if (nSize == 0)
        return;
    char szCount[16];
    int nCountLen = snprintf(szCount, sizeof(szCount), "(%d)", nCount);
    if (nCountLen < 0 || (size_t)nCountLen >= nSize)
    {
        pszLabel[0] = 0;
        return;
    }
    size_t n = CutLength(pszBase, nSize - 1 - (size_t)nCountLen);
    memmove(pszLabel, pszBase, n);
    memcpy(pszLabel + n, szCount, (size_t)nCountLen + 1);
}
