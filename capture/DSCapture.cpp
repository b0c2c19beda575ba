// CDSCapture: device enumeration, opening, the graph build and its connections, running and tear-down.
#include "DSCapture.h"

#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

#include "CrossbarRouter.h"
#include "DShowUtil.h"
#include "lensgrab/Log.h"

// In the import library of the DirectShow ids, but declared by no header of this tool chain.
EXTERN_C const CLSID CLSID_SampleGrabber;

namespace lensgrab
{

namespace
{
// A subtype GUID built from a FOURCC carries that code in Data1; IsMJPGDevice checks Data1 against
// this value.
const DWORD FOURCC_MJPG = MAKEFOURCC('M', 'J', 'P', 'G');
// Device name for which GetInputCount reports no inputs. It is compared without regard to case.
const char AVER_SECONDARY[] = "AVerMedia BDA Analog Capture Secondary";

// A pin category and media type, as passed to FindPin, RenderStream and FindInterface.
struct PinChoice
{
    const GUID* pCategory;
    const GUID* pType;
};
// Both connect paths try RenderStream with these in turn: capture pins before preview pins, and
// video before interleaved within each.
const PinChoice RENDER_ORDER[] = {
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video},
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Interleaved},
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video},
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Interleaved},
};
// ConnectGrabberDirect tries FindPin with these first. The capture video pin is tried later, in a
// separate step.
const PinChoice DIRECT_ORDER[] = {
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video},
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Interleaved},
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Interleaved},
};
// FindDeviceInterface uses this table for SEARCH_PREVIEW_FIRST.
const PinChoice PREVIEW_FIRST[] = {
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Interleaved},
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video},
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Interleaved},
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video},
};
// FindDeviceInterface uses this table for every other order. SEARCH_CAPTURE_ONLY stops after its
// first two entries, the capture pins.
const PinChoice CAPTURE_FIRST[] = {
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Interleaved},
    {&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video},
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Interleaved},
    {&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video},
};

// Calls fn(moniker, friendly name) for every device of the video input category that has a friendly name,
// and fnAny(moniker, index) for every moniker; stops when either returns false.
template <class Fn> bool ForEachNamedDevice(Fn fn)
{
    ICreateDevEnum* pDevEnum = NULL;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&pDevEnum))))
        return false;
    IEnumMoniker* pEnum = NULL;
    // CreateClassEnumerator returns S_FALSE for an empty category, which counts as failure here.
    // The result tells only whether enumeration started, not whether fn was called.
    bool bOk = pDevEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &pEnum, 0) == S_OK && pEnum;
    if (bOk)
    {
        IMoniker* pMoniker = NULL;
        bool bGoOn = true;
        // Once fn returns false, the loop ends after the current moniker is released.
        while (bGoOn && pEnum->Next(1, &pMoniker, NULL) == S_OK)
        {
            IPropertyBag* pBag = NULL;
            if (SUCCEEDED(pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(&pBag))))
            {
                VARIANT var;
                VariantInit(&var);
                // Devices without a string FriendlyName never reach fn. So the counting in
                // GetDevicesCount and GetDevicesName skips them.
                if (SUCCEEDED(pBag->Read(L"FriendlyName", &var, NULL)) && var.vt == VT_BSTR)
                    bGoOn = fn(pMoniker, var.bstrVal);
                VariantClear(&var);
                pBag->Release();
            }
            pMoniker->Release();
        }
        pEnum->Release();
    }
    pDevEnum->Release();
    return bOk;
}
} // namespace

// Every interface pointer starts NULL, which is what the checks in the destructor, StopCapture and
// TearDownGraph rely on.
CDSCapture::CDSCapture()
    : m_bWdmPath(false), m_bRenderFound(false), m_pRenderPre(NULL), m_nInputCount(0), m_pMediaControl(NULL),
      m_pCGB2(NULL), m_pGraph(NULL), m_pGrabber(NULL), m_pCap(NULL), m_pCrossbar(NULL), m_nOutputPins(0),
      m_bSizesEnumerated(false)
{
    memset(&m_dsParams, 0, sizeof(m_dsParams));
    memset(&m_bihWork, 0, sizeof(m_bihWork));
    memset(&m_bihCapture, 0, sizeof(m_bihCapture));
    m_szDeviceName[0] = '\0';
    ResetPreviewSizes();
}

