// How the capture graph runs under Wine: a source filter of our own, registered in this process as a video
// input device, negotiated through IAMStreamConfig, connected to the sample grabber and a null renderer.
#include <windows.h>
#include <dshow.h>
#include <qedit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameSourceFilter.h"
#include "FrameSourceRegistration.h"
#include "MediaTypes.h"

// In the import library of the DirectShow ids, but declared by no header of this tool chain.
EXTERN_C const CLSID CLSID_SampleGrabber;
EXTERN_C const CLSID CLSID_NullRenderer;

namespace
{
const GUID SUBTYPE_I420 = {MAKEFOURCC('I', '4', '2', '0'), 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const DWORD FOURCC_I420 = MAKEFOURCC('I', '4', '2', '0');
const DWORD FOURCC_YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2');

// What the test camera offers, in capability order.
std::vector<SourceFormat> CameraFormats()
{
    return {
        {320, 240, 12, SUBTYPE_I420, FOURCC_I420},
        {640, 480, 16, MEDIASUBTYPE_YUY2, FOURCC_YUY2},
        {320, 240, 24, MEDIASUBTYPE_RGB24, BI_RGB},
    };
}

const wchar_t CAMERA_NAME[] = L"Suite Test Camera";

template <class T> void SafeRelease(T*& p)
{
    if (p)
    {
        p->Release();
        p = NULL;
    }
}

// Counts the frames the sample grabber hands over and checks each one's length and content.
class FrameCounter : public ISampleGrabberCB
{
public:
    FrameCounter(long nExpectedLength, LONG nWanted)
        : m_nExpectedLength(nExpectedLength), m_nWanted(nWanted), m_lFrames(0), m_lBad(0), m_lLastNumber(-1)
    {
        m_hEnough = CreateEventA(NULL, TRUE, FALSE, NULL);
    }
    ~FrameCounter() { CloseHandle(m_hEnough); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_ISampleGrabberCB)
        {
            *ppv = static_cast<ISampleGrabberCB*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // Owned by the test, as the capture object owns itself.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP SampleCB(double, IMediaSample*) override { return S_OK; }
    STDMETHODIMP BufferCB(double, BYTE* pBuffer, long nLength) override
    {
        LONG nNumber = -1;
        bool bGood = pBuffer && nLength == m_nExpectedLength && nLength >= 8;
        if (bGood)
        {
            memcpy(&nNumber, pBuffer, sizeof(nNumber));
            bGood = pBuffer[nLength - 1] == (BYTE)nNumber && nNumber > m_lLastNumber;
        }
        if (!bGood)
            InterlockedIncrement(&m_lBad);
        m_lLastNumber = nNumber;
        if (InterlockedIncrement(&m_lFrames) >= m_nWanted)
            SetEvent(m_hEnough);
        return S_OK;
    }
    long m_nExpectedLength;
    LONG m_nWanted;
    volatile LONG m_lFrames;
    volatile LONG m_lBad;
    LONG m_lLastNumber;
    HANDLE m_hEnough;
};

// COM for the test's thread; the grabber calls back on the source's own thread, so the apartment is free.
class CaptureGraph : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(NULL, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// The friendly names of the video input devices, in enumeration order, and the moniker of the named one.
std::vector<std::wstring> ListVideoInputs(const wchar_t* pszWanted, IMoniker** ppWanted)
{
    std::vector<std::wstring> names;
    if (ppWanted)
        *ppWanted = NULL;
    ICreateDevEnum* pDevEnum = NULL;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&pDevEnum))))
        return names;
    IEnumMoniker* pEnum = NULL;
    if (pDevEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &pEnum, 0) == S_OK)
    {
        IMoniker* pMoniker = NULL;
        while (pEnum->Next(1, &pMoniker, NULL) == S_OK)
        {
            IPropertyBag* pBag = NULL;
            if (SUCCEEDED(pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(&pBag))))
            {
                VARIANT var;
                VariantInit(&var);
                if (SUCCEEDED(pBag->Read(L"FriendlyName", &var, NULL)) && var.vt == VT_BSTR)
                {
                    names.push_back(var.bstrVal);
                    if (ppWanted && !*ppWanted && pszWanted && names.back() == pszWanted)
                    {
                        *ppWanted = pMoniker;
                        pMoniker->AddRef();
                    }
                }
                VariantClear(&var);
                pBag->Release();
            }
            pMoniker->Release();
        }
        pEnum->Release();
    }
    pDevEnum->Release();
    return names;
}

