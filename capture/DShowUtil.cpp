// Small DirectShow helpers of the capture library.
#include "DShowUtil.h"

namespace lensgrab
{

void FreeMediaType(AM_MEDIA_TYPE& mt)
{
    // The block is freed only when both its size and its pointer are set. Either way the record is
    // left empty with no IUnknown, so a second call does nothing.
    if (mt.cbFormat && mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    mt.cbFormat = 0;
    mt.pbFormat = NULL;
    SafeRelease(mt.pUnk);
}

void DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (pmt)
    {
        FreeMediaType(*pmt);
        CoTaskMemFree(pmt);
    }
}

VIDEOINFOHEADER* VideoInfoOf(AM_MEDIA_TYPE* pmt)
{
    if (!pmt || pmt->formattype != FORMAT_VideoInfo || !pmt->pbFormat || pmt->cbFormat < sizeof(VIDEOINFOHEADER))
        return NULL;
    return reinterpret_cast<VIDEOINFOHEADER*>(pmt->pbFormat);
}

IPin* GetPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int n)
{
    IEnumPins* pEnum = NULL;
    // n counts from 1, and only pins of the wanted direction count down: for pins in, out, out and
    // n = 2, the third pin is returned.
    if (!pFilter || n < 1 || FAILED(pFilter->EnumPins(&pEnum)) || !pEnum)
        return NULL;
    IPin* pPin = NULL;
    IPin* pFound = NULL;
    while (!pFound && pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        PIN_DIRECTION d;
        // The matching pin keeps the reference Next gave it, and the caller releases it; every
        // other pin is released at once.
        if (SUCCEEDED(pPin->QueryDirection(&d)) && d == dir && --n == 0)
            pFound = pPin;
        else
            pPin->Release();
    }
    pEnum->Release();
    return pFound;
}

int CountPins(IBaseFilter* pFilter, PIN_DIRECTION dir)
{
    IEnumPins* pEnum = NULL;
    if (!pFilter || FAILED(pFilter->EnumPins(&pEnum)) || !pEnum)
        return 0;
    int n = 0;
    IPin* pPin = NULL;
    while (pEnum->Next(1, &pPin, NULL) == S_OK)
    {
        PIN_DIRECTION d;
        if (SUCCEEDED(pPin->QueryDirection(&d)) && d == dir)
            n++;
        pPin->Release();
    }
    pEnum->Release();
    return n;
}

IBaseFilter* FilterOfPin(IPin* pPin)
{
    PIN_INFO info;
    if (!pPin || FAILED(pPin->QueryPinInfo(&info)))
        return NULL;
    // QueryPinInfo hands back pFilter with a reference, which passes to the caller unreleased.
    return info.pFilter;
}

} // namespace lensgrab