CDSCapture::~CDSCapture()
{
    // The qualified call always runs this class's StopCapture. The graph is stopped before the
    // remaining releases.
    if (m_pGraph || m_pCGB2)
        CDSCapture::StopCapture();
    DestroyCrossbar();
    SafeRelease(m_pMediaControl);
    SafeRelease(m_pGrabber);
    SafeRelease(m_pCap);
    SafeRelease(m_pGraph);
    SafeRelease(m_pCGB2);
}

STDMETHODIMP CDSCapture::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // Only ISampleGrabberCB and IUnknown are answered, which is all the grabber asks of the object
    // passed to SetCallback.
    if (riid == IID_ISampleGrabberCB || riid == IID_IUnknown)
    {
        *ppv = static_cast<ISampleGrabberCB*>(this);
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP CDSCapture::BufferCB(double dblSampleTime, BYTE* pBuffer, long lBufferLen)
{
    // SetCallback(this, 1) in BuildPreviewGraph selects this method, so the grabber calls it for
    // each sample on its streaming thread. The data goes to ProcessCaptureData, whose body here is
    // empty.
    ProcessCaptureData(dblSampleTime, pBuffer, (int)lBufferLen);
    return 0;
}

void CDSCapture::ProcessCaptureData(double, BYTE*, int)
{
}

int CDSCapture::GetDevicesCount()
{
    int n = 0;
    // Counts only named devices, so it agrees with the numbering in GetDevicesName.
    ForEachNamedDevice([&n](IMoniker*, const wchar_t*) {
        n++;
        return true;
    });
    return n;
}

int CDSCapture::GetDevicesName(int nIndex, char* pszName, int nSize)
{
    // The name is converted into a local buffer first, so the caller's buffer is written only when
    // the whole name fits.
    char szName[256] = "";
    int n = 0;
    bool bFound = false;
    ForEachNamedDevice([&](IMoniker*, const wchar_t* pszFriendly) {
        if (n++ != nIndex)
            return true;
        // Conversion is limited to 255 bytes, and the last byte is forced to the terminator in
        // case the name was cut.
        WideCharToMultiByte(CP_ACP, 0, pszFriendly, -1, szName, sizeof(szName) - 1, NULL, NULL);
        szName[sizeof(szName) - 1] = '\0';
        bFound = true;
        return false;
    });
    int nLength = (int)strlen(szName);
    // Returns 0 both when no device matches and when the name does not fit. A 10-character name
    // needs nSize of at least 11, for the terminator.
    if (!bFound || !pszName || nLength >= nSize)
        return 0;
    memcpy(pszName, szName, (size_t)nLength + 1);
    return nLength;
}

IBaseFilter* CDSCapture::GetDefaultCapDevice(int nDevice)
{
    IBaseFilter* pFilter = NULL;
    ICreateDevEnum* pDevEnum = NULL;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&pDevEnum))))
        return NULL;
    IEnumMoniker* pEnum = NULL;
    if (pDevEnum->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &pEnum, 0) == S_OK && pEnum)
    {
        IMoniker* pMoniker = NULL;
        // Here the index counts every moniker, named or not. Only the moniker at nDevice is bound,
        // and only if its property bag opens. The loop ends as soon as a filter is bound.
        for (int i = 0; !pFilter && pEnum->Next(1, &pMoniker, NULL) == S_OK; i++)
        {
            IPropertyBag* pBag = NULL;
            if (i == nDevice &&
                SUCCEEDED(pMoniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(&pBag))))
            {
                pBag->Release();
                pMoniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(&pFilter));
            }
            pMoniker->Release();
        }
        pEnum->Release();
    }
    pDevEnum->Release();
    return pFilter;
}

