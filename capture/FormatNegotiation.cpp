// CDSCapture's format negotiation: which standard sizes the device supports, and the cascade of attempts
// that brings it to the requested size and rate (stream configuration, DV decoder, older WDM drivers).
#include "DSCapture.h"

#include <string.h>

#include "DShowUtil.h"
#include "lensgrab/Log.h"

namespace lensgrab
{

namespace
{
// These are the nine sizes of the preview table, in the order m_sizes keeps them.
const INT32 STANDARD_SIZES[PREVIEW_SIZE_COUNT][2] = {
    {176, 144}, {320, 240}, {352, 288}, {640, 480}, {704, 576}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080},
};

// The subtype's first field is the FOURCC and the rest is the fixed tail shared by FOURCC
// subtypes. Equality with a driver's subtype therefore means the same FOURCC.
GUID FourccSubtype(DWORD dwFourcc)
{
    GUID g = {dwFourcc, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    return g;
}

// A (bit count, subtype) pair; a FOURCC of 0 means RGB (BI_RGB) of that bit count.
struct SubtypeChoice
{
    WORD wBitCount;
    DWORD dwFourcc;
};
const DWORD FCC_I420 = MAKEFOURCC('I', '4', '2', '0');
const DWORD FCC_YV12 = MAKEFOURCC('Y', 'V', '1', '2');
const DWORD FCC_IYUV = MAKEFOURCC('I', 'Y', 'U', 'V');
const DWORD FCC_YUY2 = MAKEFOURCC('Y', 'U', 'Y', '2');
const DWORD FCC_YUYV = MAKEFOURCC('Y', 'U', 'Y', 'V');
const DWORD FCC_UYVY = MAKEFOURCC('U', 'Y', 'V', 'Y');
const DWORD FCC_DVSD_LOWER = MAKEFOURCC('d', 'v', 's', 'd');
const DWORD FCC_DVSD_UPPER = MAKEFOURCC('D', 'V', 'S', 'D');

// This is the order of fallbacks once no planar format was accepted: packed YUV first, then
// planar, then RGB 24 and RGB 32.
const SubtypeChoice FALLBACK_LIST[] = {
    {16, FCC_YUY2}, {16, FCC_UYVY}, {12, FCC_I420}, {12, FCC_YV12}, {16, FCC_IYUV}, {16, FCC_YUYV}, {24, 0}, {32, 0},
};
// The probing order is planar YUV first, then packed YUV, then RGB.
const SubtypeChoice PROBE_LIST[] = {
    {12, FCC_I420}, {12, FCC_YV12}, {16, FCC_YUY2}, {16, FCC_UYVY}, {24, 0}, {32, 0},
};

bool IsFourcc(const GUID& subtype, DWORD dwFourcc)
{
    GUID g = FourccSubtype(dwFourcc);
    return subtype == g;
}
bool IsPlanarYuv(const GUID& s)
{
    return IsFourcc(s, FCC_I420) || IsFourcc(s, FCC_YV12) || IsFourcc(s, FCC_IYUV);
}
bool IsPackedYuv(const GUID& s)
{
    return IsFourcc(s, FCC_YUY2) || IsFourcc(s, FCC_YUYV) || IsFourcc(s, FCC_UYVY);
}

// Writes one choice into a format: subtype, bit count, compression and image size.
void WriteChoice(AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* pvih, const SubtypeChoice& c)
{
    if (c.dwFourcc)
        pmt->subtype = FourccSubtype(c.dwFourcc);
    else
        pmt->subtype = c.wBitCount == 24 ? MEDIASUBTYPE_RGB24 : MEDIASUBTYPE_RGB32;
    pvih->bmiHeader.biBitCount = c.wBitCount;
    pvih->bmiHeader.biCompression = c.dwFourcc ? c.dwFourcc : BI_RGB;
    // The image size is computed from the width and height already in the header, so those must be
    // written before this call: 640x480 at 12 bits gives 640 * 480 * 12 / 8 = 460800 bytes.
    pvih->bmiHeader.biSizeImage = (DWORD)(pvih->bmiHeader.biWidth * pvih->bmiHeader.biHeight * c.wBitCount / 8);
    pmt->lSampleSize = pvih->bmiHeader.biSizeImage;
}

// The format block cleared and written fresh with the size and frame interval.
void WriteFreshHeader(VIDEOINFOHEADER* pvih, int nWidth, int nHeight, REFERENCE_TIME rtInterval)
{
    // Clearing leaves compression and bit count at 0, for WriteChoice to fill in before the format
    // is offered.
    memset(pvih, 0, sizeof(VIDEOINFOHEADER));
    pvih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pvih->bmiHeader.biPlanes = 1;
    pvih->AvgTimePerFrame = rtInterval;
    pvih->bmiHeader.biWidth = nWidth;
    pvih->bmiHeader.biHeight = nHeight;
}

// Calls fn(media type, its VIDEOINFOHEADER, the capabilities) for each FORMAT_VideoInfo capability in index
// order until fn returns true; true when it did.
template <class Fn> bool ForEachCapability(IAMStreamConfig* pConfig, int nCount, Fn fn)
{
    for (int i = 0; i < nCount; i++)
    {
        AM_MEDIA_TYPE* pmt = NULL;
        VIDEO_STREAM_CONFIG_CAPS caps;
        // caps must be able to hold what GetStreamCaps writes, so callers pass only configs whose
        // capability size was checked as 128 bytes, the size of VIDEO_STREAM_CONFIG_CAPS.
        // Capabilities that fail or are not FORMAT_VideoInfo are skipped.
        if (pConfig->GetStreamCaps(i, &pmt, reinterpret_cast<BYTE*>(&caps)) != S_OK || !pmt)
            continue;
        VIDEOINFOHEADER* pvih = VideoInfoOf(pmt);
        // fn may edit the media type and pass it to SetFormat. The copy is freed afterwards either
        // way, so edits never carry over to the next capability.
        bool bDone = pvih && fn(pmt, pvih, caps);
        DeleteMediaType(pmt);
        if (bDone)
            return true;
    }
    return false;
}
} // namespace

void CDSCapture::ResetPreviewSizes()
{
    // Every entry is marked unsupported and the enumeration flag is cleared, so the next
    // EnumVideoPreviewSize queries the device again.
    for (int i = 0; i < PREVIEW_SIZE_COUNT; i++)
        m_sizes[i] = {STANDARD_SIZES[i][0], STANDARD_SIZES[i][1], 0};
    m_bSizesEnumerated = false;
}

int CDSCapture::GetDVResolution(int nWidth, int nHeight)
{
    // The thresholds are checked from largest to smallest: 720x576 gives DVRES_FULL, 352x288
    // DVRES_HALF, 176x144 DVRES_QUARTER and 160x120 DVRES_DC. 640x240 falls to DVRES_HALF because
    // both sides must reach a bound.
    if (nWidth >= 640 && nHeight >= 480)
        return DVRES_FULL;
    if (nWidth >= 320 && nHeight >= 240)
        return DVRES_HALF;
    if (nWidth < 176 || nHeight < 144)
        return DVRES_DC;
    return DVRES_QUARTER;
}

void CDSCapture::MatchPreviewSizes(SIZE minSize, SIZE maxSize, int nGranX, int nGranY)
{
    for (PreviewSizeEntry& e : m_sizes)
    {
        // Entries already marked by an earlier capability are left alone, so support accumulates
        // over all capabilities. Sizes outside this capability's range are not touched.
        if (e.bSupported || e.nWidth < minSize.cx || e.nWidth > maxSize.cx || e.nHeight < minSize.cy ||
            e.nHeight > maxSize.cy)
            continue;
        // With no granularity, only the two end sizes qualify. Otherwise a size must lie a whole
        // number of steps above the minimum: with a minimum of 160x120 and steps of 8, 352x288
        // qualifies because 192 and 168 are both multiples of 8.
        if (nGranX == 0 || nGranY == 0)
            e.bSupported = (e.nWidth == minSize.cx && e.nHeight == minSize.cy) ||
                           (e.nWidth == maxSize.cx && e.nHeight == maxSize.cy);
        else
            e.bSupported = (e.nWidth - minSize.cx) % nGranX == 0 && (e.nHeight - minSize.cy) % nGranY == 0;
    }
}

IAMStreamConfig* CDSCapture::StreamConfigWithCaps(SearchOrder order, int* pnCount)
{
    IAMStreamConfig* pConfig = static_cast<IAMStreamConfig*>(FindDeviceInterface(order, IID_IAMStreamConfig));
    int nCount = 0, nSize = 0;
    // A capability structure of any size other than 128 bytes makes the config unusable here. It
    // is released and NULL is returned, though *pnCount still receives the count.
    if (pConfig && (FAILED(pConfig->GetNumberOfCapabilities(&nCount, &nSize)) || nSize != 128))
        SafeRelease(pConfig);
    *pnCount = nCount;
    return pConfig;
}

void CDSCapture::EnumVideoPreviewSize()
{
    // Enumeration runs only once, until ResetPreviewSizes clears the flag.
    if (m_bSizesEnumerated)
        return;
    IAMStreamConfig* pConfig = static_cast<IAMStreamConfig*>(FindDeviceInterface(SEARCH_PREVIEW_FIRST, IID_IAMStreamConfig));
    if (!pConfig)
    {
        g_Log.Printf("<CDSCapture::EnumVideoPreviewSize>,No stream config!\n");
        return;
    }
    int nCount = 0, nSize = 0;
    if (SUCCEEDED(pConfig->GetNumberOfCapabilities(&nCount, &nSize)))
    {
        // Drivers that report a different capability size are probed with trial SetFormat calls
        // instead of being read. Otherwise every capability is read, and the callback returns
        // false so that none stops the walk.
        if (nSize != 128)
            ProbePreviewSizes(pConfig);
        else
            ForEachCapability(pConfig, nCount, [this](AM_MEDIA_TYPE*, VIDEOINFOHEADER*, VIDEO_STREAM_CONFIG_CAPS& c) {
                MatchPreviewSizes(c.MinOutputSize, c.MaxOutputSize, c.OutputGranularityX, c.OutputGranularityY);
                return false;
            });
        // The flag is set only when the capability count could be read, so a failed query is
        // retried on the next call.
        m_bSizesEnumerated = true;
    }
    pConfig->Release();
}

void CDSCapture::ProbePreviewSizes(IAMStreamConfig* pConfig)
{
    AM_MEDIA_TYPE* pmt = NULL;
    if (FAILED(pConfig->GetFormat(&pmt)))
        return;
    VIDEOINFOHEADER* pvih = VideoInfoOf(pmt);
    if (pvih)
    {
        for (PreviewSizeEntry& e : m_sizes)
        {
            if (e.bSupported)
                continue;
            pvih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            pvih->bmiHeader.biPlanes = 1;
            // Each size is offered at the requested rate, or 30 when none was given; 30 gives an
            // interval of 333333 units of 100 ns.
            pvih->AvgTimePerFrame = 10000000 / (m_dsParams.nFrameRate > 0 ? m_dsParams.nFrameRate : 30);
            pvih->bmiHeader.biWidth = e.nWidth;
            pvih->bmiHeader.biHeight = e.nHeight;
            // The first offer keeps the pin's current subtype and bit count, and the PROBE_LIST
            // subtypes are tried only if the pin refuses it. The pin is left on the last format it
            // accepted.
            pvih->bmiHeader.biSizeImage = (DWORD)(e.nWidth * e.nHeight * pvih->bmiHeader.biBitCount / 8);
            pmt->lSampleSize = pvih->bmiHeader.biSizeImage;
            if (SUCCEEDED(pConfig->SetFormat(pmt)))
            {
                e.bSupported = 1;
                continue;
            }
            for (const SubtypeChoice& c : PROBE_LIST)
            {
                WriteChoice(pmt, pvih, c);
                if (SUCCEEDED(pConfig->SetFormat(pmt)))
                {
                    e.bSupported = 1;
                    break;
                }
            }
        }
    }
    DeleteMediaType(pmt);
}

int CDSCapture::SetValidFormat2()
{
    int nCount = 0;
    IAMStreamConfig* pConfig = StreamConfigWithCaps(SEARCH_PREVIEW_FIRST, &nCount);
    if (!pConfig)
        return 0;
    const int w = m_dsParams.nWidth, h = m_dsParams.nHeight;
    // The interval is 10000000 / rate in 100 ns units, so 15 frames per second gives 666666.
    const REFERENCE_TIME rt = 10000000 / m_dsParams.nFrameRate;
    // Below 640 wide, planar YUV is wanted (I420, YV12 or IYUV); from 640 up, packed YUV is wanted
    // (YUY2, YUYV or UYVY).
    auto wanted = [w](const GUID& s) { return w < 640 ? IsPlanarYuv(s) : IsPackedYuv(s); };
    // The first pass wants a capability already at the requested size, compressed, of the wanted
    // family and accepted with S_OK.
    bool bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
        if (v->bmiHeader.biWidth != w || v->bmiHeader.biHeight != h || v->bmiHeader.biCompression == 0)
            return false;
        v->AvgTimePerFrame = rt;
        return wanted(pmt->subtype) && pConfig->SetFormat(pmt) == S_OK;
    });
    if (!bSet)
        bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
            v->AvgTimePerFrame = rt;
            v->bmiHeader.biWidth = w;
            v->bmiHeader.biHeight = h;
            if (!wanted(pmt->subtype))
                return false;
            v->bmiHeader.biSizeImage = w < 640 ? (DWORD)(w * h * 12 / 8) : (DWORD)(w * h * 2);
            pmt->lSampleSize = v->bmiHeader.biSizeImage;
            return pConfig->SetFormat(pmt) == S_OK;
        });
    if (!bSet)
        bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
            if (v->bmiHeader.biWidth != w || v->bmiHeader.biHeight != h ||
                !(IsPlanarYuv(pmt->subtype) || IsPackedYuv(pmt->subtype)))
                return false;
            v->AvgTimePerFrame = rt;
            return SUCCEEDED(pConfig->SetFormat(pmt));
        });
    pConfig->Release();
    return bSet ? 1 : 0;
}

