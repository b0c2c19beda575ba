// CFrameSourcePin: connection, format negotiation and the frames of the test capture source.
#include "FrameSourcePin.h"

#include "FrameSourceFilter.h"
#include "MediaTypeEnum.h"

namespace
{
// Measured in 100-nanosecond units, so 333333 is about 33.3 ms. It is the frame time of
// unconfigured offered types and the shortest interval in the capabilities.
const REFERENCE_TIME DEFAULT_INTERVAL = 333333; // 30 frames per second
const WCHAR PIN_NAME[] = L"Capture";

// Holds a critical section for the lifetime of the guard.
class Lock
{
public:
    // Critical sections are recursive, so a method holding m_cs can call another that takes this
    // guard again, as Disconnect does with ReleaseConnection.
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~Lock() { LeaveCriticalSection(&m_cs); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION& m_cs;
};
} // namespace

// m_nSetFormat of -1 means SetFormat has chosen no format. m_hStopSending is a manual-reset event
// that starts unsignalled.
CFrameSourcePin::CFrameSourcePin(CFrameSourceFilter* pFilter, const std::vector<SourceFormat>& formats)
    : m_pFilter(pFilter), m_formats(formats), m_nSetFormat(-1), m_rtSetInterval(DEFAULT_INTERVAL),
      m_pConnected(NULL), m_pInput(NULL), m_pAllocator(NULL), m_hThread(NULL), m_lSending(0), m_lFramesSent(0)
{
    InitializeCriticalSection(&m_cs);
    memset(&m_mtConnected, 0, sizeof(m_mtConnected));
    m_hStopSending = CreateEventA(NULL, TRUE, FALSE, NULL);
}

// Deactivate runs first, so the send thread has ended before the input pin and allocator it uses
// are released.
CFrameSourcePin::~CFrameSourcePin()
{
    Deactivate();
    ReleaseConnection();
    CloseHandle(m_hStopSending);
    DeleteCriticalSection(&m_cs);
}

STDMETHODIMP CFrameSourcePin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPin)
        *ppv = static_cast<IPin*>(this);
    else if (riid == IID_IAMStreamConfig)
        *ppv = static_cast<IAMStreamConfig*>(this);
    else if (riid == IID_IKsPropertySet)
        *ppv = static_cast<IKsPropertySet*>(this);
    else
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

// The pin keeps no count of its own and shares the filter's. A reference to the pin therefore
// keeps alive the filter that contains it.
STDMETHODIMP_(ULONG) CFrameSourcePin::AddRef()
{
    return m_pFilter->AddRef();
}

STDMETHODIMP_(ULONG) CFrameSourcePin::Release()
{
    return m_pFilter->Release();
}

// Returns the index of the first format whose subtype, width, height and bit depth equal the
// type's; frame rate is not compared. A non-video type, or one without a video header, gives -1.
// With formats RGB24 640x480x24 and YUY2 320x240x16, a YUY2 320x240 16-bit type gives 1.
int CFrameSourcePin::MatchFormat(const AM_MEDIA_TYPE& mt) const
{
    const VIDEOINFOHEADER* pvih = VideoInfoOf(mt);
    if (mt.majortype != MEDIATYPE_Video || !pvih)
        return -1;
    for (size_t i = 0; i < m_formats.size(); i++)
    {
        const SourceFormat& f = m_formats[i];
        if (mt.subtype == f.subtype && pvih->bmiHeader.biWidth == f.nWidth &&
            pvih->bmiHeader.biHeight == f.nHeight && pvih->bmiHeader.biBitCount == f.wBitCount)
            return (int)i;
    }
    return -1;
}

// Once SetFormat has chosen a format, only that one is offered, at the chosen interval. Otherwise
// every format is offered at the default interval. Types that fail to build are skipped, and the
// caller must free each type's contents.
std::vector<AM_MEDIA_TYPE> CFrameSourcePin::OfferedTypes() const
{
    std::vector<AM_MEDIA_TYPE> types;
    for (size_t i = 0; i < m_formats.size(); i++)
    {
        if (m_nSetFormat >= 0 && (int)i != m_nSetFormat)
            continue;
        AM_MEDIA_TYPE mt;
        if (SUCCEEDED(MakeVideoType(mt, m_formats[i], m_nSetFormat >= 0 ? m_rtSetInterval : DEFAULT_INTERVAL)))
            types.push_back(mt);
    }
    return types;
}

