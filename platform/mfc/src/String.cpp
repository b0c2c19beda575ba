// CString: ANSI byte strings on the C runtime heap, with double-byte-aware searching and case mapping.
#include <afx.h>

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <utility>

namespace
{
// The empty string every CString starts with. nRefs -1 marks it as static, so that a module never frees
// the empty string of another module.
struct NilString
{
    CStringData data;
    char chNil;
};
NilString g_nil = {{-1, 0, 0}, 0};

// Lead bytes of the ANSI code page, read once.
struct LeadByteTable
{
    // One flag per byte value, set when that byte starts a two-byte character in the ANSI code
    // page.
    bool lead[256];
    LeadByteTable()
    {
        memset(lead, 0, sizeof lead);
        CPINFO info;
        // LeadByte holds inclusive ranges as pairs of first and last byte, ending at a pair of
        // zeros.
        if (GetCPInfo(CP_ACP, &info))
            for (int i = 0; i + 1 < MAX_LEADBYTES && (info.LeadByte[i] || info.LeadByte[i + 1]); i += 2)
                for (int c = info.LeadByte[i]; c <= info.LeadByte[i + 1]; c++)
                    lead[c] = true;
    }
};

bool IsLead(char ch)
{
    // The table is a function-local static, so it is built on first use and the code page is
    // queried only once.
    static const LeadByteTable table;
    return table.lead[(unsigned char)ch];
}

// Length in bytes of the character at p: 2 for a lead byte followed by a trail byte, else 1.
int CharLen(const char* p)
{
    // A lead byte just before the terminator counts as one byte, so a scan never steps past the
    // end.
    return (IsLead(*p) && p[1] != '\0') ? 2 : 1;
}

const char* NextChar(const char* p)
{
    return p + CharLen(p);
}

bool IsSpaceChar(const char* p)
{
    // Only single-byte characters can be space: the space character, or tab through carriage
    // return ('\t' to '\r').
    return CharLen(p) == 1 && (*p == ' ' || (*p >= '\t' && *p <= '\r'));
}

// Whether the character at p (of length n) is one of the characters of lpszSet.
bool CharInSet(const char* p, int n, LPCSTR lpszSet)
{
    // lpszSet is walked by characters, so a two-byte character matches only a whole two-byte
    // member of the set, never one of its halves.
    for (const char* q = lpszSet; *q; q = NextChar(q))
        if (CharLen(q) == n && memcmp(p, q, n) == 0)
            return true;
    return false;
}

// First occurrence of lpszSub in lpsz that starts on a character boundary.
const char* FindSub(const char* lpsz, LPCSTR lpszSub)
{
    size_t nSub = strlen(lpszSub);
    // An empty pattern matches at once, at lpsz.
    if (nSub == 0)
        return lpsz;
    // Only character starts are tried, so a match that would begin on a trail byte is never
    // reported.
    for (const char* p = lpsz; *p; p = NextChar(p))
        if (strncmp(p, lpszSub, nSub) == 0)
            return p;
    return NULL;
}

// Upper- or lower-cases one character in place: ASCII letters, and double-byte characters (full-width
// letters) through the system's mapping.
void MapChar(char* p, int n, bool bUpper)
{
    if (n == 1)
    {
        if (bUpper && *p >= 'a' && *p <= 'z')
            *p = (char)(*p - 'a' + 'A');
        else if (!bUpper && *p >= 'A' && *p <= 'Z')
            *p = (char)(*p - 'A' + 'a');
        return;
    }
    char out[4];
    // Two-byte characters go through the system's case mapping. The result is used only when it is
    // still n bytes long, so the string's length never changes.
    int nOut = LCMapStringA(LOCALE_SYSTEM_DEFAULT, bUpper ? LCMAP_UPPERCASE : LCMAP_LOWERCASE, p, n, out,
                            sizeof out);
    if (nOut == n)
        memcpy(p, out, n);
}

int CompareNoCaseImpl(const char* a, const char* b)
{
    for (;;)
    {
        int na = CharLen(a), nb = CharLen(b);
        char ca[2] = {a[0], na == 2 ? a[1] : '\0'};
        char cb[2] = {b[0], nb == 2 ? b[1] : '\0'};
        MapChar(ca, na, false);
        MapChar(cb, nb, false);
        // Both characters are lowered before comparing. For example, "abc" against "ABD" ends at
        // 'c' minus 'd', giving -1.
        int d = (unsigned char)ca[0] - (unsigned char)cb[0];
        if (d == 0 && (na == 2 || nb == 2))
            d = (unsigned char)ca[1] - (unsigned char)cb[1];
        if (d != 0)
            return d;
        if (*a == '\0')
            return 0;
        a += na;
        b += nb;
    }
}
} // namespace

