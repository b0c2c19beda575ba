// CDSCapture's device controls: picture properties on a 0..50 scale, the analog standard, property pages.
#include "DSCapture.h"

#include <olectl.h>

#include "DShowUtil.h"
#include "lensgrab/Log.h"

namespace lensgrab
{

namespace
{
// Types 1..5 of the exports: Brightness, Hue, Contrast, Saturation, Gamma.
const long PROC_AMP_OF_TYPE[] = {-1, VideoProcAmp_Brightness, VideoProcAmp_Hue, VideoProcAmp_Contrast,
                                 VideoProcAmp_Saturation, VideoProcAmp_Gamma};

// The groups of analog formats that SetVideoStandard tries, each listed in the order its formats
// are tried.
const long PAL_FORMATS[] = {AnalogVideo_PAL_B, AnalogVideo_PAL_D, AnalogVideo_PAL_G, AnalogVideo_PAL_H,
                            AnalogVideo_PAL_I, AnalogVideo_PAL_M, AnalogVideo_PAL_N, AnalogVideo_PAL_60};
const long NTSC_FORMATS[] = {AnalogVideo_NTSC_M, AnalogVideo_NTSC_M_J, AnalogVideo_NTSC_433};
const long SECAM_FORMATS[] = {AnalogVideo_SECAM_B, AnalogVideo_SECAM_D,  AnalogVideo_SECAM_G, AnalogVideo_SECAM_H,
                              AnalogVideo_SECAM_K, AnalogVideo_SECAM_K1, AnalogVideo_SECAM_L, AnalogVideo_SECAM_L1};
struct StandardGroup
{
    const long* pFormats;
    int nCount;
};
// Entry 0 is empty so the standard numbers 1..3 index the table directly: 1 tries the eight PAL
// formats, 2 the three NTSC ones and 3 the eight SECAM ones.
const StandardGroup STANDARDS[] = {
    {NULL, 0}, {PAL_FORMATS, 8}, {NTSC_FORMATS, 3}, {SECAM_FORMATS, 8},
};
} // namespace

int CDSCapture::SetVideoColor(int nType, int nValue)
{
    // The scale runs 0..50 on both the set and get sides, and values outside it are refused before
    // the device is touched.
    if (nValue > 50 || nValue < 0)
        return 0;
    IAMVideoProcAmp* pAmp = static_cast<IAMVideoProcAmp*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMVideoProcAmp));
    if (!pAmp)
    {
        g_Log.Printf("<CDSCapture::SetVideoColor>,No video proc amp!\n");
        return 0;
    }
    long lMin = 0, lMax = 0, lStep = 0, lDefault = 0, lFlags = 0;
    // Types 1..5 map linearly onto the device range. With a range of 0..255, a value of 25 gives 0
    // + 25 * 255 / 50 = 127 after integer division. A property whose range cannot be read is
    // skipped, and the call still returns 1, as it also does for types above 5.
    if (nType >= 1 && nType <= 5)
    {
        long lProperty = PROC_AMP_OF_TYPE[nType];
        if (pAmp->GetRange(lProperty, &lMin, &lMax, &lStep, &lDefault, &lFlags) == S_OK)
            pAmp->Set(lProperty, lMin + nValue * (lMax - lMin) / 50, VideoProcAmp_Flags_Manual);
    }
    else if (nType == 0)
    {
        // Each property back to its own default (Contrast included: each range is read for itself).
        const long RESET[] = {VideoProcAmp_Brightness, VideoProcAmp_Hue, VideoProcAmp_Contrast, VideoProcAmp_Saturation};
        for (long lProperty : RESET)
            if (pAmp->GetRange(lProperty, &lMin, &lMax, &lStep, &lDefault, &lFlags) == S_OK)
                pAmp->Set(lProperty, lDefault, VideoProcAmp_Flags_Manual);
    }
    pAmp->Release();
    return 1;
}