STDMETHODIMP CFrameSourcePin::Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt)
{
    if (!pReceivePin)
        return E_POINTER;
    Lock lock(m_cs);
    if (m_pConnected)
        return VFW_E_ALREADY_CONNECTED;
    if (!m_pFilter->IsStopped())
        return VFW_E_NOT_STOPPED;
    // A complete type from the caller is tried as it is; a partial one filters our own types.
    if (pmt && pmt->formattype != GUID_NULL && pmt->formattype != FORMAT_None)
    {
        // A complete type must still match one of our formats before the receiver is asked.
        if (MatchFormat(*pmt) < 0)
            return VFW_E_TYPE_NOT_ACCEPTED;
        return TryConnection(pReceivePin, *pmt);
    }
    std::vector<AM_MEDIA_TYPE> types = OfferedTypes();
    HRESULT hr = VFW_E_NO_ACCEPTABLE_TYPES;
    for (AM_MEDIA_TYPE& mt : types)
    {
        // Null fields of a partial type act as wildcards, and a null pmt accepts every type. Once
        // a try succeeds, hr != S_OK stops further tries, but the loop goes on freeing every type.
        // Failures of individual tries are not kept, so the result stays VFW_E_NO_ACCEPTABLE_TYPES
        // unless one succeeds.
        bool bWanted = !pmt || ((pmt->majortype == GUID_NULL || pmt->majortype == mt.majortype) &&
                                (pmt->subtype == GUID_NULL || pmt->subtype == mt.subtype));
        if (bWanted && hr != S_OK)
            hr = TryConnection(pReceivePin, mt) == S_OK ? S_OK : hr;
        FreeMediaTypeContents(mt);
    }
    return hr;
}

// The receiver accepts the type first, then an allocator is agreed. Any later failure disconnects
// the receiver again, so neither side stays half connected. On success the pin keeps references to
// the receiving pin and its IMemInputPin, plus a copy of the type. Connect holds m_cs throughout.
HRESULT CFrameSourcePin::TryConnection(IPin* pReceivePin, const AM_MEDIA_TYPE& mt)
{
    HRESULT hr = pReceivePin->ReceiveConnection(static_cast<IPin*>(this), &mt);
    if (FAILED(hr))
        return hr;
    IMemInputPin* pInput = NULL;
    hr = pReceivePin->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&pInput));
    if (SUCCEEDED(hr))
        hr = DecideAllocator(pInput, mt);
    if (FAILED(hr))
    {
        if (pInput)
            pInput->Release();
        pReceivePin->Disconnect();
        return hr;
    }
    m_pConnected = pReceivePin;
    m_pConnected->AddRef();
    m_pInput = pInput;
    CopyMediaTypeTo(m_mtConnected, mt);
    return S_OK;
}

// Requirements are raised to at least 3 buffers, at least the sample size, and alignment at least
// 1. A receiver asking nothing, with a 921600-byte sample type, gets 3 buffers of 921600 bytes. An
// allocator granting less than the sample size is refused, and on success m_pAllocator owns the
// reference.
HRESULT CFrameSourcePin::DecideAllocator(IMemInputPin* pInput, const AM_MEDIA_TYPE& mt)
{
    ALLOCATOR_PROPERTIES req = {};
    pInput->GetAllocatorRequirements(&req); // optional: E_NOTIMPL leaves the zeros
    if (req.cBuffers < 3)
        req.cBuffers = 3;
    if ((LONG)mt.lSampleSize > req.cbBuffer)
        req.cbBuffer = (LONG)mt.lSampleSize;
    if (req.cbAlign < 1)
        req.cbAlign = 1;
    // The receiver's allocator first; without one, a memory allocator of the system's.
    IMemAllocator* pAllocator = NULL;
    HRESULT hr = pInput->GetAllocator(&pAllocator);
    if (FAILED(hr))
        hr = CoCreateInstance(CLSID_MemoryAllocator, NULL, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                              reinterpret_cast<void**>(&pAllocator));
    if (FAILED(hr))
        return hr;
    ALLOCATOR_PROPERTIES actual = {};
    hr = pAllocator->SetProperties(&req, &actual);
    if (SUCCEEDED(hr) && actual.cbBuffer < (LONG)mt.lSampleSize)
        hr = VFW_E_SIZENOTSET;
    if (SUCCEEDED(hr))
        hr = pInput->NotifyAllocator(pAllocator, FALSE);
    if (FAILED(hr))
    {
        pAllocator->Release();
        return hr;
    }
    m_pAllocator = pAllocator;
    return S_OK;
}