int CDSCapture::Init(int nDevice)
{
    // On any failure the method returns 0, and the objects already created stay in their members.
    // A later StopCapture or the destructor releases them.
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                reinterpret_cast<void**>(&m_pGraph))))
    {
        g_Log.Printf("<CDSCapture::Init>,Create filter graph failed!\n");
        return 0;
    }
    m_pCap = GetDefaultCapDevice(nDevice);
    if (!m_pCap)
    {
        g_Log.Printf("<CDSCapture::Init>,Not found video capture device!\n");
        return 0;
    }
    if (FAILED(m_pGraph->AddFilter(m_pCap, L"Cap")))
    {
        g_Log.Printf("<CDSCapture::Init>,Add capture filter failed!\n");
        return 0;
    }
    if (FAILED(CoCreateInstance(CLSID_CaptureGraphBuilder2, NULL, CLSCTX_INPROC_SERVER, IID_ICaptureGraphBuilder2,
                                reinterpret_cast<void**>(&m_pCGB2))) ||
        FAILED(m_pCGB2->SetFiltergraph(m_pGraph)))
    {
        g_Log.Printf("<CDSCapture::Init>,Create capture graph builder failed!\n");
        return 0;
    }
    return 1;
}

int CDSCapture::StartCapture(const DSCaptureParams* pParams)
{
    if (!pParams)
        return 0;
    // A start over a graph (a second start, or one retried after a failure that left the graph in place)
    // stops and releases it first: its streaming thread would otherwise keep calling this object.
    if (m_pGraph || m_pCGB2)
        StopCapture();
    m_szDeviceName[0] = '\0';
    // The name feeds the log and the device check in GetInputCount. It stays empty when the index
    // names no device.
    GetDevicesName(pParams->nDevice, m_szDeviceName, sizeof(m_szDeviceName));
    g_Log.Printf("<CDSCapture::StartCapture>,device %d \"%s\" %dx%d at %d fps, input %d\n", pParams->nDevice,
                 m_szDeviceName, pParams->nWidth, pParams->nHeight, pParams->nFrameRate, pParams->nInput);
    // The preview sizes belong to one device. The comparison uses the previous parameters, so it
    // must come before m_dsParams is overwritten.
    if (m_bSizesEnumerated && pParams->nDevice != m_dsParams.nDevice)
        ResetPreviewSizes();
    m_dsParams = *pParams;
    // A frame rate below 1 falls back to 15.
    if (m_dsParams.nFrameRate < 1)
        m_dsParams.nFrameRate = 15;
    if (m_dsParams.nWidth <= 0 || m_dsParams.nHeight <= 0 || m_dsParams.nWidth > 8192 || m_dsParams.nHeight > 8192)
    {
        // No device offers such a size; the cascade would only write nonsense into its format.
        g_Log.Printf("<CDSCapture::StartCapture>,Invalid size %dx%d!\n", m_dsParams.nWidth, m_dsParams.nHeight);
        return 0;
    }
    // If Init fails, the partly built objects stay in place. The next StartCapture stops and
    // releases them first.
    if (!Init(m_dsParams.nDevice))
        return 0;
    // The preview sizes are collected before the graph is built, while only the capture filter is
    // in it.
    EnumVideoPreviewSize();
    if (!BuildPreviewGraph())
    {
        StopCapture();
        return 0;
    }
    return StartView();
}

int CDSCapture::SetParam(const DSCaptureParams* pParams)
{
    if (!pParams || !m_pCap || !m_pCGB2)
        return 0;
    // A change of device rebuilds everything through a full StartCapture.
    if (pParams->nDevice != m_dsParams.nDevice)
    {
        StopCapture();
        return StartCapture(pParams);
    }
    // For the same device, the graph, capture filter and builder are kept. Only the grabber, media
    // control, crossbar router and downstream filters are dropped, and then the graph is rebuilt
    // with the new parameters.
    StopView();
    TearDownGraph();
    m_dsParams = *pParams;
    if (m_dsParams.nFrameRate <= 0)
        m_dsParams.nFrameRate = 15;
    BuildPreviewGraph();
    StartView();
    return 1;
}

int CDSCapture::IsMJPGDevice()
{
    bool bFound = false;
    // Walks the output pins from 1 until GetPin returns none or an MJPG type has been found.
    for (int n = 1; !bFound; n++)
    {
        IPin* pPin = GetPin(m_pCap, PINDIR_OUTPUT, n);
        if (!pPin)
            break;
        IEnumMediaTypes* pEnum = NULL;
        if (SUCCEEDED(pPin->EnumMediaTypes(&pEnum)) && pEnum)
        {
            AM_MEDIA_TYPE* pmt = NULL;
            while (!bFound && pEnum->Next(1, &pmt, NULL) == S_OK)
            {
                // A FOURCC subtype GUID keeps its code in Data1 and shares its other 12 bytes
                // (Data2, Data3 and Data4) with every such GUID, YUY2 included. This compares that
                // shared tail.
                bFound = pmt->subtype.Data1 == FOURCC_MJPG &&
                         memcmp(&pmt->subtype.Data2, &MEDIASUBTYPE_YUY2.Data2, 12) == 0;
                DeleteMediaType(pmt);
            }
            pEnum->Release();
        }
        pPin->Release();
    }
    return bFound ? 1 : 0;
}