void CString::Init()
{
    m_pchData = &g_nil.chNil;
}

void CString::FreeData(CStringData* pData)
{
    // The static empty string has nRefs of -1, so it is never freed.
    if (pData->nRefs >= 0)
        free(pData);
}

void CString::AllocBuffer(int nLen)
{
    // Lengths whose size, with header and terminator, would exceed INT_MAX are refused.
    if (nLen < 0 || (size_t)nLen > (size_t)INT_MAX - sizeof(CStringData) - 1)
        AfxThrowMemoryException();
    // A zero length uses the shared empty string instead of allocating.
    if (nLen == 0)
    {
        Init();
        return;
    }
    // Room is made for the header, nLen bytes and a terminator, and the allocated length equals
    // the data length. Only the terminator is written; the bytes before it are for the caller to
    // fill.
    CStringData* pData = (CStringData*)malloc(sizeof(CStringData) + nLen + 1);
    if (pData == NULL)
        AfxThrowMemoryException();
    pData->nRefs = 1;
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = '\0';
    m_pchData = pData->data();
}

CString::CString()
{
    Init();
}

CString::CString(const CString& stringSrc)
{
    Init();
    AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
}

CString::CString(CString&& stringSrc) noexcept
{
    m_pchData = stringSrc.m_pchData;
    // The source is left pointing at the empty string, so its destructor frees nothing.
    stringSrc.Init();
}

CString::CString(char ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1)
    {
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, nRepeat);
    }
}

CString::CString(LPCSTR lpsz)
{
    Init();
    // A pointer made with MAKEINTRESOURCE is a resource ID, so the string is loaded from the
    // resources instead of copied.
    if (lpsz != NULL && IS_INTRESOURCE(lpsz))
        LoadString(LOWORD((DWORD_PTR)lpsz));
    else if (lpsz != NULL)
        AssignCopy((int)strlen(lpsz), lpsz);
}

CString::CString(LPCSTR lpch, int nLength)
{
    Init();
    if (lpch != NULL && nLength > 0)
        AssignCopy(nLength, lpch);
}

CString::CString(const unsigned char* psz)
{
    Init();
    *this = (LPCSTR)psz;
}

CString::CString(LPCWSTR lpsz)
{
    Init();
    *this = lpsz;
}

CString::~CString()
{
    FreeData(GetData());
}

void CString::Empty()
{
    FreeData(GetData());
    Init();
}

void CString::SetAt(int nIndex, char ch)
{
    m_pchData[nIndex] = ch;
}

// Makes room for nSrcLen bytes (keeping nothing) and copies them in; lpszSrcData may lie in this string.
void CString::AssignCopy(int nSrcLen, LPCSTR lpszSrcData)
{
    CStringData* pOld = GetData();
    // A new buffer is needed when the text does not fit, or when this is the shared empty string,
    // which must never be written.
    if (nSrcLen > pOld->nAllocLength || pOld->nRefs < 0)
    {
        if (nSrcLen == 0)
        {
            // Only the shared empty string reaches here with length 0, so the string simply stays
            // empty.
            Init();
            FreeData(pOld);
            return;
        }
        AllocBuffer(nSrcLen);
        // The copy is made before the old buffer is freed, so a source inside that buffer is still
        // readable.
        memcpy(m_pchData, lpszSrcData, nSrcLen);
        FreeData(pOld);
    }
    else
    {
        // memmove is used because the source may overlap this buffer, for example when assigning a
        // pointer into the string's own middle.
        memmove(m_pchData, lpszSrcData, nSrcLen);
    }
    SetLength(nSrcLen);
}