int CDSCapture::SetValidFormat()
{
    int nCount = 0;
    IAMStreamConfig* pConfig = StreamConfigWithCaps(SEARCH_PREVIEW_FIRST, &nCount);
    if (!pConfig)
        return 0;
    const int w = m_dsParams.nWidth, h = m_dsParams.nHeight;
    const REFERENCE_TIME rt = 10000000 / m_dsParams.nFrameRate;
    // RGB24 here means 24 bits with compression 0 (BI_RGB).
    auto rgb24 = [](VIDEOINFOHEADER* v) { return v->bmiHeader.biBitCount == 24 && v->bmiHeader.biCompression == 0; };
    // An RGB24 capability already at the requested size is tried first. Failing that, any RGB24
    // capability is forced to that size, with 640x480 giving 921600 bytes.
    bool bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
        if (!rgb24(v) || v->bmiHeader.biWidth != w || v->bmiHeader.biHeight != h)
            return false;
        v->AvgTimePerFrame = rt;
        return SUCCEEDED(pConfig->SetFormat(pmt));
    });
    if (!bSet)
        bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
            if (!rgb24(v))
                return false;
            v->AvgTimePerFrame = rt;
            v->bmiHeader.biWidth = w;
            v->bmiHeader.biHeight = h;
            v->bmiHeader.biSizeImage = (DWORD)(w * h * 3);
            pmt->lSampleSize = v->bmiHeader.biSizeImage;
            return SUCCEEDED(pConfig->SetFormat(pmt));
        });
    pConfig->Release();
    return bSet ? 1 : 0;
}