int CDSCapture::BuildPreviewGraph()
{
    // For an MJPG device the render path is tried first, so the builder can insert a decoder.
    // Other devices try the direct connection first.
    int bMJPG = IsMJPGDevice();
    IBaseFilter* pGrabberFilter = NULL;
    if (FAILED(CoCreateInstance(CLSID_SampleGrabber, NULL, CLSCTX_INPROC_SERVER, IID_ISampleGrabber,
                                reinterpret_cast<void**>(&m_pGrabber))) ||
        FAILED(m_pGrabber->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&pGrabberFilter))))
    {
        g_Log.Printf("<CDSCapture::BuildPreviewGraph>,Create sample grabber failed!\n");
        return 0;
    }
    // The format setters run in order and stop at the first success. Only when all of them fail is
    // the WDM driver format tried. That sets m_bWdmPath, which changes the fallback in
    // ConnectGrabberDirect and the window handling in StartView.
    if (!SetValidFormat2() && !SetValidFormat() && !SetValidFormat3() && !SetValidFormat4() && !SetDVFormat())
    {
        if (SetNewWDMDriverFormat())
            m_bWdmPath = true;
        else
        {
            g_Log.Printf("<CDSCapture::BuildPreviewGraph>,SetValidFormat failed!\n");
            pGrabberFilter->Release();
            return 0;
        }
    }
    // Crossbar discovery and routing come after the format is set and before any downstream
    // connection is made.
    GetVideoInput();
    // RemoveRenderFilter reads this count to decide whether a decompressor goes along with the
    // renderer.
    m_nOutputPins = CountPins(m_pCap, PINDIR_OUTPUT);
    int bConnected = bMJPG ? (ConnectGrabberByRender(pGrabberFilter) || ConnectGrabberDirect(pGrabberFilter))
                           : (ConnectGrabberDirect(pGrabberFilter) || ConnectGrabberByRender(pGrabberFilter));
    pGrabberFilter->Release();
    if (!bConnected)
    {
        g_Log.Printf("<CDSCapture::BuildPreviewGraph>,Connect sample grabber failed!\n");
        return 0;
    }
    AM_MEDIA_TYPE mt;
    memset(&mt, 0, sizeof(mt));
    // The format is read back from the connection because negotiation can settle on something
    // other than what was requested. The media type is freed on both paths.
    if (FAILED(m_pGrabber->GetConnectedMediaType(&mt)) || !VideoInfoOf(&mt))
    {
        FreeMediaType(mt);
        g_Log.Printf("<CDSCapture::BuildPreviewGraph>,GetConnectedMediaType failed!\n");
        return 0;
    }
    m_bihCapture = VideoInfoOf(&mt)->bmiHeader;
    m_bihWork = m_bihCapture;
    FreeMediaType(mt);
    g_Log.Printf("<CDSCapture::BuildPreviewGraph>,w=%ld h=%ld bitcount=%d compression=0x%08lx\n",
                 (long)m_bihCapture.biWidth, (long)m_bihCapture.biHeight, m_bihCapture.biBitCount,
                 (unsigned long)m_bihCapture.biCompression);
    // No internal copy of samples, continuous delivery, and callback mode 1, which calls BufferCB.
    m_pGrabber->SetBufferSamples(FALSE);
    m_pGrabber->SetOneShot(FALSE);
    m_pGrabber->SetCallback(this, 1);
    // Failures from here on return 0 without a tear-down; StartCapture calls StopCapture when this
    // method returns 0.
    if (FAILED(m_pGraph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&m_pMediaControl))))
    {
        g_Log.Printf("<CDSCapture::BuildPreviewGraph>,No media control!\n");
        return 0;
    }
    ResetProperty();
    SetVideoStandard(1);
    return 1;
}