void CString::SetLength(int nNewLength)
{
    CStringData* pData = GetData();
    if (pData->nRefs < 0)
        return; // the empty string stays as it is
    pData->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

void CString::ConcatInPlace(int nSrcLen, LPCSTR lpszSrcData)
{
    if (nSrcLen == 0)
        return;
    CStringData* pOld = GetData();
    int nOldLen = pOld->nDataLength;
    // The new length plus the terminator is checked against int overflow.
    if (nSrcLen > INT_MAX - nOldLen - 1)
        AfxThrowMemoryException();
    if (pOld->nRefs < 0 || nOldLen + nSrcLen > pOld->nAllocLength)
    {
        // Grow geometrically so that repeated appends stay linear.
        int nNewAlloc = nOldLen + nSrcLen;
        // For example, with 10 of 10 bytes used and 3 more appended, 13 is below double the old
        // 10, so 20 bytes are allocated.
        if (pOld->nRefs >= 0 && nNewAlloc < INT_MAX / 2)
            nNewAlloc = (nNewAlloc < pOld->nAllocLength * 2) ? pOld->nAllocLength * 2 : nNewAlloc;
        AllocBuffer(nNewAlloc);
        memcpy(m_pchData, pOld->data(), nOldLen);
        memcpy(m_pchData + nOldLen, lpszSrcData, nSrcLen);
        FreeData(pOld);
    }
    else
    {
        memmove(m_pchData + nOldLen, lpszSrcData, nSrcLen);
    }
    SetLength(nOldLen + nSrcLen);
}

const CString& CString::operator=(const CString& stringSrc)
{
    if (this != &stringSrc)
        AssignCopy(stringSrc.GetLength(), stringSrc.m_pchData);
    return *this;
}

const CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc)
    {
        FreeData(GetData());
        m_pchData = stringSrc.m_pchData;
        stringSrc.Init();
    }
    return *this;
}

const CString& CString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

const CString& CString::operator=(LPCSTR lpsz)
{
    AssignCopy(lpsz != NULL ? (int)strlen(lpsz) : 0, lpsz);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz)
{
    return *this = (LPCSTR)psz;
}

const CString& CString::operator=(LPCWSTR lpsz)
{
    int nSrc = lpsz != NULL ? (int)wcslen(lpsz) : 0;
    if (nSrc == 0)
    {
        Empty();
        return *this;
    }
    // The first call measures the ANSI length, and the second converts into a buffer of exactly
    // that size.
    int nLen = WideCharToMultiByte(CP_ACP, 0, lpsz, nSrc, NULL, 0, NULL, NULL);
    CString result;
    LPSTR p = result.GetBuffer(nLen);
    WideCharToMultiByte(CP_ACP, 0, lpsz, nSrc, p, nLen, NULL, NULL);
    result.ReleaseBuffer(nLen);
    // The result is built separately and then moved in; the move assignment frees this string's
    // old buffer.
    return *this = std::move(result);
}

