// CFrameSourceFilter: the filter's state machine, its pin and its place in a graph.
#include "FrameSourceFilter.h"

#include "SinglePinEnum.h"

// {66472e69-3236-4db5-9d4f-0f1754da7137}
const CLSID CLSID_SuiteFrameSource = {0x66472e69, 0x3236, 0x4db5, {0x9d, 0x4f, 0x0f, 0x17, 0x54, 0xda, 0x71, 0x37}};

namespace
{
// Answered only by our filters, so a test can tell that a moniker bound to one of them.
// {3f4c6a1e-9b27-4a57-8d51-2e6b0c9f7a13}
const GUID IID_SuiteFrameSourceSelf = {0x3f4c6a1e, 0x9b27, 0x4a57, {0x8d, 0x51, 0x2e, 0x6b, 0x0c, 0x9f, 0x7a, 0x13}};
} // namespace

// Counts the filters constructed but not yet destroyed, across all instances. Only the interlocked
// calls in the constructor and destructor change it.
LONG CFrameSourceFilter::s_lLive = 0;

CFrameSourceFilter::CFrameSourceFilter(const std::vector<SourceFormat>& formats)
    : m_lRef(1), m_state(State_Stopped), m_pClock(NULL), m_pGraph(NULL), m_pin(this, formats)
{
    InitializeCriticalSection(&m_cs);
    m_szName[0] = L'\0';
    InterlockedIncrement(&s_lLive);
}

// Stop comes first, so the pin's send thread is joined and its allocator decommitted before the
// clock goes. The pin member is destroyed after this body and runs its own Deactivate and
// ReleaseConnection.
CFrameSourceFilter::~CFrameSourceFilter()
{
    Stop();
    if (m_pClock)
        m_pClock->Release();
    DeleteCriticalSection(&m_cs);
    InterlockedDecrement(&s_lLive);
}

// The private interface hands back the object with one reference added, and Release drops it at
// once. The returned pointer therefore stays valid only while the caller's own reference through
// pUnk keeps the filter alive.
CFrameSourceFilter* CFrameSourceFilter::FromUnknown(IUnknown* pUnk)
{
    void* pv = NULL;
    if (!pUnk || FAILED(pUnk->QueryInterface(IID_SuiteFrameSourceSelf, &pv)))
        return NULL;
    CFrameSourceFilter* p = static_cast<CFrameSourceFilter*>(pv);
    p->Release();
    return p;
}

// For the private IID the object pointer itself is returned rather than an interface, which is
// what lets FromUnknown cast it straight back.
STDMETHODIMP CFrameSourceFilter::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPersist || riid == IID_IMediaFilter || riid == IID_IBaseFilter)
        *ppv = static_cast<IBaseFilter*>(this);
    else if (riid == IID_SuiteFrameSourceSelf)
        *ppv = this;
    else
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CFrameSourceFilter::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_lRef);
}

STDMETHODIMP_(ULONG) CFrameSourceFilter::Release()
{
    LONG l = InterlockedDecrement(&m_lRef);
    if (l == 0)
        delete this;
    return (ULONG)l;
}

STDMETHODIMP CFrameSourceFilter::GetClassID(CLSID* pClassID)
{
    if (!pClassID)
        return E_POINTER;
    *pClassID = CLSID_SuiteFrameSource;
    return S_OK;
}

STDMETHODIMP CFrameSourceFilter::Stop()
{
    EnterCriticalSection(&m_cs);
    m_state = State_Stopped;
    LeaveCriticalSection(&m_cs);
    m_pin.Deactivate();
    return S_OK;
}

// From Stopped this commits the pin's allocator, and from Running it only clears the pin's sending
// flag so the thread idles. From Paused nothing happens. The state becomes Paused only if these
// steps succeed.
STDMETHODIMP CFrameSourceFilter::Pause()
{
    EnterCriticalSection(&m_cs);
    HRESULT hr = S_OK;
    if (m_state == State_Stopped)
        hr = m_pin.Activate();
    else if (m_state == State_Running)
        m_pin.PauseSending();
    if (SUCCEEDED(hr))
        m_state = State_Paused;
    LeaveCriticalSection(&m_cs);
    return hr;
}

// From Stopped the allocator is committed first, and from Paused sending starts directly. The
// start time is ignored because frames go out without time stamps. A failure leaves the state
// unchanged.
STDMETHODIMP CFrameSourceFilter::Run(REFERENCE_TIME)
{
    EnterCriticalSection(&m_cs);
    HRESULT hr = S_OK;
    if (m_state == State_Stopped)
        hr = m_pin.Activate();
    if (SUCCEEDED(hr))
        hr = m_pin.StartSending();
    if (SUCCEEDED(hr))
        m_state = State_Running;
    LeaveCriticalSection(&m_cs);
    return hr;
}

STDMETHODIMP CFrameSourceFilter::GetState(DWORD, FILTER_STATE* State)
{
    if (!State)
        return E_POINTER;
    *State = m_state;
    // A live source has nothing to cue while paused, so the graph does not wait for its renderers.
    return m_state == State_Paused ? VFW_S_CANT_CUE : S_OK;
}

// The new clock gets its reference before the old one is released, so passing the current clock
// again cannot drop it to zero.
STDMETHODIMP CFrameSourceFilter::SetSyncSource(IReferenceClock* pClock)
{
    EnterCriticalSection(&m_cs);
    if (pClock)
        pClock->AddRef();
    if (m_pClock)
        m_pClock->Release();
    m_pClock = pClock;
    LeaveCriticalSection(&m_cs);
    return S_OK;
}

STDMETHODIMP CFrameSourceFilter::GetSyncSource(IReferenceClock** pClock)
{
    if (!pClock)
        return E_POINTER;
    EnterCriticalSection(&m_cs);
    *pClock = m_pClock;
    if (m_pClock)
        m_pClock->AddRef();
    LeaveCriticalSection(&m_cs);
    return S_OK;
}

STDMETHODIMP CFrameSourceFilter::EnumPins(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CSinglePinEnum(static_cast<IPin*>(&m_pin));
    return S_OK;
}

// Only the id "Capture" matches, the same name the pin reports. The pin's AddRef goes to this
// filter, so the caller's reference keeps the filter alive.
STDMETHODIMP CFrameSourceFilter::FindPin(LPCWSTR Id, IPin** ppPin)
{
    if (!Id || !ppPin)
        return E_POINTER;
    if (lstrcmpW(Id, L"Capture") != 0)
    {
        *ppPin = NULL;
        return VFW_E_NOT_FOUND;
    }
    *ppPin = static_cast<IPin*>(&m_pin);
    m_pin.AddRef();
    return S_OK;
}

// The caller gets a reference on the graph, which it must release, though the filter itself holds
// none.
STDMETHODIMP CFrameSourceFilter::QueryFilterInfo(FILTER_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    lstrcpynW(pInfo->achName, m_szName, MAX_FILTER_NAME);
    pInfo->pGraph = m_pGraph;
    if (m_pGraph)
        m_pGraph->AddRef();
    return S_OK;
}

// The graph pointer is stored without a reference. The name is cut to MAX_FILTER_NAME characters
// including its terminator, and a null name clears it.
STDMETHODIMP CFrameSourceFilter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    EnterCriticalSection(&m_cs);
    m_pGraph = pGraph;
    if (pName)
        lstrcpynW(m_szName, pName, MAX_FILTER_NAME);
    else
        m_szName[0] = L'\0';
    LeaveCriticalSection(&m_cs);
    return S_OK;
}

STDMETHODIMP CFrameSourceFilter::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}