int CDSCapture::ConnectGrabberDirect(IBaseFilter* pGrabber, bool bRemoveOnFailure)
{
    // The grabber may already be in the graph when the render path comes here.
    FILTER_INFO info;
    // QueryFilterInfo hands back a graph reference, which is released at once, since only its
    // presence matters.
    bool bInGraph = SUCCEEDED(pGrabber->QueryFilterInfo(&info)) && info.pGraph;
    if (bInGraph)
        info.pGraph->Release();
    if (!bInGraph && FAILED(m_pGraph->AddFilter(pGrabber, L"Grabber")))
        return 0;
    // ConnectGrabberByRender passes false, so the grabber it added stays in the graph when this
    // path fails too.
    auto fail = [&]() {
        if (bRemoveOnFailure)
            m_pGraph->RemoveFilter(pGrabber);
        return 0;
    };
    IPin* pPinGrab = GetPin(pGrabber, PINDIR_INPUT, 1);
    if (!pPinGrab)
        return fail();
    // -1 means still searching. 0 means a fallback was found but failed, which skips the later
    // stages. 1 means connected.
    int nResult = -1;
    for (const PinChoice& c : DIRECT_ORDER)
    {
        IPin* pPin = NULL;
        if (SUCCEEDED(m_pCGB2->FindPin(m_pCap, PINDIR_OUTPUT, c.pCategory, c.pType, TRUE, 0, &pPin)) && pPin)
        {
            HRESULT hr = m_pGraph->Connect(pPin, pPinGrab);
            pPin->Release();
            if (SUCCEEDED(hr))
            {
                nResult = 1;
                break;
            }
        }
    }
    // Second stage. On the WDM path the grabber is fed from the output of the "AVI Video Decode"
    // filter; a decoder without an output pin ends the search with 0. Otherwise the capture video
    // pin is used.
    if (nResult < 0)
    {
        IPin* pPin = NULL;
        if (m_bWdmPath)
        {
            IBaseFilter* pDecoder = NULL;
            if (SUCCEEDED(m_pGraph->FindFilterByName(L"AVI Video Decode", &pDecoder)) && pDecoder)
            {
                pPin = GetPin(pDecoder, PINDIR_OUTPUT, 1);
                pDecoder->Release();
                if (!pPin)
                    nResult = 0;
            }
        }
        else
            m_pCGB2->FindPin(m_pCap, PINDIR_OUTPUT, &PIN_CATEGORY_CAPTURE, &MEDIATYPE_Video, TRUE, 0, &pPin);
        if (pPin)
        {
            if (SUCCEEDED(m_pGraph->Connect(pPin, pPinGrab)))
                nResult = 1;
            pPin->Release();
        }
    }
    // Third stage. The output of a DV decoder already in the graph is used if there is one;
    // otherwise RenderStream is tried with the grabber as the sink.
    if (nResult < 0)
    {
        IBaseFilter* pDV = NULL;
        if (SUCCEEDED(m_pGraph->FindFilterByName(L"DV Video Decode", &pDV)) && pDV)
        {
            IPin* pPin = GetPin(pDV, PINDIR_OUTPUT, 1);
            nResult = pPin && SUCCEEDED(m_pGraph->Connect(pPin, pPinGrab)) ? 1 : 0;
            SafeRelease(pPin);
            pDV->Release();
        }
        else
        {
            for (const PinChoice& c : RENDER_ORDER)
            {
                if (SUCCEEDED(m_pCGB2->RenderStream(c.pCategory, c.pType, m_pCap, NULL, pGrabber)))
                {
                    nResult = 1;
                    break;
                }
                // A failed render may leave a tee on the capture pin; without it the next try starts clean.
                NukeDownstream(m_pCap);
            }
        }
    }
    pPinGrab->Release();
    // Any result other than 1 goes through fail, so a grabber this call added is removed.
    return nResult == 1 ? 1 : fail();
}