const CString& CString::operator+=(const CString& string)
{
    if (&string == this)
    {
        // The append works from a copy, so the source is separate from the buffer being grown.
        CString copy(string);
        ConcatInPlace(copy.GetLength(), copy.m_pchData);
    }
    else
        ConcatInPlace(string.GetLength(), string.m_pchData);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CString& CString::operator+=(LPCSTR lpsz)
{
    if (lpsz != NULL)
    {
        // lpsz may point into this string, which may move.
        if (lpsz >= m_pchData && lpsz <= m_pchData + GetLength())
        {
            // A pointer anywhere from the start through the terminator counts as inside, and such
            // text is appended from a copy.
            CString copy(lpsz);
            ConcatInPlace(copy.GetLength(), copy.m_pchData);
        }
        else
            ConcatInPlace((int)strlen(lpsz), lpsz);
    }
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s(string1);
    s += string2;
    return s;
}

CString AFXAPI operator+(const CString& string, char ch)
{
    CString s(string);
    s += ch;
    return s;
}

CString AFXAPI operator+(char ch, const CString& string)
{
    CString s(ch);
    s += string;
    return s;
}

CString AFXAPI operator+(const CString& string, LPCSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}

CString AFXAPI operator+(LPCSTR lpsz, const CString& string)
{
    CString s(lpsz);
    s += string;
    return s;
}

int CString::Compare(LPCSTR lpsz) const
{
    // A NULL argument compares as the empty string, and the order is plain byte order.
    return strcmp(m_pchData, lpsz != NULL ? lpsz : "");
}

int CString::CompareNoCase(LPCSTR lpsz) const
{
    return CompareNoCaseImpl(m_pchData, lpsz != NULL ? lpsz : "");
}

int CString::Collate(LPCSTR lpsz) const
{
    // CompareStringA returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN. Subtracting
    // CSTR_EQUAL gives a negative value, zero or a positive value in the user's locale order.
    return CompareStringA(LOCALE_USER_DEFAULT, 0, m_pchData, -1, lpsz != NULL ? lpsz : "", -1) - CSTR_EQUAL;
}

int CString::CollateNoCase(LPCSTR lpsz) const
{
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_pchData, -1, lpsz != NULL ? lpsz : "", -1) -
           CSTR_EQUAL;
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength() - nFirst);
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetLength();
    // Both values are clamped into the string. For example, "hello" with Mid(1, 10) gives "ello",
    // and Mid(9, 2) gives an empty string.
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > GetLength())
        nCount = GetLength();
    return CString(m_pchData, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > GetLength())
        nCount = GetLength();
    return CString(m_pchData + GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    const char* p = m_pchData;
    while (*p && CharInSet(p, CharLen(p), lpszCharSet))
        p = NextChar(p);
    return Left((int)(p - m_pchData));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    const char* p = m_pchData;
    while (*p && !CharInSet(p, CharLen(p), lpszCharSet))
        p = NextChar(p);
    return Left((int)(p - m_pchData));
}

void CString::MakeUpper()
{
    // GetBuffer(0) first gives this string a writable buffer of its own. MapChar keeps each
    // character's length, so stepping by CharLen stays on character boundaries.
    for (char* p = GetBuffer(0); *p; p += CharLen(p))
        MapChar(p, CharLen(p), true);
}

void CString::MakeLower()
{
    for (char* p = GetBuffer(0); *p; p += CharLen(p))
        MapChar(p, CharLen(p), false);
}

void CString::MakeReverse()
{
    int nLen = GetLength();
    if (nLen < 2)
        return;
    // The loop reads from a copy, since the characters are written back over the same buffer from
    // its end.
    CString src(*this);
    char* pDest = GetBuffer(0) + nLen;
    // Characters are reversed, not bytes: the two bytes of a double-byte character keep their
    // order. For example, a, b and then a two-byte character XY gives XY, b, a.
    for (const char* p = src.m_pchData; *p;)
    {
        int n = CharLen(p);
        pDest -= n;
        memcpy(pDest, p, n);
        p += n;
    }
}

int CString::Replace(char chOld, char chNew)
{
    if (chOld == chNew || chOld == '\0')
        return 0;
    int nCount = 0;
    // Only single-byte characters are replaced, so a trail byte equal to chOld is left as it is.
    for (char* p = GetBuffer(0); *p; p += CharLen(p))
        if (CharLen(p) == 1 && *p == chOld)
        {
            *p = chNew;
            nCount++;
        }
    return nCount;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    int nOldLen = lpszOld != NULL ? (int)strlen(lpszOld) : 0;
    // An empty pattern is refused, since FindSub would match it at the same place again and again.
    if (nOldLen == 0)
        return 0;
    if (lpszNew == NULL)
        lpszNew = "";
    int nCount = 0;
    CString result;
    const char* pStart = m_pchData;
    const char* pFound;
    while ((pFound = FindSub(pStart, lpszOld)) != NULL)
    {
        // The text before the match is copied, then the replacement, and the search continues
        // after the match. For example, "a.b.c" with "." replaced by "--" gives "a--b--c" and
        // returns 2.
        result.ConcatInPlace((int)(pFound - pStart), pStart);
        result += lpszNew;
        pStart = pFound + nOldLen;
        nCount++;
    }
    // With no match, the string is left untouched, buffer included.
    if (nCount > 0)
    {
        result += pStart;
        *this = std::move(result);
    }
    return nCount;
}