int CDSCapture::GetVideoColor(int nType, INT32* pValue)
{
    if (nType < 1 || nType > 5 || !pValue)
        return 0;
    IAMVideoProcAmp* pAmp = static_cast<IAMVideoProcAmp*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMVideoProcAmp));
    if (!pAmp)
    {
        g_Log.Printf("<CDSCapture::GetVideoColor>,No video proc amp!\n");
        return 0;
    }
    long lProperty = PROC_AMP_OF_TYPE[nType];
    long lMin = 0, lMax = 0, lStep = 0, lDefault = 0, lFlags = 0;
    // This is the inverse of SetVideoColor's scaling, truncated: a device value of 127 on 0..255
    // reads back as 127 * 50 / 255 = 24, not 25. A zero-width range reads 0. When the range cannot
    // be read, *pValue is left as it was and 1 is still returned.
    if (pAmp->GetRange(lProperty, &lMin, &lMax, &lStep, &lDefault, &lFlags) == S_OK)
    {
        long lValue = 0;
        pAmp->Get(lProperty, &lValue, &lFlags);
        *pValue = lMax == lMin ? 0 : (INT32)((lValue - lMin) * 50 / (lMax - lMin));
    }
    pAmp->Release();
    return 1;
}

int CDSCapture::ResetProperty()
{
    IAMVideoProcAmp* pAmp = static_cast<IAMVideoProcAmp*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMVideoProcAmp));
    if (!pAmp)
        return 1;
    // Each property's current value is written back with the automatic flag, which hands it to the
    // device's own control. Properties the device lacks fail GetRange and are skipped, and a
    // device without the amp counts as success.
    const long ORDER[] = {VideoProcAmp_Brightness, VideoProcAmp_Contrast, VideoProcAmp_Saturation, VideoProcAmp_Gamma,
                          VideoProcAmp_Hue};
    for (long lProperty : ORDER)
    {
        long lMin = 0, lMax = 0, lStep = 0, lDefault = 0, lFlags = 0, lValue = 0;
        if (pAmp->GetRange(lProperty, &lMin, &lMax, &lStep, &lDefault, &lFlags) == S_OK &&
            SUCCEEDED(pAmp->Get(lProperty, &lValue, &lFlags)))
            pAmp->Set(lProperty, lValue, VideoProcAmp_Flags_Auto);
    }
    pAmp->Release();
    return 1;
}

int CDSCapture::SetVideoStandard(int nStandard)
{
    if (nStandard < 1 || nStandard > 3)
        return 0;
    IAMAnalogVideoDecoder* pDecoder =
        static_cast<IAMAnalogVideoDecoder*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMAnalogVideoDecoder));
    if (!pDecoder)
        return 0;
    int nResult = 0;
    const StandardGroup& g = STANDARDS[nStandard];
    // The first format of the group that the decoder accepts with S_OK ends the loop, so 0 comes
    // back only when the decoder refuses every format in the group.
    for (int i = 0; i < g.nCount && !nResult; i++)
        nResult = pDecoder->put_TVFormat(g.pFormats[i]) == S_OK ? 1 : 0;
    pDecoder->Release();
    return nResult;
}

int CDSCapture::GetVideoStandard(INT32* pStandard)
{
    if (!pStandard)
        return 0;
    *pStandard = 0;
    IAMAnalogVideoDecoder* pDecoder =
        static_cast<IAMAnalogVideoDecoder*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMAnalogVideoDecoder));
    if (!pDecoder)
        return 0;
    long lFormat = 0;
    int nResult = 0;
    if (pDecoder->get_TVFormat(&lFormat) == S_OK)
    {
        // The masks are checked in the order written, so a value with bits under more than one
        // mask reports the first match. A value under none leaves 0 and the call returns 0;
        // otherwise the result lies in 1..3, the range SetVideoStandard accepts.
        if (lFormat & 0x00F)
            *pStandard = 2;
        else if (lFormat & 0xFF0)
            *pStandard = 1;
        else if (lFormat & 0xFF000)
            *pStandard = 3;
        nResult = *pStandard ? 1 : 0;
    }
    pDecoder->Release();
    return nResult;
}