// The graph pieces one capture start builds, released in reverse order.
struct Graph
{
    IGraphBuilder* pGraph = NULL;
    ICaptureGraphBuilder2* pBuilder = NULL;
    IBaseFilter* pCap = NULL;
    IBaseFilter* pGrabberFilter = NULL;
    ISampleGrabber* pGrabber = NULL;
    IBaseFilter* pNull = NULL;
    IMediaControl* pControl = NULL;
    ~Graph()
    {
        if (pControl)
            pControl->Stop();
        SafeRelease(pControl);
        SafeRelease(pNull);
        SafeRelease(pGrabber);
        SafeRelease(pGrabberFilter);
        SafeRelease(pCap);
        SafeRelease(pBuilder);
        SafeRelease(pGraph);
    }
};

// Opens the device as the capture object does: the moniker bound to a filter, added as "Cap" to a new
// graph, and a capture graph builder on that graph.
HRESULT OpenDevice(Graph& g, IMoniker* pMoniker)
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&g.pGraph));
    if (SUCCEEDED(hr))
        hr = pMoniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(&g.pCap));
    if (SUCCEEDED(hr))
        hr = g.pGraph->AddFilter(g.pCap, L"Cap");
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_CaptureGraphBuilder2, NULL, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                              reinterpret_cast<void**>(&g.pBuilder));
    if (SUCCEEDED(hr))
        hr = g.pBuilder->SetFiltergraph(g.pGraph);
    return hr;
}

// Walks the capabilities and sets the first one of the wanted size and subtype at 30 frames per second,
// as the negotiation's first passes do.
HRESULT SetCaptureFormat(Graph& g, LONG nWidth, LONG nHeight, const GUID& subtype)
{
    IAMStreamConfig* pConfig = NULL;
    HRESULT hr = g.pBuilder->FindInterface(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, g.pCap, IID_IAMStreamConfig,
                                           reinterpret_cast<void**>(&pConfig));
    if (FAILED(hr))
        return hr;
    int nCount = 0, nSize = 0;
    hr = pConfig->GetNumberOfCapabilities(&nCount, &nSize);
    if (SUCCEEDED(hr) && nSize != sizeof(VIDEO_STREAM_CONFIG_CAPS))
        hr = E_UNEXPECTED;
    HRESULT hrSet = VFW_E_NO_ACCEPTABLE_TYPES;
    for (int i = 0; SUCCEEDED(hr) && i < nCount && FAILED(hrSet); i++)
    {
        AM_MEDIA_TYPE* pmt = NULL;
        VIDEO_STREAM_CONFIG_CAPS caps;
        if (pConfig->GetStreamCaps(i, &pmt, reinterpret_cast<BYTE*>(&caps)) != S_OK)
            continue;
        VIDEOINFOHEADER* pvih = const_cast<VIDEOINFOHEADER*>(VideoInfoOf(*pmt));
        if (pvih && pmt->subtype == subtype && pvih->bmiHeader.biWidth == nWidth &&
            pvih->bmiHeader.biHeight == nHeight)
        {
            pvih->AvgTimePerFrame = 10000000 / 30;
            hrSet = pConfig->SetFormat(pmt);
        }
        DeleteMediaTypePtr(pmt);
    }
    pConfig->Release();
    return FAILED(hr) ? hr : hrSet;
}