// Disconnect allows this only while the filter is stopped, and Stop has by then joined the send
// thread, which uses these pointers without the lock. The type is zeroed after freeing, so a later
// free or read sees an empty type.
void CFrameSourcePin::ReleaseConnection()
{
    Lock lock(m_cs);
    if (m_pAllocator)
    {
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    if (m_pInput)
    {
        m_pInput->Release();
        m_pInput = NULL;
    }
    if (m_pConnected)
    {
        m_pConnected->Release();
        m_pConnected = NULL;
    }
    FreeMediaTypeContents(m_mtConnected);
    memset(&m_mtConnected, 0, sizeof(m_mtConnected));
}

STDMETHODIMP CFrameSourcePin::ReceiveConnection(IPin*, const AM_MEDIA_TYPE*)
{
    return E_UNEXPECTED; // an output pin
}

// Returns S_FALSE when nothing is connected.
STDMETHODIMP CFrameSourcePin::Disconnect()
{
    if (!m_pFilter->IsStopped())
        return VFW_E_NOT_STOPPED;
    Lock lock(m_cs);
    if (!m_pConnected)
        return S_FALSE;
    ReleaseConnection();
    return S_OK;
}

// *ppPin is written even when unconnected, as NULL.
STDMETHODIMP CFrameSourcePin::ConnectedTo(IPin** ppPin)
{
    if (!ppPin)
        return E_POINTER;
    Lock lock(m_cs);
    *ppPin = m_pConnected;
    if (!m_pConnected)
        return VFW_E_NOT_CONNECTED;
    m_pConnected->AddRef();
    return S_OK;
}

// When unconnected the caller gets a zeroed type.
STDMETHODIMP CFrameSourcePin::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    Lock lock(m_cs);
    if (!m_pConnected)
    {
        memset(pmt, 0, sizeof(*pmt));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaTypeTo(*pmt, m_mtConnected);
}

STDMETHODIMP CFrameSourcePin::QueryPinInfo(PIN_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    // The caller receives a reference on the filter and must release it.
    pInfo->pFilter = static_cast<IBaseFilter*>(m_pFilter);
    m_pFilter->AddRef();
    pInfo->dir = PINDIR_OUTPUT;
    lstrcpynW(pInfo->achName, PIN_NAME, MAX_PIN_NAME);
    return S_OK;
}

STDMETHODIMP CFrameSourcePin::QueryDirection(PIN_DIRECTION* pPinDir)
{
    if (!pPinDir)
        return E_POINTER;
    *pPinDir = PINDIR_OUTPUT;
    return S_OK;
}

// Allocated with CoTaskMemAlloc, which the caller frees with CoTaskMemFree; sizeof(PIN_NAME)
// includes the terminator.
STDMETHODIMP CFrameSourcePin::QueryId(LPWSTR* Id)
{
    if (!Id)
        return E_POINTER;
    *Id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof(PIN_NAME)));
    if (!*Id)
        return E_OUTOFMEMORY;
    memcpy(*Id, PIN_NAME, sizeof(PIN_NAME));
    return S_OK;
}

// Uses the same fields as MatchFormat, so frame rate never causes a refusal.
STDMETHODIMP CFrameSourcePin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    return pmt && MatchFormat(*pmt) >= 0 ? S_OK : S_FALSE;
}

STDMETHODIMP CFrameSourcePin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    // Built from the current offer, so it reflects a format chosen by SetFormat. The local types'
    // contents are freed once the enumerator is built.
    std::vector<AM_MEDIA_TYPE> types = OfferedTypes();
    *ppEnum = new CMediaTypeEnum(types);
    for (AM_MEDIA_TYPE& mt : types)
        FreeMediaTypeContents(mt);
    return S_OK;
}

STDMETHODIMP CFrameSourcePin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

// These stream calls only go from an upstream pin to an input pin, so this output pin refuses
// them.
STDMETHODIMP CFrameSourcePin::EndOfStream()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CFrameSourcePin::BeginFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CFrameSourcePin::EndFlush()
{
    return E_UNEXPECTED;
}

STDMETHODIMP CFrameSourcePin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double)
{
    return S_OK;
}

// A null type clears the choice, so every format is offered again. The interval comes from the
// type's AvgTimePerFrame, or the default when it is zero or negative. With 666666 the types offer
// 15 frames per second and the send thread ticks every 66 ms.
STDMETHODIMP CFrameSourcePin::SetFormat(AM_MEDIA_TYPE* pmt)
{
    Lock lock(m_cs);
    if (!m_pFilter->IsStopped())
        return VFW_E_NOT_STOPPED;
    // A real device would reconnect; this source takes a new format only while unconnected.
    if (m_pConnected)
        return VFW_E_ALREADY_CONNECTED;
    if (!pmt)
    {
        m_nSetFormat = -1;
        return S_OK;
    }
    int n = MatchFormat(*pmt);
    if (n < 0)
        return VFW_E_INVALIDMEDIATYPE;
    m_nSetFormat = n;
    // MatchFormat has just succeeded, so the video header is present.
    const VIDEOINFOHEADER* pvih = VideoInfoOf(*pmt);
    m_rtSetInterval = pvih->AvgTimePerFrame > 0 ? pvih->AvgTimePerFrame : DEFAULT_INTERVAL;
    return S_OK;
}