int CString::Remove(char chRemove)
{
    int nLen = GetLength();
    if (nLen == 0)
        return 0;
    char* pBuf = GetBuffer(0);
    char* pDest = pBuf;
    // The string is compacted in place: kept characters move down over removed ones, and the count
    // returned is the number of bytes dropped.
    for (const char* p = pBuf; *p;)
    {
        int n = CharLen(p);
        if (!(n == 1 && *p == chRemove))
        {
            memmove(pDest, p, n);
            pDest += n;
        }
        p += n;
    }
    int nNewLen = (int)(pDest - pBuf);
    SetLength(nNewLen);
    return nLen - nNewLen;
}

int CString::Insert(int nIndex, char ch)
{
    char sz[2] = {ch, '\0'};
    // A NUL cannot be inserted, so the length is returned unchanged.
    if (ch == '\0')
        return GetLength();
    return Insert(nIndex, sz);
}

int CString::Insert(int nIndex, LPCSTR pstr)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    if (pstr == NULL || *pstr == '\0')
        return nLen;
    // The result is built from the head, the inserted text and the tail before this string
    // changes, so pstr may point into this string.
    CString result(m_pchData, nIndex);
    result += pstr;
    result.ConcatInPlace(nLen - nIndex, m_pchData + nIndex);
    *this = std::move(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < nLen)
    {
        if (nCount > nLen - nIndex)
            nCount = nLen - nIndex;
        char* p = GetBuffer(0);
        // The tail moves down over the deleted bytes, and SetLength then writes the terminator.
        // For example, "abcdef" with Delete(1, 2) gives "adef".
        memmove(p + nIndex, p + nIndex + nCount, nLen - nIndex - nCount);
        SetLength(nLen - nCount);
    }
    return GetLength();
}

void CString::Trim()
{
    TrimRight();
    TrimLeft();
}

void CString::TrimRight()
{
    const char* pLast = NULL; // start of the trailing run of white space
    // The scan runs forward because a trail byte cannot be recognised going backward. pLast resets
    // on any character that is not a space.
    for (const char* p = m_pchData; *p; p = NextChar(p))
    {
        if (IsSpaceChar(p))
        {
            if (pLast == NULL)
                pLast = p;
        }
        else
            pLast = NULL;
    }
    if (pLast != NULL)
        SetLength((int)(pLast - m_pchData));
}

void CString::TrimRight(char chTarget)
{
    char sz[2] = {chTarget, '\0'};
    TrimRight(sz);
}

void CString::TrimRight(LPCSTR lpszTargets)
{
    const char* pLast = NULL;
    for (const char* p = m_pchData; *p; p = NextChar(p))
    {
        if (CharInSet(p, CharLen(p), lpszTargets))
        {
            if (pLast == NULL)
                pLast = p;
        }
        else
            pLast = NULL;
    }
    if (pLast != NULL)
        SetLength((int)(pLast - m_pchData));
}

void CString::TrimLeft()
{
    const char* p = m_pchData;
    while (*p && IsSpaceChar(p))
        p = NextChar(p);
    if (p != m_pchData)
        Delete(0, (int)(p - m_pchData));
}

void CString::TrimLeft(char chTarget)
{
    char sz[2] = {chTarget, '\0'};
    TrimLeft(sz);
}

void CString::TrimLeft(LPCSTR lpszTargets)
{
    const char* p = m_pchData;
    while (*p && CharInSet(p, CharLen(p), lpszTargets))
        p = NextChar(p);
    if (p != m_pchData)
        Delete(0, (int)(p - m_pchData));
}

int CString::Find(char ch) const
{
    return Find(ch, 0);
}