HRESULT CreateGrabberAndRenderer(Graph& g)
{
    HRESULT hr = CoCreateInstance(CLSID_SampleGrabber, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&g.pGrabberFilter));
    if (SUCCEEDED(hr))
        hr = g.pGrabberFilter->QueryInterface(IID_ISampleGrabber, reinterpret_cast<void**>(&g.pGrabber));
    if (SUCCEEDED(hr))
        hr = g.pGraph->AddFilter(g.pGrabberFilter, L"Grabber");
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_NullRenderer, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                              reinterpret_cast<void**>(&g.pNull));
    if (SUCCEEDED(hr))
        hr = g.pGraph->AddFilter(g.pNull, L"Null Render");
    return hr;
}

// The n-th (from 1) pin of a direction, as the capture object finds pins.
IPin* GetPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int n)
{
    IEnumPins* pEnum = NULL;
    if (FAILED(pFilter->EnumPins(&pEnum)))
        return NULL;
    IPin* pPin = NULL;
    IPin* pFound = NULL;
    while (!pFound && pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        PIN_DIRECTION d;
        if (SUCCEEDED(pPin->QueryDirection(&d)) && d == dir && --n == 0)
            pFound = pPin;
        else
            pPin->Release();
    }
    pEnum->Release();
    return pFound;
}

// The direct connection: the capture pin found through the builder, connected to the grabber's input;
// then the grabber's output to the null renderer.
HRESULT ConnectDirect(Graph& g)
{
    IPin* pCapPin = NULL;
    HRESULT hr = g.pBuilder->FindPin(g.pCap, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE, 0,
                                     &pCapPin);
    IPin* pGrabIn = GetPin(g.pGrabberFilter, PINDIR_INPUT, 1);
    IPin* pGrabOut = GetPin(g.pGrabberFilter, PINDIR_OUTPUT, 1);
    IPin* pNullIn = GetPin(g.pNull, PINDIR_INPUT, 1);
    if (SUCCEEDED(hr) && (!pGrabIn || !pGrabOut || !pNullIn))
        hr = E_NOINTERFACE;
    if (SUCCEEDED(hr))
        hr = g.pGraph->Connect(pCapPin, pGrabIn);
    if (SUCCEEDED(hr))
        hr = g.pGraph->Connect(pGrabOut, pNullIn);
    SafeRelease(pCapPin);
    SafeRelease(pGrabIn);
    SafeRelease(pGrabOut);
    SafeRelease(pNullIn);
    return hr;
}

// Runs the graph until the callback counted nFrames (or 10 s passed) and stops it.
HRESULT RunFor(Graph& g, FrameCounter& counter)
{
    HRESULT hr = g.pGrabber->SetBufferSamples(FALSE);
    if (SUCCEEDED(hr))
        hr = g.pGrabber->SetOneShot(FALSE);
    if (SUCCEEDED(hr))
        hr = g.pGrabber->SetCallback(&counter, 1);
    if (SUCCEEDED(hr))
        hr = g.pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&g.pControl));
    if (SUCCEEDED(hr))
        hr = g.pControl->Run();
    if (SUCCEEDED(hr))
    {
        WaitForSingleObject(counter.m_hEnough, 10000);
        hr = g.pControl->Stop();
    }
    return hr;
}
} // namespace

// Which of the filters that the capture graph creates exist in Wine's DirectShow.
TEST_F(CaptureGraph, FiltersTheGraphCreates)
{
    struct Case
    {
        const char* pszName;
        const CLSID* pClsid;
        bool bExpected;
    } cases[] = {
        {"FilterGraph", &CLSID_FilterGraph, true},
        {"CaptureGraphBuilder2", &CLSID_CaptureGraphBuilder2, true},
        {"SystemDeviceEnum", &CLSID_SystemDeviceEnum, true},
        {"FilterMapper2", &CLSID_FilterMapper2, true},
        {"MemoryAllocator", &CLSID_MemoryAllocator, true},
        {"SampleGrabber", &CLSID_SampleGrabber, true},
        {"NullRenderer", &CLSID_NullRenderer, true},
        {"AVIDec", &CLSID_AVIDec, true},
        {"VideoRenderer", &CLSID_VideoRenderer, true},
        {"DVVideoCodec", &CLSID_DVVideoCodec, false},
        {"OverlayMixer", &CLSID_OverlayMixer, false},
    };
    for (const Case& tc : cases)
    {
        IUnknown* pUnk = NULL;
        HRESULT hr = CoCreateInstance(*tc.pClsid, NULL, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(&pUnk));
        EXPECT_EQ(tc.bExpected, SUCCEEDED(hr)) << tc.pszName << " hr " << std::hex << hr;
        SafeRelease(pUnk);
    }
}

