// CMediaTypeEnum: hands out copies of its media types, which the caller frees.
#include "MediaTypeEnum.h"

#include "MediaTypes.h"

// Every type is deep-copied, so the enumerator does not depend on the caller's vector; a type
// whose format block cannot be allocated is dropped from the list, not reported.
CMediaTypeEnum::CMediaTypeEnum(const std::vector<AM_MEDIA_TYPE>& types, ULONG nPos) : m_lRef(1), m_nPos(nPos)
{
    for (const AM_MEDIA_TYPE& mt : types)
    {
        AM_MEDIA_TYPE copy;
        if (SUCCEEDED(CopyMediaTypeTo(copy, mt)))
            m_types.push_back(copy);
    }
}

CMediaTypeEnum::~CMediaTypeEnum()
{
    for (AM_MEDIA_TYPE& mt : m_types)
        FreeMediaTypeContents(mt);
}

STDMETHODIMP CMediaTypeEnum::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IEnumMediaTypes)
    {
        *ppv = static_cast<IEnumMediaTypes*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CMediaTypeEnum::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_lRef);
}

STDMETHODIMP_(ULONG) CMediaTypeEnum::Release()
{
    LONG l = InterlockedDecrement(&m_lRef);
    if (l == 0)
        delete this;
    return (ULONG)l;
}

STDMETHODIMP CMediaTypeEnum::Next(ULONG cTypes, AM_MEDIA_TYPE** ppTypes, ULONG* pcFetched)
{
    if (!ppTypes)
        return E_POINTER;
    ULONG n = 0;
    // Stops at the end of the list or when a copy fails, and the caller frees each returned type;
    // with 3 types at position 1 and cTypes 5, n is 2 and the result S_FALSE.
    while (n < cTypes && m_nPos < m_types.size())
    {
        ppTypes[n] = CreateMediaTypeCopy(m_types[m_nPos]);
        if (!ppTypes[n])
            break;
        n++;
        m_nPos++;
    }
    if (pcFetched)
        *pcFetched = n;
    return n == cTypes ? S_OK : S_FALSE;
}

STDMETHODIMP CMediaTypeEnum::Skip(ULONG cTypes)
{
    // Clamps to the list size: with 4 types at position 3, Skip(2) leaves position 4 and returns
    // S_FALSE.
    m_nPos += cTypes;
    if (m_nPos > m_types.size())
    {
        m_nPos = (ULONG)m_types.size();
        return S_FALSE;
    }
    return S_OK;
}

STDMETHODIMP CMediaTypeEnum::Reset()
{
    m_nPos = 0;
    return S_OK;
}

STDMETHODIMP CMediaTypeEnum::Clone(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CMediaTypeEnum(m_types, m_nPos);
    return S_OK;
}
