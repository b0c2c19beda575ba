// Template collections of the MFC subset: CArray, CList, CMap and their element helpers.
#pragma once

#include <afx.h>
#include <new>
#include <stdlib.h>
#include <utility>

/////////////////////////////////////////////////////////////////////////////
// Element helpers; a collection of another element type may specialise them as in MFC.

template <class TYPE> inline void AFXAPI ConstructElements(TYPE* pElements, INT_PTR nCount)
{
    // Value-initialises each slot in place with placement new, so raw memory becomes live elements
    // (scalars start at zero); nCount of 0 constructs nothing.
    for (; nCount--; pElements++)
        ::new ((void*)pElements) TYPE();
}

// Runs each destructor in place and frees no memory, so the buffer can be reused or released
// separately.
template <class TYPE> inline void AFXAPI DestructElements(TYPE* pElements, INT_PTR nCount)
{
    for (; nCount--; pElements++)
        pElements->~TYPE();
}

// Uses assignment, not construction, so every destination slot must already hold a constructed
// element.
template <class TYPE> inline void AFXAPI CopyElements(TYPE* pDest, const TYPE* pSrc, INT_PTR nCount)
{
    while (nCount--)
        *pDest++ = *pSrc++;
}

// Default: the elements' bytes as they are in memory.
template <class TYPE> void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    // A count of zero or less transfers nothing, so no zero-byte read can be taken for end of
    // file.
    if (nCount <= 0)
        return;
    // Stores or loads nCount * sizeof(TYPE) raw bytes in one call; a load that gets fewer bytes
    // than that throws endOfFile with the archive's file name.
    if (ar.IsStoring())
        ar.Write((void*)pElements, (UINT)(nCount * sizeof(TYPE)));
    else if (ar.Read((void*)pElements, (UINT)(nCount * sizeof(TYPE))) != (UINT)(nCount * sizeof(TYPE)))
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
}

// CString and CObject* get their own serialisation, since copying the raw bytes of a string object
// or a pointer would not carry its content.
template <> void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount);
template <> void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount);

// Decides key and element equality with TYPE's operator== on the pointed-to values, which
// CList::Find and CMap's lookups rely on.
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// Drops the low four bits of the key's integer value, e.g. 0x1230 hashes to 0x123; keys 1 through
// 15 all hash to 0 and so share a bucket.
template <class ARG_KEY> inline UINT AFXAPI HashKey(ARG_KEY key)
{
    return (UINT)(((DWORD_PTR)key) >> 4);
}

// String keys are hashed by their characters through AfxHashString, so two equal strings at
// different addresses land in the same bucket.
UINT AFXAPI AfxHashString(LPCSTR key);
template <> inline UINT AFXAPI HashKey<LPCSTR>(LPCSTR key)
{
    return AfxHashString(key);
}
template <> inline UINT AFXAPI HashKey<LPSTR>(LPSTR key)
{
    return AfxHashString(key);
}
// Both CString argument forms are specialised so a CMap whose ARG_KEY is const CString& or CString
// hashes by content.
template <> inline UINT AFXAPI HashKey<const CString&>(const CString& key)
{
    return AfxHashString(key);
}
template <> inline UINT AFXAPI HashKey<CString>(CString key)
{
    return AfxHashString(key);
}

// Buffers from here are released with free() by CArray and CMap, and hold raw memory until
// elements are constructed in them.
void* AFXAPI AfxCollectionAlloc(size_t nCount, size_t nSize); // throws CMemoryException