TEST_F(CaptureGraph, DeviceEnumeratorListsOurInProcessSource)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(SUCCEEDED(reg.ClassObjectResult())) << std::hex << reg.ClassObjectResult();
    ASSERT_TRUE(SUCCEEDED(reg.CategoryResult())) << std::hex << reg.CategoryResult();
    IMoniker* pMoniker = NULL;
    std::vector<std::wstring> names = ListVideoInputs(CAMERA_NAME, &pMoniker);
    ASSERT_NE(nullptr, pMoniker);
    EXPECT_EQ(1, std::count(names.begin(), names.end(), std::wstring(CAMERA_NAME)));
    IBaseFilter* pFilter = NULL;
    HRESULT hr = pMoniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(&pFilter));
    EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
    EXPECT_NE(nullptr, CFrameSourceFilter::FromUnknown(pFilter));
    SafeRelease(pFilter);
    SafeRelease(pMoniker);
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
}

// Every offered format reaches the grabber's callback with its full frame size, frame after frame.
TEST_F(CaptureGraph, FramesReachTheGrabberThroughTheNegotiatedFormat)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(reg.Ok());
    for (const SourceFormat& f : CameraFormats())
    {
        SCOPED_TRACE(testing::Message() << f.nWidth << "x" << f.nHeight << "x" << f.wBitCount);
        IMoniker* pMoniker = NULL;
        ListVideoInputs(CAMERA_NAME, &pMoniker);
        ASSERT_NE(nullptr, pMoniker);
        {
            Graph g;
            HRESULT hr = OpenDevice(g, pMoniker);
            ASSERT_EQ(S_OK, hr);
            hr = SetCaptureFormat(g, f.nWidth, f.nHeight, f.subtype);
            ASSERT_EQ(S_OK, hr) << "SetFormat";
            ASSERT_EQ(S_OK, CreateGrabberAndRenderer(g));
            hr = ConnectDirect(g);
            ASSERT_TRUE(SUCCEEDED(hr)) << "connect " << std::hex << hr;

            AM_MEDIA_TYPE mt;
            ASSERT_EQ(S_OK, g.pGrabber->GetConnectedMediaType(&mt));
            const VIDEOINFOHEADER* pvih = VideoInfoOf(mt);
            ASSERT_NE(nullptr, pvih);
            // The capture object reads the BITMAPINFOHEADER at offset 48 of the format block.
            EXPECT_EQ(48u, offsetof(VIDEOINFOHEADER, bmiHeader));
            EXPECT_EQ(f.nWidth, pvih->bmiHeader.biWidth);
            EXPECT_EQ(f.nHeight, pvih->bmiHeader.biHeight);
            EXPECT_EQ(f.wBitCount, pvih->bmiHeader.biBitCount);
            EXPECT_EQ(f.dwCompression, pvih->bmiHeader.biCompression);
            FreeMediaTypeContents(mt);

            FrameCounter counter((long)ImageSize(f), 5);
            hr = RunFor(g, counter);
            EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
            EXPECT_GE(counter.m_lFrames, 5);
            EXPECT_EQ(0, counter.m_lBad);
        }
        SafeRelease(pMoniker);
        EXPECT_EQ(0, CFrameSourceFilter::LiveCount()) << "the graph left our filter alive";
    }
}