int CDSCapture::SetValidFormat3()
{
    IAMStreamConfig* pConfig = static_cast<IAMStreamConfig*>(FindDeviceInterface(SEARCH_PREVIEW_FIRST, IID_IAMStreamConfig));
    if (!pConfig)
        return 0;
    AM_MEDIA_TYPE* pmt = NULL;
    VIDEOINFOHEADER* v = SUCCEEDED(pConfig->GetFormat(&pmt)) ? VideoInfoOf(pmt) : NULL;
    int nResult = 0;
    if (v)
    {
        const int w = m_dsParams.nWidth;
        // The current format is rewritten from scratch rather than taken from a capability, so
        // only the fields set here and by WriteChoice reach the driver.
        WriteFreshHeader(v, w, m_dsParams.nHeight, 10000000 / m_dsParams.nFrameRate);
        HRESULT hr = E_FAIL;
        bool bTried = false;
        // Below 640 wide, I420 and then YV12 are tried first, and the loop below runs only if both
        // fail. From 640 up, bTried starts false, so the loop always runs.
        if (w < 640)
        {
            WriteChoice(pmt, v, {12, FCC_I420});
            hr = pConfig->SetFormat(pmt);
            if (FAILED(hr))
            {
                WriteChoice(pmt, v, {12, FCC_YV12});
                hr = pConfig->SetFormat(pmt);
            }
            bTried = true;
        }
        // Each fallback subtype is tried in turn until one succeeds, and the last result decides
        // the outcome.
        for (size_t i = 0; (!bTried || FAILED(hr)) && i < sizeof(FALLBACK_LIST) / sizeof(FALLBACK_LIST[0]); i++)
        {
            WriteChoice(pmt, v, FALLBACK_LIST[i]);
            hr = pConfig->SetFormat(pmt);
            bTried = true;
        }
        // Only S_OK counts as success.
        nResult = hr == S_OK ? 1 : 0;
    }
    DeleteMediaType(pmt);
    pConfig->Release();
    return nResult;
}