// Prefers the connected type, then the format chosen by SetFormat, then the first format at the
// default interval. An empty list gives E_FAIL. The caller frees the returned type.
STDMETHODIMP CFrameSourcePin::GetFormat(AM_MEDIA_TYPE** ppmt)
{
    if (!ppmt)
        return E_POINTER;
    Lock lock(m_cs);
    if (m_formats.empty())
        return E_FAIL;
    AM_MEDIA_TYPE mt;
    if (m_pConnected)
        CopyMediaTypeTo(mt, m_mtConnected);
    else if (m_nSetFormat >= 0)
        MakeVideoType(mt, m_formats[m_nSetFormat], m_rtSetInterval);
    else
        MakeVideoType(mt, m_formats[0], DEFAULT_INTERVAL);
    *ppmt = CreateMediaTypeCopy(mt);
    FreeMediaTypeContents(mt);
    return *ppmt ? S_OK : E_OUTOFMEMORY;
}

// Each format counts as one capability. The size tells the caller how large a buffer GetStreamCaps
// fills.
STDMETHODIMP CFrameSourcePin::GetNumberOfCapabilities(int* piCount, int* piSize)
{
    if (!piCount || !piSize)
        return E_POINTER;
    *piCount = (int)m_formats.size();
    *piSize = sizeof(VIDEO_STREAM_CONFIG_CAPS);
    return S_OK;
}

// An index out of range gives S_FALSE. Each capability fixes every size to the format's own,
// allowing no scaling or cropping. Frame intervals run from 333333 (30 per second) to 10000000
// (one per second).
STDMETHODIMP CFrameSourcePin::GetStreamCaps(int iIndex, AM_MEDIA_TYPE** ppmt, BYTE* pSCC)
{
    if (!ppmt || !pSCC)
        return E_POINTER;
    if (iIndex < 0 || iIndex >= (int)m_formats.size())
        return S_FALSE;
    const SourceFormat& f = m_formats[iIndex];
    AM_MEDIA_TYPE mt;
    HRESULT hr = MakeVideoType(mt, f, DEFAULT_INTERVAL);
    if (FAILED(hr))
        return hr;
    *ppmt = CreateMediaTypeCopy(mt);
    FreeMediaTypeContents(mt);
    if (!*ppmt)
        return E_OUTOFMEMORY;
    VIDEO_STREAM_CONFIG_CAPS caps = {};
    caps.guid = FORMAT_VideoInfo;
    caps.InputSize = {f.nWidth, f.nHeight};
    caps.MinCroppingSize = caps.MaxCroppingSize = caps.InputSize;
    caps.MinOutputSize = caps.MaxOutputSize = caps.InputSize;
    caps.MinFrameInterval = DEFAULT_INTERVAL;
    caps.MaxFrameInterval = 10000000;
    // Bit rate at 30 frames per second: a 921600-byte image gives 921600 × 8 × 30 = 221184000.
    caps.MinBitsPerSecond = caps.MaxBitsPerSecond = (LONG)(ImageSize(f) * 8 * 30);
    memcpy(pSCC, &caps, sizeof(caps));
    return S_OK;
}

STDMETHODIMP CFrameSourcePin::Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD)
{
    return E_PROP_ID_UNSUPPORTED;
}

// Only the pin category is answered. A call with no data buffer just returns the needed size, and
// a buffer smaller than a GUID gets E_UNEXPECTED. The answer is PIN_CATEGORY_CAPTURE, the category
// the capture graph looks for.
STDMETHODIMP CFrameSourcePin::Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID, DWORD, LPVOID pPropData,
                                  DWORD cbPropData, DWORD* pcbReturned)
{
    if (guidPropSet != AMPROPSETID_Pin)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (!pPropData && !pcbReturned)
        return E_POINTER;
    if (pcbReturned)
        *pcbReturned = sizeof(GUID);
    if (!pPropData)
        return S_OK;
    if (cbPropData < sizeof(GUID))
        return E_UNEXPECTED;
    *static_cast<GUID*>(pPropData) = PIN_CATEGORY_CAPTURE;
    return S_OK;
}