// The builder's RenderStream puts the grabber and the null renderer behind the capture pin.
TEST_F(CaptureGraph, RenderStreamThroughGrabberToNullRenderer)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(reg.Ok());
    IMoniker* pMoniker = NULL;
    ListVideoInputs(CAMERA_NAME, &pMoniker);
    ASSERT_NE(nullptr, pMoniker);
    {
        Graph g;
        ASSERT_EQ(S_OK, OpenDevice(g, pMoniker));
        ASSERT_EQ(S_OK, SetCaptureFormat(g, 640, 480, MEDIASUBTYPE_YUY2));
        ASSERT_EQ(S_OK, CreateGrabberAndRenderer(g));
        HRESULT hr = g.pBuilder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, g.pCap, g.pGrabberFilter,
                                              g.pNull);
        ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
        FrameCounter counter(640 * 480 * 2, 5);
        EXPECT_TRUE(SUCCEEDED(RunFor(g, counter)));
        EXPECT_GE(counter.m_lFrames, 5);
        EXPECT_EQ(0, counter.m_lBad);
    }
    SafeRelease(pMoniker);
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
}

namespace
{
// Class ids of the filters downstream of F along first output pins, in order.
std::vector<CLSID> ChainAfter(IBaseFilter* pFilter)
{
    std::vector<CLSID> chain;
    IBaseFilter* pCurrent = pFilter;
    pCurrent->AddRef();
    for (int depth = 0; depth < 8; depth++)
    {
        IPin* pOut = GetPin(pCurrent, PINDIR_OUTPUT, 1);
        pCurrent->Release();
        pCurrent = NULL;
        IPin* pTo = NULL;
        if (!pOut || FAILED(pOut->ConnectedTo(&pTo)))
        {
            SafeRelease(pOut);
            break;
        }
        PIN_INFO info;
        pTo->QueryPinInfo(&info);
        CLSID clsid = {};
        info.pFilter->GetClassID(&clsid);
        chain.push_back(clsid);
        pCurrent = info.pFilter;
        pTo->Release();
        pOut->Release();
    }
    SafeRelease(pCurrent);
    return chain;
}
} // namespace


// The builder finds interfaces on the capture filter itself and on its capture pin; the capture object's
// preview-first and capture-first searches therefore end at the (capture, video) pair for this source.
TEST_F(CaptureGraph, FindInterfaceLooksAtTheFilterAndItsCapturePin)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(reg.Ok());
    IMoniker* pMoniker = NULL;
    ListVideoInputs(CAMERA_NAME, &pMoniker);
    ASSERT_NE(nullptr, pMoniker);
    {
        Graph g;
        ASSERT_EQ(S_OK, OpenDevice(g, pMoniker));
        struct Case
        {
            const char* pszName;
            const GUID* pCategory;
            const GUID* pType;
            const IID* pIid;
            bool bFound;
        } cases[] = {
            {"capture/video filter interface", &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, &IID_IBaseFilter, true},
            {"capture/video pin interface", &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, &IID_IAMStreamConfig, true},
            {"capture/interleaved", &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Interleaved, &IID_IAMStreamConfig, false},
            {"preview/video", &PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video, &IID_IAMStreamConfig, false},
            {"preview/interleaved", &PIN_CATEGORY_PREVIEW, &MEDIATYPE_Interleaved, &IID_IAMStreamConfig, false},
            {"capture/video, not offered", &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, &IID_IAMVideoProcAmp, false},
        };
        for (const Case& tc : cases)
        {
            IUnknown* p = NULL;
            HRESULT hr =
                g.pBuilder->FindInterface(tc.pCategory, tc.pType, g.pCap, *tc.pIid, reinterpret_cast<void**>(&p));
            EXPECT_EQ(tc.bFound, SUCCEEDED(hr) && p) << tc.pszName << " hr " << std::hex << hr;
            SafeRelease(p);
        }
    }
    SafeRelease(pMoniker);
}