int CDSCapture::SetValidFormat4()
{
    int nCount = 0;
    IAMStreamConfig* pConfig = StreamConfigWithCaps(SEARCH_PREVIEW_FIRST, &nCount);
    if (!pConfig)
        return 0;
    const int w = m_dsParams.nWidth, h = m_dsParams.nHeight;
    const REFERENCE_TIME rt = 10000000 / m_dsParams.nFrameRate;
    // Any subtype at the requested size is taken first. Failing that, the first capability that
    // accepts the requested size at its own bit count is used; for example, 16 bits at 640x480
    // gives 614400 bytes.
    bool bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
        if (v->bmiHeader.biWidth != w || v->bmiHeader.biHeight != h)
            return false;
        v->AvgTimePerFrame = rt;
        return SUCCEEDED(pConfig->SetFormat(pmt));
    });
    if (!bSet)
        bSet = ForEachCapability(pConfig, nCount, [&](AM_MEDIA_TYPE* pmt, VIDEOINFOHEADER* v, VIDEO_STREAM_CONFIG_CAPS&) {
            v->AvgTimePerFrame = rt;
            v->bmiHeader.biWidth = w;
            v->bmiHeader.biHeight = h;
            v->bmiHeader.biSizeImage = (DWORD)(w * h * v->bmiHeader.biBitCount / 8);
            pmt->lSampleSize = v->bmiHeader.biSizeImage;
            return SUCCEEDED(pConfig->SetFormat(pmt));
        });
    pConfig->Release();
    return bSet ? 1 : 0;
}