int CDSCapture::ConnectGrabberByRender(IBaseFilter* pGrabber)
{
    bool bRendered = false;
    // Each filter in the snapshot holds a reference. The snapshot tells the filters a failed
    // render added from the ones that were already there.
    std::vector<IBaseFilter*> before = FiltersInGraph();
    for (const PinChoice& c : RENDER_ORDER)
    {
        // With no sink given, RenderStream builds the chain through to a default renderer. The end
        // of that chain is then cut off and the grabber takes its place.
        if (SUCCEEDED(m_pCGB2->RenderStream(c.pCategory, c.pType, m_pCap, NULL, NULL)))
        {
            bRendered = true;
            break;
        }
    }
    if (!bRendered)
    {
        // Wine's builder leaves its Smart Tee on the capture pin after a failed render, and the filters it
        // tried in the graph: the direct connection that follows needs the pin free.
        NukeDownstream(m_pCap);
        for (IBaseFilter* pAdded : FiltersInGraph())
        {
            if (std::find(before.begin(), before.end(), pAdded) == before.end())
                m_pGraph->RemoveFilter(pAdded);
            // Every filter returned by FiltersInGraph carries a reference, which is released
            // whether or not the filter was removed.
            pAdded->Release();
        }
    }
    for (IBaseFilter* pOld : before)
        pOld->Release();
    if (!bRendered)
        return 0;
    // Reset before the walk, because RemoveRenderFilter sets both only on its way back up.
    m_bRenderFound = false;
    m_pRenderPre = NULL;
    RemoveRenderFilter(m_pCap);
    // If no filter stands before the renderer, nothing is left to feed the grabber.
    if (!m_pRenderPre)
        return 0;
    if (FAILED(m_pGraph->AddFilter(pGrabber, L"Grabber")))
        return 0;
    IPin* pPinGrab = GetPin(pGrabber, PINDIR_INPUT, 1);
    if (!pPinGrab)
        return 0;
    IPin* pVPPin = GetPin(m_pRenderPre, PINDIR_OUTPUT, 1);
    // The grabber takes output pin 1 of the remembered filter. If that fails, the direct path is
    // tried without removing the grabber.
    HRESULT hr = pVPPin ? m_pGraph->Connect(pVPPin, pPinGrab) : E_FAIL;
    SafeRelease(pVPPin);
    pPinGrab->Release();
    if (SUCCEEDED(hr))
        return 1;
    return ConnectGrabberDirect(pGrabber, false);
}

void CDSCapture::RemoveRenderFilter(IBaseFilter* pFilter)
{
    IEnumPins* pEnum = NULL;
    // The walk goes depth first, so the last filter of the chain is handled first, on the way back
    // up. For Cap→AVI decoder→renderer with three output pins or fewer: the renderer goes, the
    // flag is cleared again at the decoder, and the decoder goes at Cap, leaving m_pRenderPre =
    // Cap.
    if (!pFilter || FAILED(pFilter->EnumPins(&pEnum)) || !pEnum)
        return;
    IPin* pPin = NULL;
    while (pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        IPin* pTo = NULL;
        PIN_DIRECTION dir;
        if (SUCCEEDED(pPin->ConnectedTo(&pTo)) && pTo && SUCCEEDED(pTo->QueryDirection(&dir)) && dir == PINDIR_INPUT)
        {
            IBaseFilter* pDown = FilterOfPin(pTo);
            if (pDown)
            {
                RemoveRenderFilter(pDown);
                // Only the end of the chain goes (and a decompressor right before it, for three output
                // pins or fewer): the filter before it is remembered to feed the grabber.
                if (!m_bRenderFound)
                {
                    m_bRenderFound = true;
                    // m_pRenderPre keeps no reference of its own. It stays valid only while the
                    // graph holds that filter.
                    m_pRenderPre = pFilter;
                    CLSID clsid = GUID_NULL;
                    if (SUCCEEDED(pFilter->GetClassID(&clsid)) && clsid == CLSID_AVIDec && m_nOutputPins <= 3)
                        m_bRenderFound = false;
                    m_pGraph->Disconnect(pTo);
                    m_pGraph->Disconnect(pPin);
                    m_pGraph->RemoveFilter(pDown);
                }
                pDown->Release();
            }
        }
        SafeRelease(pTo);
        pPin->Release();
    }
    pEnum->Release();
}

std::vector<IBaseFilter*> CDSCapture::FiltersInGraph()
{
    // The caller gets one reference for each filter returned. The result is empty when there is no
    // graph.
    std::vector<IBaseFilter*> filters;
    IEnumFilters* pEnum = NULL;
    if (!m_pGraph || FAILED(m_pGraph->EnumFilters(&pEnum)) || !pEnum)
        return filters;
    IBaseFilter* pFilter = NULL;
    while (pEnum->Next(1, &pFilter, NULL) == S_OK)
        filters.push_back(pFilter);
    pEnum->Release();
    return filters;
}