// The capture object's own graph: capture pin straight into the grabber, whose output stays unconnected.
TEST_F(CaptureGraph, FramesReachTheGrabberWithItsOutputUnconnected)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(reg.Ok());
    IMoniker* pMoniker = NULL;
    ListVideoInputs(CAMERA_NAME, &pMoniker);
    ASSERT_NE(nullptr, pMoniker);
    {
        Graph g;
        ASSERT_EQ(S_OK, OpenDevice(g, pMoniker));
        ASSERT_EQ(S_OK, SetCaptureFormat(g, 320, 240, SUBTYPE_I420));
        ASSERT_EQ(S_OK, CreateGrabberAndRenderer(g));
        IPin* pCapPin = NULL;
        ASSERT_EQ(S_OK, g.pBuilder->FindPin(g.pCap, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE,
                                            0, &pCapPin));
        IPin* pGrabIn = GetPin(g.pGrabberFilter, PINDIR_INPUT, 1);
        ASSERT_NE(nullptr, pGrabIn);
        EXPECT_EQ(S_OK, g.pGraph->Connect(pCapPin, pGrabIn));
        SafeRelease(pGrabIn);
        SafeRelease(pCapPin);
        FrameCounter counter(320 * 240 * 12 / 8, 5);
        EXPECT_TRUE(SUCCEEDED(RunFor(g, counter)));
        EXPECT_GE(counter.m_lFrames, 5);
        EXPECT_EQ(0, counter.m_lBad);
    }
    SafeRelease(pMoniker);
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
}

namespace
{
// Disconnects and removes everything downstream of F, as the capture object tears its graph down.
void NukeDownstream(IGraphBuilder* pGraph, IBaseFilter* pFilter)
{
    IEnumPins* pEnum = NULL;
    if (FAILED(pFilter->EnumPins(&pEnum)))
        return;
    IPin* pPin = NULL;
    while (pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        IPin* pTo = NULL;
        PIN_DIRECTION dir;
        if (SUCCEEDED(pPin->QueryDirection(&dir)) && dir == PINDIR_OUTPUT && SUCCEEDED(pPin->ConnectedTo(&pTo)))
        {
            PIN_INFO info;
            if (SUCCEEDED(pTo->QueryPinInfo(&info)))
            {
                NukeDownstream(pGraph, info.pFilter);
                pGraph->Disconnect(pTo);
                pGraph->Disconnect(pPin);
                pGraph->RemoveFilter(info.pFilter);
                info.pFilter->Release();
            }
            pTo->Release();
        }
        pPin->Release();
    }
    pEnum->Release();
}
} // namespace

// Same device, new format: stop, tear down what lies downstream of the capture filter, set the format,
// connect and run again; the frames come in the new size.
TEST_F(CaptureGraph, RebuildDownstreamTakesANewFormat)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(reg.Ok());
    IMoniker* pMoniker = NULL;
    ListVideoInputs(CAMERA_NAME, &pMoniker);
    ASSERT_NE(nullptr, pMoniker);
    {
        Graph g;
        ASSERT_EQ(S_OK, OpenDevice(g, pMoniker));
        ASSERT_EQ(S_OK, SetCaptureFormat(g, 320, 240, SUBTYPE_I420));
        ASSERT_EQ(S_OK, CreateGrabberAndRenderer(g));
        ASSERT_EQ(S_OK, ConnectDirect(g));
        FrameCounter small(320 * 240 * 12 / 8, 3);
        EXPECT_TRUE(SUCCEEDED(RunFor(g, small)));
        EXPECT_GE(small.m_lFrames, 3);
        // While connected the source refuses another format; once torn down it takes it.
        EXPECT_EQ(VFW_E_ALREADY_CONNECTED, SetCaptureFormat(g, 640, 480, MEDIASUBTYPE_YUY2));
        SafeRelease(g.pControl);
        SafeRelease(g.pGrabber);
        SafeRelease(g.pGrabberFilter);
        SafeRelease(g.pNull);
        NukeDownstream(g.pGraph, g.pCap);
        EXPECT_EQ(std::vector<CLSID>(), ChainAfter(g.pCap));
        ASSERT_EQ(S_OK, SetCaptureFormat(g, 640, 480, MEDIASUBTYPE_YUY2));
        ASSERT_EQ(S_OK, CreateGrabberAndRenderer(g));
        ASSERT_EQ(S_OK, ConnectDirect(g));
        FrameCounter large(640 * 480 * 2, 3);
        EXPECT_TRUE(SUCCEEDED(RunFor(g, large)));
        EXPECT_GE(large.m_lFrames, 3);
        EXPECT_EQ(0, large.m_lBad);
    }
    SafeRelease(pMoniker);
    EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
}