int CDSCapture::IsDVDevice()
{
    bool bFound = false;
    // Output pins are walked from 1 until one offers a dvsd media type, in either letter case, or
    // the pins run out.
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
                bFound = IsFourcc(pmt->subtype, FCC_DVSD_LOWER) || IsFourcc(pmt->subtype, FCC_DVSD_UPPER);
                DeleteMediaType(pmt);
            }
            pEnum->Release();
        }
        pPin->Release();
    }
    return bFound ? 1 : 0;
}

int CDSCapture::SetDVFormat()
{
    if (!IsDVDevice())
    {
        g_Log.Printf("<CDSCapture::SetDVFormat>,Not a DV device!\n");
        return 0;
    }
    // The DV decoder is added to the graph, told the display resolution derived from the requested
    // size, and fed directly from the capture filter's first output pin.
    IBaseFilter* pDecoder = NULL;
    if (FAILED(CoCreateInstance(CLSID_DVVideoCodec, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&pDecoder))))
    {
        g_Log.Printf("<CDSCapture::SetDVFormat>,Create DV decoder failed!\n");
        return 0;
    }
    int nResult = 0;
    IIPDVDec* pDV = NULL;
    if (FAILED(m_pGraph->AddFilter(pDecoder, L"DV Video Decode")))
        g_Log.Printf("<CDSCapture::SetDVFormat>,Add DV decoder failed!\n");
    else if (FAILED(pDecoder->QueryInterface(IID_IIPDVDec, reinterpret_cast<void**>(&pDV))) ||
             FAILED(pDV->put_IPDisplay(GetDVResolution(m_dsParams.nWidth, m_dsParams.nHeight))))
        g_Log.Printf("<CDSCapture::SetDVFormat>,Set DV resolution failed!\n");
    else
    {
        IPin* pOut = GetPin(m_pCap, PINDIR_OUTPUT, 1);
        IPin* pIn = GetPin(pDecoder, PINDIR_INPUT, 1);
        nResult = pOut && pIn && SUCCEEDED(pOut->Connect(pIn, NULL)) ? 1 : 0;
        if (!nResult)
            g_Log.Printf("<CDSCapture::SetDVFormat>,Connect DV decoder failed!\n");
        SafeRelease(pOut);
        SafeRelease(pIn);
    }
    SafeRelease(pDV);
    // Once AddFilter succeeds the graph holds its own reference, so releasing this one leaves the
    // decoder in the graph.
    pDecoder->Release();
    return nResult;
}

