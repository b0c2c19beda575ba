// Run-time classes of the named collections and the element helpers the templates share.
#include <afxcoll.h>

// The SERIAL entries, all with schema 0, let CArchive create and read these collections by class,
// while the DYNAMIC ones give only run-time class checks.
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

// MFC's string hash; characters count as signed, as in its ANSI build, so buckets match its order.
UINT AFXAPI AfxHashString(LPCSTR key)
{
    // Each step multiplies by 33 and adds the character: for "ab" the hash goes 97, then 97*33+98
    // = 3299. A byte such as 0xE9 adds -23, and the sum wraps modulo 2^32.
    UINT nHash = 0;
    while (*key)
        nHash = (nHash << 5) + nHash + (UINT)(int)*key++;
    return nHash;
}

void* AFXAPI AfxCollectionAlloc(size_t nCount, size_t nSize)
{
    // Rejects a count whose byte size would wrap before malloc sees it; a zero element size skips
    // the division.
    if (nSize != 0 && nCount > (size_t)-1 / nSize)
        AfxThrowMemoryException();
    void* p = malloc(nCount * nSize);
    // malloc(0) may return NULL, so a NULL for a zero count is returned rather than thrown.
    if (p == NULL && nCount != 0)
        AfxThrowMemoryException();
    return p;
}

template <> void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount)
{
    for (; nCount-- > 0; pElements++)
    {
        if (ar.IsStoring())
            ar << *pElements;
        else
            ar >> *pElements;
    }
}

// Loading overwrites each slot with a newly read object pointer; the pointer that was there is not
// freed here.
template <> void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount)
{
    for (; nCount-- > 0; pElements++)
    {
        if (ar.IsStoring())
            ar << *pElements;
        else
            ar >> *pElements;
    }
}