BOOL CDSCapture::ShowPropertyFrame(IUnknown* pObject, HWND hParent)
{
    ISpecifyPropertyPages* pSpecify = NULL;
    if (!pObject ||
        FAILED(pObject->QueryInterface(IID_ISpecifyPropertyPages, reinterpret_cast<void**>(&pSpecify))) || !pSpecify)
        return FALSE;
    // GetPages allocates the page list with CoTaskMemAlloc, and it is freed here once the modal
    // frame has closed. TRUE is returned as soon as the interface is found, whether or not any
    // pages were shown.
    CAUUID pages = {0, NULL};
    if (SUCCEEDED(pSpecify->GetPages(&pages)))
    {
        OleCreatePropertyFrame(hParent, 30, 30, NULL, 1, &pObject, pages.cElems, pages.pElems, 0, 0, NULL);
        CoTaskMemFree(pages.pElems);
    }
    pSpecify->Release();
    return TRUE;
}

int CDSCapture::ShowFilterPage(HWND hParent)
{
    if (!m_pCap)
        return 0;
    ShowPropertyFrame(m_pCap, hParent);
    return 1;
}

int CDSCapture::ShowCrossBar(HWND hParent)
{
    IAMCrossbar* pCrossbar = static_cast<IAMCrossbar*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMCrossbar));
    if (!pCrossbar)
    {
        g_Log.Printf("<CDSCapture::ShowCrossBar>,No crossbar!\n");
        return 0;
    }
    ShowPropertyFrame(pCrossbar, hParent);
    pCrossbar->Release();
    return 1;
}

int CDSCapture::ShowConfigPage(HWND hParent)
{
    if (!m_pCap || !m_pCGB2)
    {
        g_Log.Printf("<CDSCapture::ShowConfigPage>,No capture device!\n");
        return 0;
    }
    IAMStreamConfig* pConfig = static_cast<IAMStreamConfig*>(FindDeviceInterface(SEARCH_CAPTURE_ONLY, IID_IAMStreamConfig));
    if (!pConfig)
    {
        g_Log.Printf("<CDSCapture::ShowConfigPage>,No stream config!\n");
        return 0;
    }
    // The graph is stopped and torn down before the page opens, so the format picked there applies
    // to an unconnected pin. The graph is then rebuilt from whatever format the pin reports
    // afterwards.
    StopView();
    TearDownGraph();
    ShowPropertyFrame(pConfig, hParent);
    AM_MEDIA_TYPE* pmt = NULL;
    HRESULT hr = pConfig->GetFormat(&pmt);
    pConfig->Release();
    VIDEOINFOHEADER* pvih = SUCCEEDED(hr) ? VideoInfoOf(pmt) : NULL;
    if (!pvih)
    {
        DeleteMediaType(pmt);
        g_Log.Printf("<CDSCapture::ShowConfigPage>,GetFormat failed!\n");
        return 0;
    }
    // The request is rewritten from the pin's format so that BuildPreviewGraph negotiates what the
    // page chose: an interval of 333333 units of 100 ns gives 10000000 / 333333 = 30 frames per
    // second.
    m_dsParams.nWidth = pvih->bmiHeader.biWidth;
    m_dsParams.nHeight = pvih->bmiHeader.biHeight;
    // A format without a frame interval keeps the rate asked for so far (30 when none).
    if (pvih->AvgTimePerFrame > 0)
        m_dsParams.nFrameRate = (INT32)(10000000LL / pvih->AvgTimePerFrame);
    if (m_dsParams.nFrameRate <= 0)
        m_dsParams.nFrameRate = 30;
    DeleteMediaType(pmt);
    BuildPreviewGraph();
    StartView();
    return 1;
}

} // namespace lensgrab