int CDSCapture::SetNewWDMDriverFormat()
{
    IAMStreamConfig* pConfig = static_cast<IAMStreamConfig*>(FindDeviceInterface(SEARCH_CAPTURE_FIRST, IID_IAMStreamConfig));
    if (!pConfig)
        return 0;
    AM_MEDIA_TYPE* pmt = NULL;
    VIDEOINFOHEADER* v = SUCCEEDED(pConfig->GetFormat(&pmt)) ? VideoInfoOf(pmt) : NULL;
    HRESULT hr = E_FAIL;
    if (v)
    {
        const int w = m_dsParams.nWidth;
        WriteFreshHeader(v, w, m_dsParams.nHeight, 10000000 / m_dsParams.nFrameRate);
        // The candidate list starts with UYVY. Below 640 wide it has six tries (UYVY, I420, YV12,
        // YUY2, RGB24, RGB32); from 640 up it has four, without the planar pair. The array of 6
        // fits the longer list.
        SubtypeChoice tries[6] = {{16, FCC_UYVY}};
        int nTries = 1;
        if (w < 640)
        {
            tries[nTries++] = {12, FCC_I420};
            tries[nTries++] = {12, FCC_YV12};
        }
        tries[nTries++] = {16, FCC_YUY2};
        tries[nTries++] = {24, 0};
        tries[nTries++] = {32, 0};
        // The loop stops at the first format the pin accepts. hr stays E_FAIL when the format
        // block could not be read.
        for (int i = 0; i < nTries && FAILED(hr); i++)
        {
            WriteChoice(pmt, v, tries[i]);
            hr = pConfig->SetFormat(pmt);
        }
    }
    DeleteMediaType(pmt);
    pConfig->Release();
    if (FAILED(hr))
        return 0;

    // The older drivers deliver through a decompressor, with their second pin rendered through an overlay.
    IBaseFilter* pDecoder = NULL;
    IBaseFilter* pMixer = NULL;
    IBaseFilter* pRenderer = NULL;
    int nResult = 0;
    const char* pszFailed = NULL;
    IPin* pOut = NULL;
    IPin* pIn = NULL;
    // Each step runs only if the ones before it worked, and pszFailed names the first step that
    // did not. Filters already added stay in the graph.
    if (FAILED(CoCreateInstance(CLSID_AVIDec, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(&pDecoder))) ||
        FAILED(m_pGraph->AddFilter(pDecoder, L"AVI Video Decode")))
        pszFailed = "AVI decompressor";
    else if (!(pOut = GetPin(m_pCap, PINDIR_OUTPUT, 1)) || !(pIn = GetPin(pDecoder, PINDIR_INPUT, 1)) ||
             FAILED(m_pGraph->Connect(pOut, pIn)))
        pszFailed = "connect decompressor";
    else if (FAILED(CoCreateInstance(CLSID_OverlayMixer, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(&pMixer))) ||
             FAILED(m_pGraph->AddFilter(pMixer, L"Overlay Mix")))
        pszFailed = "overlay mixer";
    else if (FAILED(CoCreateInstance(CLSID_VideoRenderer, NULL, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void**>(&pRenderer))) ||
             FAILED(m_pGraph->AddFilter(pRenderer, L"Video Render")))
        pszFailed = "video renderer";
    else
    {
        SafeRelease(pOut);
        SafeRelease(pIn);
        // The capture filter's second output pin feeds the overlay mixer, whose output goes to the
        // video renderer. The final connect must return exactly S_OK.
        pOut = GetPin(m_pCap, PINDIR_OUTPUT, 2);
        pIn = GetPin(pMixer, PINDIR_INPUT, 1);
        if (!pOut || !pIn || FAILED(m_pGraph->Connect(pOut, pIn)))
            pszFailed = "connect overlay mixer";
        else
        {
            SafeRelease(pOut);
            SafeRelease(pIn);
            pOut = GetPin(pMixer, PINDIR_OUTPUT, 1);
            pIn = GetPin(pRenderer, PINDIR_INPUT, 1);
            nResult = pOut && pIn && m_pGraph->Connect(pOut, pIn) == S_OK ? 1 : 0;
            if (!nResult)
                pszFailed = "connect video renderer";
        }
    }
    if (pszFailed)
        g_Log.Printf("<CDSCapture::SetNewWDMDriverFormat>,%s failed!\n", pszFailed);
    // Every pin and local filter reference is released on all paths, and filters added to the
    // graph live on through the graph's own references.
    SafeRelease(pOut);
    SafeRelease(pIn);
    SafeRelease(pDecoder);
    SafeRelease(pMixer);
    SafeRelease(pRenderer);
    return nResult;
}

} // namespace lensgrab