void CDSCapture::GetVideoInput()
{
    // Input pins are scanned from 1 for a pin whose KS category is analog video in, and the router
    // is built for the first such pin. The scan also ends at that pin when the router cannot be
    // allocated.
    for (int n = 1; !m_pCrossbar; n++)
    {
        IPin* pPin = GetPin(m_pCap, PINDIR_INPUT, n);
        if (!pPin)
            break;
        IKsPropertySet* pKs = NULL;
        GUID category = GUID_NULL;
        DWORD cbReturned = 0;
        if (SUCCEEDED(pPin->QueryInterface(IID_IKsPropertySet, reinterpret_cast<void**>(&pKs))) &&
            pKs->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, NULL, 0, &category, sizeof(category), &cbReturned) ==
                S_OK &&
            category == PIN_CATEGORY_ANALOGVIDEOIN)
        {
            m_pCrossbar = new (std::nothrow) CCrossbarRouter(pPin);
            if (!m_pCrossbar)
                g_Log.Printf("<CDSCapture::GetVideoInput>,Create crossbar failed!\n");
            else
                m_nInputCount = m_pCrossbar->GetInputCount();
        }
        SafeRelease(pKs);
        pPin->Release();
        if (!m_pCrossbar && category == PIN_CATEGORY_ANALOGVIDEOIN)
            break;
    }
    if (!m_pCrossbar || m_nInputCount <= 0)
        return;
    // The first composite input becomes the default, if there is one.
    int nDefault = -1;
    for (int i = 0; i < m_nInputCount && nDefault < 0; i++)
    {
        char szName[64];
        if (m_pCrossbar->GetInputType(i) == PhysConn_Video_Composite &&
            m_pCrossbar->GetInputName(i, szName, sizeof(szName)))
            nDefault = i;
    }
    // The requested input is used when it is in range, then the composite default, then 0. For
    // example, with 3 inputs, nInput 5 and composite at index 1, input 1 is routed.
    int nRoute = m_dsParams.nInput >= 0 && m_dsParams.nInput < m_nInputCount ? m_dsParams.nInput
                 : nDefault >= 0                                            ? nDefault
                                                                            : 0;
    m_pCrossbar->Route(nRoute);
}

void CDSCapture::DestroyCrossbar()
{
    // The count is cleared together with the router, so GetInputCount and SetInput see no inputs.
    delete m_pCrossbar;
    m_pCrossbar = NULL;
    m_nInputCount = 0;
}

int CDSCapture::StartView()
{
    if (!m_pMediaControl)
        return 0;
    if (FAILED(m_pMediaControl->Run()))
    {
        g_Log.Printf("<CDSCapture::StartView>,Run failed!\n");
        return 0;
    }
    // On the WDM path the graph has a video window of its own. It is hidden and given no owner
    // window, so it does not show.
    if (m_bWdmPath)
    {
        IVideoWindow* pWindow = NULL;
        if (FAILED(m_pGraph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&pWindow))) || !pWindow)
        {
            g_Log.Printf("<CDSCapture::StartView>,No video window!\n");
            return 0;
        }
        pWindow->put_Visible(OAFALSE);
        pWindow->put_Owner(0);
        pWindow->Release();
    }
    return 1;
}

void CDSCapture::StopView()
{
    if (m_pMediaControl && FAILED(m_pMediaControl->Stop()))
        g_Log.Printf("<CDSCapture::StopView>,Stop failed!\n");
}

void CDSCapture::NukeDownstream(IBaseFilter* pFilter)
{
    // Recursive and depth first: the farthest filters go first, and each link is disconnected at
    // both ends before its filter is removed. The filter passed in stays in the graph.
    IEnumPins* pEnum = NULL;
    if (!pFilter || !m_pGraph || FAILED(pFilter->EnumPins(&pEnum)) || !pEnum)
        return;
    IPin* pPin = NULL;
    while (pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        IPin* pTo = NULL;
        PIN_DIRECTION dir;
        if (SUCCEEDED(pPin->ConnectedTo(&pTo)) && pTo && SUCCEEDED(pTo->QueryDirection(&dir)) && dir == PINDIR_INPUT)
        {
            IBaseFilter* pDown = FilterOfPin(pTo);
            if (pDown)
            {
                NukeDownstream(pDown);
                m_pGraph->Disconnect(pTo);
                m_pGraph->Disconnect(pPin);
                m_pGraph->RemoveFilter(pDown);
                pDown->Release();
            }
        }
        SafeRelease(pTo);
        pPin->Release();
    }
    pEnum->Release();
}