int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // A start at or past the end, or a NUL to find, gives -1.
    if (nStart >= GetLength() || ch == '\0')
        return -1;
    for (const char* p = m_pchData + nStart; *p; p = NextChar(p))
        if (CharLen(p) == 1 && *p == ch)
            return (int)(p - m_pchData);
    return -1;
}

int CString::Find(LPCSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // nStart may equal the length; only an empty substring is found there.
    if (nStart > GetLength() || lpszSub == NULL)
        return -1;
    const char* p = FindSub(m_pchData + nStart, lpszSub);
    return p != NULL ? (int)(p - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const
{
    int nFound = -1;
    // The scan runs forward and keeps the last match, so that only whole single-byte characters
    // match.
    for (const char* p = m_pchData; *p; p = NextChar(p))
        if (CharLen(p) == 1 && *p == ch)
            nFound = (int)(p - m_pchData);
    return nFound;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    for (const char* p = m_pchData; *p; p = NextChar(p))
        if (CharInSet(p, CharLen(p), lpszCharSet))
            return (int)(p - m_pchData);
    return -1;
}

void AFX_CDECL CString::Format(LPCSTR lpszFormat, ...)
{
    va_list argList;
    va_start(argList, lpszFormat);
    FormatV(lpszFormat, argList);
    va_end(argList);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...)
{
    CString strFormat;
    strFormat.LoadString(nFormatID);
    va_list argList;
    va_start(argList, nFormatID);
    FormatV(strFormat, argList);
    va_end(argList);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList)
{
    // Works with both the C99 result (the length needed) and the older one (-1 when it does not fit).
    int nSize = 256;
    for (;;)
    {
        CString result;
        LPSTR p = result.GetBuffer(nSize);
        va_list args;
        va_copy(args, argList);
        // GetBuffer(nSize) holds nSize bytes plus a terminator, hence the size nSize + 1. A copy
        // of the arguments is used because each attempt consumes its va_list.
        int n = vsnprintf(p, (size_t)nSize + 1, lpszFormat, args);
        va_end(args);
        if (n >= 0 && n <= nSize)
        {
            result.ReleaseBuffer(n);
            *this = std::move(result);
            return;
        }
        if (nSize >= INT_MAX / 2)
            AfxThrowMemoryException();
        // For example, when 300 bytes are needed, the C99 form returns 300 and the next attempt
        // uses exactly 300. The older form returns -1, and the size doubles to 512.
        nSize = (n > nSize) ? n : nSize * 2;
    }
}

BOOL CString::LoadString(UINT nID)
{
    // A string resource holds at most 65535 characters; grow until the text fits.
    for (int nSize = 256;; nSize *= 4)
    {
        CString result;
        LPSTR p = result.GetBuffer(nSize);
        // LoadStringA returns the characters copied, not counting the terminator. A result that
        // fills the buffer may have been cut, so the size grows fourfold: 256, 1024, 4096, 16384,
        // 65536.
        int n = ::LoadStringA(AfxGetResourceHandle(), nID, p, nSize + 1);
        if (n < nSize || nSize > 0x20000)
        {
            // A zero result means no text was loaded; FALSE is returned and this string is left
            // unchanged.
            if (n <= 0)
                return FALSE;
            result.ReleaseBuffer(n);
            *this = std::move(result);
            return TRUE;
        }
    }
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    CStringData* pOld = GetData();
    // A new buffer is made when this is the shared empty string or is too small; the current text
    // and its length are kept.
    if (pOld->nRefs < 0 || nMinBufLength > pOld->nAllocLength)
    {
        int nOldLen = pOld->nDataLength;
        int nNewAlloc = nMinBufLength > nOldLen ? nMinBufLength : nOldLen;
        if (nNewAlloc == 0)
        {
            // A private buffer even for nothing, so that writing its terminator never touches the
            // shared empty string.
            CStringData* pData = (CStringData*)malloc(sizeof(CStringData) + 1);
            if (pData == NULL)
                AfxThrowMemoryException();
            pData->nRefs = 1;
            pData->nDataLength = 0;
            pData->nAllocLength = 0;
            pData->data()[0] = '\0';
            m_pchData = pData->data();
        }
        else
        {
            AllocBuffer(nNewAlloc);
            // The text is copied with its terminator. AllocBuffer set the data length to the new
            // size, so it is put back to the old length.
            memcpy(m_pchData, pOld->data(), nOldLen + 1);
            GetData()->nDataLength = nOldLen;
        }
        FreeData(pOld);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    CStringData* pData = GetData();
    if (pData->nRefs < 0)
        return;
    // -1 means measure: the length runs to the first terminator, bounded by the allocated size.
    if (nNewLength == -1)
        nNewLength = (int)strnlen(m_pchData, (size_t)pData->nAllocLength);
    // Out-of-range lengths are clamped to the buffer size.
    if (nNewLength < 0 || nNewLength > pData->nAllocLength)
        nNewLength = pData->nAllocLength;
    SetLength(nNewLength);
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    GetBuffer(nNewLength);
    SetLength(nNewLength);
    return m_pchData;
}

void CString::FreeExtra()
{
    // When there is slack, for example after Delete or after geometric growth, the string is
    // reallocated to exactly its length.
    if (GetData()->nDataLength != GetData()->nAllocLength)
    {
        CString copy(m_pchData, GetLength());
        *this = std::move(copy);
    }
}

bool AFXAPI operator==(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) == 0;
}
bool AFXAPI operator==(const CString& s1, LPCSTR s2)
{
    return s1.Compare(s2) == 0;
}
bool AFXAPI operator==(LPCSTR s1, const CString& s2)
{
    return s2.Compare(s1) == 0;
}
bool AFXAPI operator!=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) != 0;
}
bool AFXAPI operator!=(const CString& s1, LPCSTR s2)
{
    return s1.Compare(s2) != 0;
}
bool AFXAPI operator!=(LPCSTR s1, const CString& s2)
{
    return s2.Compare(s1) != 0;
}
bool AFXAPI operator<(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) < 0;
}
bool AFXAPI operator<(const CString& s1, LPCSTR s2)
{
    return s1.Compare(s2) < 0;
}
// The operands are swapped so that Compare is called on the CString, and the test is flipped to
// match: s1 < s2 becomes s2 > s1.
bool AFXAPI operator<(LPCSTR s1, const CString& s2)
{
    return s2.Compare(s1) > 0;
}
bool AFXAPI operator>(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) > 0;
}
bool AFXAPI operator>(const CString& s1, LPCSTR s2)
{
    return s1.Compare(s2) > 0;
}
bool AFXAPI operator>(LPCSTR s1, const CString& s2)
{
    return s2.Compare(s1) < 0;
}
bool AFXAPI operator<=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) <= 0;
}
bool AFXAPI operator<=(const CString& s1, LPCSTR s2)
{
    return s1.Compare(s2) <= 0;
}
bool AFXAPI operator<=(LPCSTR s1, const CString& s2)
{
    return s2.Compare(s1) >= 0;
}
bool AFXAPI operator>=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) >= 0;
}
bool AFXAPI operator>=(const CString& s1, LPCSTR s2)
{
    return s1.Compare(s2) >= 0;
}
bool AFXAPI operator>=(LPCSTR s1, const CString& s2)
{
    return s2.Compare(s1) <= 0;
}

BSTR CString::AllocSysString() const
{
    int nLen = GetLength();
    // The length is measured first. An empty string skips the conversion, since
    // MultiByteToWideChar fails for a zero length.
    int nWide = nLen > 0 ? MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, NULL, 0) : 0;
    // SysAllocStringLen adds room for a terminator, and with nWide of 0 it yields an empty,
    // non-NULL BSTR.
    BSTR bstr = ::SysAllocStringLen(NULL, (UINT)nWide);
    if (bstr == NULL)
        AfxThrowMemoryException();
    if (nWide > 0)
        MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, bstr, nWide);
    return bstr;
}

BSTR CString::SetSysString(BSTR* pbstr) const
{
    // The new string is made before the old one is freed, so an out-of-memory exception leaves
    // *pbstr as it was.
    BSTR bstr = AllocSysString();
    ::SysFreeString(*pbstr);
    *pbstr = bstr;
    return bstr;
}
