// CFrameSourceFactory: creates CFrameSourceFilter objects for COM (and so for the device enumerator).
#include "FrameSourceFactory.h"

#include "FrameSourceFilter.h"

// Starts with one reference, held by whoever creates the factory. The format list is copied, so
// every filter this factory creates gets the same list.
CFrameSourceFactory::CFrameSourceFactory(const std::vector<SourceFormat>& formats)
    : m_lRef(1), m_formats(formats)
{
}

STDMETHODIMP CFrameSourceFactory::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory)
    {
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CFrameSourceFactory::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_lRef);
}

STDMETHODIMP_(ULONG) CFrameSourceFactory::Release()
{
    LONG l = InterlockedDecrement(&m_lRef);
    if (l == 0)
        delete this;
    return (ULONG)l;
}

// The new filter starts with one reference and QueryInterface adds a second on success. The
// Release then drops the creation reference, so on success the caller holds the only one. On
// failure the count falls to zero and the filter deletes itself.
STDMETHODIMP CFrameSourceFactory::CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = NULL;
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    CFrameSourceFilter* pFilter = new CFrameSourceFilter(m_formats);
    HRESULT hr = pFilter->QueryInterface(riid, ppv);
    pFilter->Release();
    return hr;
}

// Keeps no server lock count and always reports success.
STDMETHODIMP CFrameSourceFactory::LockServer(BOOL)
{
    return S_OK;
}