/////////////////////////////////////////////////////////////////////////////
// CArray: a growable array; grows by nGrowBy elements, or by a size-dependent step when it is 0.

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject
{
public:
    // Starts with no buffer and a grow step of 0, which makes SetSize pick a size-dependent step.
    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray() { RemoveAll(); }

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop from 0 to the upper bound runs zero times.
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    // A negative nGrowBy leaves the current grow step unchanged.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

    void FreeExtra();
    // Sizing to 0 destroys every element and frees the buffer, unlike RemoveAt, which keeps the
    // capacity.
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[nIndex]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[nIndex]; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Any gap between the old size and nIndex is filled with value-initialised elements before
    // newElement is stored.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    INT_PTR Add(ARG_TYPE newElement)
    {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // Returns the index of the first appended element; appending 2 elements to an array of 3
    // returns 3 and leaves size 5.
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    const TYPE& operator[](INT_PTR nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](INT_PTR nIndex) { return m_pData[nIndex]; }

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, CArray* pNewArray);

    virtual void Serialize(CArchive& ar);

protected:
    // Buffer from AfxCollectionAlloc; slots [0, m_nSize) hold constructed elements and [m_nSize,
    // m_nMaxSize) are raw memory.
    TYPE* m_pData;
    // Count of constructed elements, never above m_nMaxSize.
    INT_PTR m_nSize;
    // Capacity in elements; 0 whenever m_pData is NULL.
    INT_PTR m_nMaxSize;
    // Fixed grow step in elements; 0 chooses one from the current size.
    INT_PTR m_nGrowBy;
};

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    // A negative size throws the memory exception before any state changes.
    if (nNewSize < 0)
        AfxThrowMemoryException();
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    // Size 0 is the only case that releases the buffer; growing or shrinking within capacity keeps
    // it.
    if (nNewSize == 0)
    {
        if (m_pData != NULL)
        {
            DestructElements<TYPE>(m_pData, m_nSize);
            free(m_pData);
            m_pData = NULL;
        }
        m_nSize = m_nMaxSize = 0;
    }
    else if (nNewSize <= m_nMaxSize)
    {
        // Within capacity, only the difference is constructed or destroyed, so surviving elements
        // keep their addresses.
        if (nNewSize > m_nSize)
            ConstructElements<TYPE>(&m_pData[m_nSize], nNewSize - m_nSize);
        else if (m_nSize > nNewSize)
            DestructElements<TYPE>(&m_pData[nNewSize], m_nSize - nNewSize);
        m_nSize = nNewSize;
    }
    else
    {
        // The new capacity is fixed before anything is moved so the allocation happens once.
        INT_PTR nGrow = m_nGrowBy;
        if (nGrow == 0)
        {
            // Step is one eighth of the size, clamped to 4..1024: a size of 100 gives 12, a size
            // of 10 gives 4, a size of 20000 gives 1024.
            nGrow = m_nSize / 8;
            nGrow = (nGrow < 4) ? 4 : ((nGrow > 1024) ? 1024 : nGrow);
        }
        // The first allocation is exactly nNewSize; later, growing 100/100 to 101 with the step 12
        // gives max(101, 112) = 112.
        INT_PTR nNewMax =
            (m_pData == NULL) ? nNewSize : ((nNewSize < m_nMaxSize + nGrow) ? m_nMaxSize + nGrow : nNewSize);
        TYPE* pNewData = (TYPE*)AfxCollectionAlloc((size_t)nNewMax, sizeof(TYPE));
        // Elements move by construction, so element types that point into themselves stay valid.
        for (INT_PTR i = 0; i < m_nSize; i++)
        {
            ::new ((void*)&pNewData[i]) TYPE(std::move(m_pData[i]));
            // The old slot is destroyed after its move so the old buffer can be freed without
            // running destructors again.
            m_pData[i].~TYPE();
        }
        // Slots past the moved elements are value-initialised up to nNewSize; capacity beyond that
        // stays raw.
        ConstructElements<TYPE>(&pNewData[m_nSize], nNewSize - m_nSize);
        free(m_pData);
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = nNewMax;
    }
}