// Rendering the capture pin with the default renderer, as the capture object does first for MJPG devices.
// Wine's builder puts a Smart Tee behind the capture pin; only RGB reaches the Video Renderer, and a failed
// render leaves the tee connected. With the renderer removed, the grabber takes its place behind the tee.
TEST_F(CaptureGraph, DefaultRenderUnderWine)
{
    CFrameSourceRegistration reg(CameraFormats(), CAMERA_NAME);
    ASSERT_TRUE(reg.Ok());
    struct Case
    {
        SourceFormat format;
        HRESULT hrRender;
        std::vector<CLSID> chain;
    } cases[] = {
        {CameraFormats()[0], VFW_E_CANNOT_CONNECT, {CLSID_SmartTee}},
        {CameraFormats()[1], VFW_E_CANNOT_CONNECT, {CLSID_SmartTee}},
        {CameraFormats()[2], S_OK, {CLSID_SmartTee, CLSID_VideoRenderer}},
    };
    for (const Case& tc : cases)
    {
        const SourceFormat& f = tc.format;
        SCOPED_TRACE(testing::Message() << f.nWidth << "x" << f.nHeight << "x" << f.wBitCount);
        IMoniker* pMoniker = NULL;
        ListVideoInputs(CAMERA_NAME, &pMoniker);
        ASSERT_NE(nullptr, pMoniker);
        {
            Graph g;
            ASSERT_EQ(S_OK, OpenDevice(g, pMoniker));
            ASSERT_EQ(S_OK, SetCaptureFormat(g, f.nWidth, f.nHeight, f.subtype));
            HRESULT hr = g.pBuilder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, g.pCap, NULL, NULL);
            EXPECT_EQ(tc.hrRender, hr);
            std::vector<CLSID> chain = ChainAfter(g.pCap);
            EXPECT_TRUE(chain == tc.chain) << chain.size() << " filters downstream";
            if (hr == S_OK && chain.size() == 2)
            {
                // Remove the renderer, then connect the tee's first output to the grabber.
                IPin* pTeeOut = NULL;
                IBaseFilter* pTee = NULL;
                {
                    IPin* pCapOut = GetPin(g.pCap, PINDIR_OUTPUT, 1);
                    IPin* pTeeIn = NULL;
                    pCapOut->ConnectedTo(&pTeeIn);
                    PIN_INFO info;
                    pTeeIn->QueryPinInfo(&info);
                    pTee = info.pFilter;
                    SafeRelease(pTeeIn);
                    SafeRelease(pCapOut);
                }
                pTeeOut = GetPin(pTee, PINDIR_OUTPUT, 1);
                NukeDownstream(g.pGraph, pTee);
                EXPECT_EQ(std::vector<CLSID>{CLSID_SmartTee}, ChainAfter(g.pCap));
                ASSERT_EQ(S_OK, CreateGrabberAndRenderer(g));
                IPin* pGrabIn = GetPin(g.pGrabberFilter, PINDIR_INPUT, 1);
                EXPECT_EQ(S_OK, g.pGraph->Connect(pTeeOut, pGrabIn));
                SafeRelease(pGrabIn);
                SafeRelease(pTeeOut);
                SafeRelease(pTee);
                FrameCounter counter((long)ImageSize(f), 5);
                EXPECT_TRUE(SUCCEEDED(RunFor(g, counter)));
                EXPECT_GE(counter.m_lFrames, 5);
                EXPECT_EQ(0, counter.m_lBad);
            }
        }
        SafeRelease(pMoniker);
        EXPECT_EQ(0, CFrameSourceFilter::LiveCount());
    }
}