// Reports get-only support, in line with Set refusing every property.
STDMETHODIMP CFrameSourcePin::QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport)
{
    if (guidPropSet != AMPROPSETID_Pin)
        return E_PROP_SET_UNSUPPORTED;
    if (dwPropID != AMPROPERTY_PIN_CATEGORY)
        return E_PROP_ID_UNSUPPORTED;
    if (pTypeSupport)
        *pTypeSupport = KSPROPERTY_SUPPORT_GET;
    return S_OK;
}

// Commit lets GetBuffer hand out samples. An unconnected pin has no allocator, so activation
// succeeds without doing anything.
HRESULT CFrameSourcePin::Activate()
{
    Lock lock(m_cs);
    return m_pAllocator ? m_pAllocator->Commit() : S_OK;
}

// The flag is set before the thread check, so running again after a pause reuses the thread
// already created. The event is reset before the thread is created, so the new thread does not see
// an earlier stop. An unconnected pin returns S_OK so the filter can run with nothing attached.
HRESULT CFrameSourcePin::StartSending()
{
    Lock lock(m_cs);
    if (!m_pInput || !m_pAllocator)
        return S_OK; // unconnected: nothing to send
    InterlockedExchange(&m_lSending, 1);
    if (!m_hThread)
    {
        ResetEvent(m_hStopSending);
        m_hThread = CreateThread(NULL, 0, SendThread, this, 0, NULL);
        if (!m_hThread)
            return E_FAIL;
    }
    return S_OK;
}

void CFrameSourcePin::PauseSending()
{
    // The thread may sit in a paused renderer's Receive: it is told, not waited for.
    InterlockedExchange(&m_lSending, 0);
}

// Clearing the flag and setting the event end the thread's loop at its next wait. The allocator is
// referenced under the lock and decommitted outside it, so a thread blocked in GetBuffer returns
// failure and leaves. Only after that is the thread joined. A second call finds no thread and only
// decommits again.
void CFrameSourcePin::Deactivate()
{
    InterlockedExchange(&m_lSending, 0);
    SetEvent(m_hStopSending);
    IMemAllocator* pAllocator = NULL;
    {
        Lock lock(m_cs);
        pAllocator = m_pAllocator;
        if (pAllocator)
            pAllocator->AddRef();
    }
    // Decommitting wakes a thread waiting for a buffer.
    if (pAllocator)
    {
        pAllocator->Decommit();
        pAllocator->Release();
    }
    if (m_hThread)
    {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
}

// Thread entry point: pParam is the pin that started it.
DWORD WINAPI CFrameSourcePin::SendThread(LPVOID pParam)
{
    static_cast<CFrameSourcePin*>(pParam)->SendFrames();
    return 0;
}

void CFrameSourcePin::SendFrames()
{
    // The interval in ms comes from AvgTimePerFrame in 100 ns units: 333333 / 10000 gives 33. A
    // type without a positive time per frame keeps 33.
    DWORD dwInterval = 33;
    {
        const VIDEOINFOHEADER* pvih = VideoInfoOf(m_mtConnected);
        if (pvih && pvih->AvgTimePerFrame > 0)
            dwInterval = (DWORD)(pvih->AvgTimePerFrame / 10000);
    }
    LONG nSize = (LONG)m_mtConnected.lSampleSize;
    // Each wait that times out is one tick. The stop event ends the loop.
    while (WaitForSingleObject(m_hStopSending, dwInterval) == WAIT_TIMEOUT)
    {
        if (!m_lSending)
            continue;
        IMediaSample* pSample = NULL;
        if (FAILED(m_pAllocator->GetBuffer(&pSample, NULL, NULL, 0)))
            break; // decommitted: the filter is stopping
        BYTE* pData = NULL;
        pSample->GetPointer(&pData);
        // The number is the count of frames the receiver has accepted, so a refused frame is sent
        // again with the same number.
        LONG nFrame = m_lFramesSent;
        // Each frame carries its number at the start and its low byte everywhere else.
        memset(pData, (BYTE)nFrame, (size_t)nSize);
        memcpy(pData, &nFrame, sizeof(nFrame));
        pSample->SetActualDataLength(nSize);
        pSample->SetSyncPoint(TRUE);
        pSample->SetTime(NULL, NULL); // live frames are shown at once
        HRESULT hr = m_pInput->Receive(pSample);
        pSample->Release();
        // Only S_OK counts as delivered. Any other result leaves the count unchanged, and the
        // thread keeps sending.
        if (hr == S_OK)
            InterlockedIncrement(&m_lFramesSent);
    }
}