// Shrinks the buffer to exactly m_nSize elements by moving them into a new allocation.
template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    TYPE* pNewData = NULL;
    // For an empty array no new buffer is made, so the old one is freed and m_pData becomes NULL.
    if (m_nSize != 0)
    {
        pNewData = (TYPE*)AfxCollectionAlloc((size_t)m_nSize, sizeof(TYPE));
        for (INT_PTR i = 0; i < m_nSize; i++)
        {
            ::new ((void*)&pNewData[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
    }
    // Only the raw memory is released here; every element was already destroyed or moved.
    free(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
{
    if (nIndex >= m_nSize)
    {
        TYPE copy(newElement); // newElement may refer into this array, which may move
        // SetSize may reallocate, so the value was copied first, and any slots before nIndex are
        // value-initialised.
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(copy);
    }
    else
        m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE> INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    INT_PTR nOldSize = m_nSize;
    INT_PTR nCount = src.m_nSize;
    // SetSize runs before the copy and CopyElements reads from the current m_pData, so appending
    // the array to itself copies the first nCount elements after any reallocation.
    if (&src == this)
    {
        SetSize(nOldSize + nCount);
        CopyElements<TYPE>(m_pData + nOldSize, m_pData, nCount);
    }
    else
    {
        SetSize(nOldSize + nCount);
        CopyElements<TYPE>(m_pData + nOldSize, src.m_pData, nCount);
    }
    return nOldSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    // Copying onto itself would only resize to the same size, so it returns at once.
    if (&src == this)
        return;
    SetSize(src.m_nSize);
    CopyElements<TYPE>(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    // A negative index or a non-positive count inserts nothing.
    if (nIndex < 0 || nCount <= 0)
        return;
    // The value is copied before SetSize because newElement may refer into this array's buffer.
    TYPE copy(newElement);
    if (nIndex >= m_nSize)
        SetSize(nIndex + nCount, -1);
    else
    {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Shifts from the back so no element is overwritten before it moves: [a,b,c] with
        // InsertAt(1, x, 2) moves c to 4 and b to 3, then fills 1..2, giving [a,x,x,b,c].
        for (INT_PTR i = nOldSize - 1; i >= nIndex; i--)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    // Past the end, e.g. index 5 in a size-3 array, slots 3 and 4 stay value-initialised and only
    // 5 onward get the value.
    for (INT_PTR i = 0; i < nCount; i++)
        m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    // An out-of-range start or a non-positive count removes nothing.
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    // The count is clamped to the elements left, so RemoveAt(3, 10) on size 5 removes two.
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    // [a,b,c,d,e] with RemoveAt(1, 2) moves d to 1 and e to 2, giving [a,d,e].
    for (INT_PTR i = nIndex; i + nCount < m_nSize; i++)
        m_pData[i] = std::move(m_pData[i + nCount]);
    // The now-unused tail slots are destroyed, but capacity stays the same.
    DestructElements<TYPE>(&m_pData[m_nSize - nCount], nCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, CArray* pNewArray)
{
    if (pNewArray == NULL || pNewArray->GetSize() == 0)
        return;
    // The source is copied first because it may be this array, whose contents InsertAt shifts.
    CArray copy;
    copy.Copy(*pNewArray);
    // Opens the gap by inserting the first element copy.GetSize() times, then overwrites each slot
    // with the right element.
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (INT_PTR i = 0; i < copy.GetSize(); i++)
        SetAt(nStartIndex + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // The count precedes the elements; on load SetSize resizes to that count, so existing contents
    // are destroyed or replaced.
    if (ar.IsStoring())
        ar.WriteCount((DWORD)m_nSize);
    else
        SetSize((INT_PTR)ar.ReadCount(), -1);
    // Elements go through SerializeElements, so only the specialised types are written as anything
    // other than their raw bytes.
    SerializeElements<TYPE>(ar, m_pData, m_nSize);
}

/////////////////////////////////////////////////////////////////////////////
// CList: a doubly linked list; a POSITION is a node.

template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject
{
protected:
    // One heap allocation per element; a POSITION is the address of one of these nodes.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is ignored; nodes are allocated one at a time by NewNode.
    explicit CList(INT_PTR nBlockSize = 10) : m_pNodeHead(NULL), m_pNodeTail(NULL), m_nCount(0)
    {
        (void)nBlockSize;
    }
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Head and tail accessors dereference the end node without a check, so the list must not be
    // empty.
    TYPE& GetHead() { return m_pNodeHead->data; }
    const TYPE& GetHead() const { return m_pNodeHead->data; }
    TYPE& GetTail() { return m_pNodeTail->data; }
    const TYPE& GetTail() const { return m_pNodeTail->data; }

    // Both removals require a non-empty list and return the element by value after its node is
    // freed.
    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    // NULL for an empty list, which also ends every GetNext or GetPrev walk.
    POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
    POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
    // Returns the element at rPosition and advances rPosition to the next node, so a loop reads
    // the last element when rPosition turns NULL.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pNext;
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pNext;
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pPrev;
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = (CNode*)rPosition;
        rPosition = (POSITION)pNode->pPrev;
        return pNode->data;
    }
    TYPE& GetAt(POSITION position) { return ((CNode*)position)->data; }
    const TYPE& GetAt(POSITION position) const { return ((CNode*)position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { ((CNode*)pos)->data = newElement; }
    void RemoveAt(POSITION position);

    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const;
    POSITION FindIndex(INT_PTR nIndex) const;

    virtual void Serialize(CArchive& ar);

protected:
    // The brace initialiser follows CNode's field order, pNext before pPrev; the element is
    // copy-constructed into the node, and the count rises here.
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE newElement)
    {
        CNode* pNode = new CNode{pNext, pPrev, TYPE(newElement)};
        m_nCount++;
        return pNode;
    }
    // Pairs with NewNode so m_nCount always equals the number of live nodes.
    void FreeNode(CNode* pNode)
    {
        delete pNode;
        m_nCount--;
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    INT_PTR m_nCount;
};

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    // The data is moved out before the node is freed so the returned value survives its deletion.
    CNode* pOldNode = m_pNodeHead;
    TYPE returnValue = std::move(pOldNode->data);
    m_pNodeHead = pOldNode->pNext;
    // Removing the last node also clears the tail, so both ends become NULL together.
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = NULL;
    else
        m_pNodeTail = NULL;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE> TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    CNode* pOldNode = m_pNodeTail;
    TYPE returnValue = std::move(pOldNode->data);
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = NULL;
    else
        m_pNodeHead = NULL;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE> POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement)
{
    // A new node at the head has no predecessor; on an empty list it also becomes the tail.
    CNode* pNewNode = NewNode(NULL, m_pNodeHead, newElement);
    if (m_pNodeHead != NULL)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE> POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, NULL, newElement);
    if (m_pNodeTail != NULL)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    // Walk the new list backwards so that its order is kept at the head.
    POSITION pos = pNewList->GetTailPosition();
    // Each AddHead puts the element in front, so walking from the tail leaves [1,2,3] added to [x]
    // as [1,2,3,x].
    while (pos != NULL)
        AddHead(pNewList->GetPrev(pos));
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    // The count is taken first because appending a list to itself lengthens it while it is walked;
    // n stops the walk after the original elements.
    INT_PTR n = pNewList->GetCount(); // the list may be this one
    POSITION pos = pNewList->GetHeadPosition();
    while (pos != NULL && n-- > 0)
        AddTail(pNewList->GetNext(pos));
}

// Deletes nodes directly instead of through FreeNode and zeroes the count once at the end.
template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    CNode* pNode = m_pNodeHead;
    while (pNode != NULL)
    {
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pNodeHead = m_pNodeTail = NULL;
    m_nCount = 0;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pOldNode = (CNode*)position;
    // A head or tail node updates the list's end pointer instead of a neighbour, so removing a
    // sole node leaves both ends NULL.
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    // A NULL position means insert at the front; InsertAfter with NULL appends at the back.
    if (position == NULL)
        return AddHead(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
    if (pOldNode->pPrev != NULL)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    if (position == NULL)
        return AddTail(newElement);
    CNode* pOldNode = (CNode*)position;
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
    if (pOldNode->pNext != NULL)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    // A NULL start searches from the head; otherwise the search starts after the given node, so
    // repeated calls find successive matches.
    CNode* pNode = (CNode*)startAfter;
    pNode = (pNode == NULL) ? m_pNodeHead : pNode->pNext;
    // The argument type is deduced from the value (ARG_TYPE may be a reference, e.g. const TYPE&).
    for (; pNode != NULL; pNode = pNode->pNext)
        if (CompareElements<TYPE>(&pNode->data, &searchValue))
            return (POSITION)pNode;
    return NULL;
}

template <class TYPE, class ARG_TYPE> POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const
{
    // An index outside 0..count-1 gives NULL rather than walking off the list.
    if (nIndex < 0 || nIndex >= m_nCount)
        return NULL;
    CNode* pNode = m_pNodeHead;
    // Walks nIndex links from the head, so the cost grows with the index.
    while (nIndex--)
        pNode = pNode->pNext;
    return (POSITION)pNode;
}

template <class TYPE, class ARG_TYPE> void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD)m_nCount);
        for (CNode* pNode = m_pNodeHead; pNode != NULL; pNode = pNode->pNext)
            SerializeElements<TYPE>(ar, &pNode->data, 1);
    }
    else
    {
        // Loading appends the read elements after any existing ones; nothing is cleared first.
        DWORD nNewCount = ar.ReadCount();
        while (nNewCount--)
        {
            TYPE newData = TYPE();
            SerializeElements<TYPE>(ar, &newData, 1);
            AddTail(newData);
        }
    }
}

/////////////////////////////////////////////////////////////////////////////
// CMap: a hash map with MFC's buckets (17 by default, allocated on first insertion) and its iteration order:
// bucket by bucket, the newest entry of a bucket first.

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject
{
protected:
    // One entry in a bucket's singly linked chain; the new entry goes in front.
    struct CAssoc
    {
        CAssoc* pNext;
        // The bucket index saved at insertion, which GetNextAssoc uses to continue with the next
        // bucket without rehashing.
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    // Only the bucket count is set; the table is allocated on the first insertion through
    // operator[].
    explicit CMap(INT_PTR nBlockSize = 10) : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0)
    {
        (void)nBlockSize;
    }
    ~CMap() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The value is copied into rValue only when the key is found; otherwise rValue is left as it
    // was.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (pAssoc == NULL)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // An empty map returns NULL so a GetNextAssoc loop runs zero times; otherwise a sentinel that
    // GetNextAssoc turns into the first entry.
    POSITION GetStartPosition() const { return (m_nCount == 0) ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    virtual void Serialize(CArchive& ar);

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const;

    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    // A non-empty map keeps its table and size unchanged, since entries would sit in buckets of
    // the old size.
    if (m_pHashTable != NULL)
    {
        if (m_nCount != 0)
            return; // MFC requires an empty map here
        free(m_pHashTable);
        m_pHashTable = NULL;
    }
    // A size of 0 falls back to the default of 17 buckets.
    if (nHashSize == 0)
        nHashSize = 17;
    // With bAllocNow FALSE only the size is recorded, and operator[] allocates the table on first
    // insertion.
    if (bAllocNow)
    {
        m_pHashTable = (CAssoc**)AfxCollectionAlloc(nHashSize, sizeof(CAssoc*));
        memset(m_pHashTable, 0, sizeof(CAssoc*) * nHashSize);
    }
    m_nHashTableSize = nHashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != NULL)
    {
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++)
        {
            CAssoc* pAssoc = m_pHashTable[nHash];
            while (pAssoc != NULL)
            {
                CAssoc* pNext = pAssoc->pNext;
                delete pAssoc;
                pAssoc = pNext;
            }
        }
        free(m_pHashTable);
        m_pHashTable = NULL;
    }
    m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(
    ARG_KEY key, UINT& nHash) const
{
    // The bucket index is computed even without a table so operator[] can use it after allocating
    // one of the same size.
    nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
    if (m_pHashTable == NULL)
        return NULL;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext)
        if (CompareElements(&pAssoc->key, &key))
            return pAssoc;
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == NULL)
    {
        // Allocating with the current size keeps nHash, computed by GetAssocAt, valid for the new
        // table.
        if (m_pHashTable == NULL)
            InitHashTable(m_nHashTableSize);
        // A missing key is inserted with a value-initialised VALUE at the front of its bucket, so
        // SetAt and lookups through [] both create entries.
        pAssoc = new CAssoc{m_pHashTable[nHash], nHash, KEY(key), VALUE()};
        m_pHashTable[nHash] = pAssoc;
        m_nCount++;
    }
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == NULL)
        return FALSE;
    // Keeps the address of the link that points to the current entry, so unlinking works the same
    // at a bucket's head and in its middle.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey<ARG_KEY>(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != NULL; pAssoc = pAssoc->pNext)
    {
        if (CompareElements(&pAssoc->key, &key))
        {
            *ppAssocPrev = pAssoc->pNext;
            delete pAssoc;
            m_nCount--;
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey,
                                                        VALUE& rValue) const
{
    CAssoc* pAssocRet = (CAssoc*)rNextPosition;
    // The sentinel is resolved to the first entry of the lowest non-empty bucket.
    if (pAssocRet == (CAssoc*)BEFORE_START_POSITION)
    {
        pAssocRet = NULL;
        for (UINT nBucket = 0; m_pHashTable != NULL && nBucket < m_nHashTableSize; nBucket++)
            if ((pAssocRet = m_pHashTable[nBucket]) != NULL)
                break;
    }
    if (pAssocRet == NULL)
    {
        rNextPosition = NULL;
        return;
    }
    // The next position is the chain successor, or else the first entry of the next non-empty
    // bucket; NULL when no bucket follows.
    CAssoc* pAssocNext = pAssocRet->pNext;
    if (pAssocNext == NULL)
    {
        // With 17 buckets, an entry in bucket 3 whose chain ends makes the scan try 4 through 16.
        for (UINT nBucket = pAssocRet->nHashValue + 1; nBucket < m_nHashTableSize; nBucket++)
            if ((pAssocNext = m_pHashTable[nBucket]) != NULL)
                break;
    }
    rNextPosition = (POSITION)pAssocNext;
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount((DWORD)m_nCount);
        if (m_nCount == 0 || m_pHashTable == NULL)
            return;
        // Stores entries in the same order that GetNextAssoc visits them: bucket by bucket, newest
        // first.
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++)
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext)
            {
                SerializeElements<KEY>(ar, &pAssoc->key, 1);
                SerializeElements<VALUE>(ar, &pAssoc->value, 1);
            }
    }
    else
    {
        DWORD nNewCount = ar.ReadCount();
        while (nNewCount--)
        {
            KEY newKey = KEY();
            VALUE newValue = VALUE();
            SerializeElements<KEY>(ar, &newKey, 1);
            SerializeElements<VALUE>(ar, &newValue, 1);
            // Loading goes through SetAt, so a key read twice keeps its last value, and entries
            // already in the map remain.
            SetAt(newKey, newValue);
        }
    }
}