void CDSCapture::TearDownGraph()
{
    // The graph, capture filter and builder stay for SetParam to rebuild on.
    SafeRelease(m_pGrabber);
    SafeRelease(m_pMediaControl);
    DestroyCrossbar();
    NukeDownstream(m_pCap);
}

void CDSCapture::StopCapture()
{
    // Cleared so the next build starts on the ordinary path.
    m_bWdmPath = false;
    if (m_pGraph)
    {
        StopView();
        // The downstream filters are removed while the graph is still held.
        NukeDownstream(m_pCap);
        // Filters added beside the chain (decoders of a failed build) go with the graph.
        SafeRelease(m_pGraph);
        SafeRelease(m_pGrabber);
        SafeRelease(m_pCap);
        DestroyCrossbar();
        SafeRelease(m_pMediaControl);
    }
    SafeRelease(m_pCGB2);
}

void* CDSCapture::FindDeviceInterface(SearchOrder order, REFIID riid)
{
    // Returns NULL before Init. On success, the pointer comes from FindInterface, which hands the
    // caller a reference.
    if (!m_pCGB2 || !m_pCap)
        return NULL;
    const PinChoice* pChoices = order == SEARCH_PREVIEW_FIRST ? PREVIEW_FIRST : CAPTURE_FIRST;
    int nChoices = order == SEARCH_CAPTURE_ONLY ? 2 : 4;
    for (int i = 0; i < nChoices; i++)
    {
        void* pv = NULL;
        if (SUCCEEDED(m_pCGB2->FindInterface(pChoices[i].pCategory, pChoices[i].pType, m_pCap, riid, &pv)) && pv)
            return pv;
    }
    return NULL;
}

int CDSCapture::GetInputCount()
{
    // Reports no inputs for AVER_SECONDARY. SetInput does not check the device name.
    if (!m_pCrossbar || m_nInputCount <= 0 || lstrcmpiA(m_szDeviceName, AVER_SECONDARY) == 0)
        return 0;
    return m_nInputCount;
}

int CDSCapture::GetInputName(UINT nIndex, char* pszName, int nSize)
{
    // nIndex is unsigned, so the range check against the count is done as UINT.
    if (!m_pCrossbar || nIndex >= (UINT)m_nInputCount || !pszName || nSize <= 0)
        return 0;
    if (!m_pCrossbar->GetInputName((int)nIndex, pszName, nSize))
    {
        g_Log.Printf("<CDSCapture::GetInputName>,Get name of input %u failed!\n", nIndex);
        return 0;
    }
    // The length returned is that of the name as copied, which may be cut to fit nSize.
    return (int)strlen(pszName);
}

int CDSCapture::SetInput(UINT nIndex)
{
    if (!m_pCrossbar || nIndex >= (UINT)m_nInputCount)
        return 0;
    return m_pCrossbar->Route((int)nIndex) ? 1 : 0;
}

int CDSCapture::GetPreviewSizeCount()
{
    int n = 0;
    // Only supported entries count. GetPreviewSize numbers entries the same way.
    for (const PreviewSizeEntry& e : m_sizes)
        n += e.bSupported ? 1 : 0;
    return n;
}

// Counts only supported entries, so with supported, unsupported, supported, index 1 gives the
// third entry. An index above 8 returns -1 at once.
int CDSCapture::GetPreviewSize(UINT n, INT32* pWH)
{
    if (n > 8)
        return -1;
    UINT nSeen = 0;
    for (const PreviewSizeEntry& e : m_sizes)
    {
        if (!e.bSupported)
            continue;
        if (nSeen++ == n)
        {
            if (pWH)
            {
                pWH[0] = e.nWidth;
                pWH[1] = e.nHeight;
            }
            break;
        }
    }
    return (int)n;
}

} // namespace lensgrab
