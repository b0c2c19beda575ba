// ReadDocListEntry: reads one packed record of the document store's list payload, bounded by its length.
#include "DocListEntry.h"

#include <string.h>

namespace
{
WORD Word(const BYTE* p)
{
    return (WORD)(p[0] | (p[1] << 8));
}

DWORD Dword(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// The text ends at its first NUL, as the tree shows it.
CString Text(const BYTE* p, int nLength)
{
    const void* pNul = memchr(p, 0, (size_t)nLength);
    int n = pNul != NULL ? (int)((const BYTE*)pNul - p) : nLength;
    return CString((const char*)p, n);
}
} // namespace

BOOL ReadDocListEntry(const BYTE* pData, int nLength, int nOffset, DocListEntry& entry, int& nNext)
{
    if (pData == NULL || nOffset < 0 || nLength - nOffset < DOC_LIST_ENTRY_HEAD)
        return FALSE;
    const BYTE* p = pData + nOffset;
    int nName = p[46], nPath = p[47];
    if (nLength - nOffset - DOC_LIST_ENTRY_HEAD < nName + nPath)
        return FALSE;
    memcpy(entry.id, p, 16);
    entry.bKind = p[16];
    entry.wPageCount = Word(p + 17);
    entry.wAttribute3 = Word(p + 19);
    memcpy(entry.parentId, p + 21, 16);
    entry.bAttribute = p[37];
    entry.wAttribute1 = Word(p + 38);
    entry.wAttribute2 = Word(p + 40);
    entry.dwAccess = Dword(p + 42);
    entry.strName = Text(p + DOC_LIST_ENTRY_HEAD, nName);
    entry.strServerPath = Text(p + DOC_LIST_ENTRY_HEAD + nName, nPath);
    nNext = nOffset + DOC_LIST_ENTRY_HEAD + nName + nPath;
    return TRUE;
}
