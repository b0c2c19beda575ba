// Small DirectShow helpers of the capture library: references, media types, pins.
#pragma once

#include <windows.h>
#include <dshow.h>

namespace lensgrab
{

template <class T> void SafeRelease(T*& p)
{
    if (p)
    {
        p->Release();
        p = NULL;
    }
}

// Frees what a media type points to (its format block and its IUnknown), not the record itself.
void FreeMediaType(AM_MEDIA_TYPE& mt);
// Frees a media type handed out by CoTaskMemAlloc (as GetFormat and GetStreamCaps do).
void DeleteMediaType(AM_MEDIA_TYPE* pmt);
// The VIDEOINFOHEADER of a FORMAT_VideoInfo type whose block is large enough, else NULL.
VIDEOINFOHEADER* VideoInfoOf(AM_MEDIA_TYPE* pmt);

// The n-th (from 1) pin of a direction in the filter's enumeration order, or NULL.
IPin* GetPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int n);
// Pins of one direction.
int CountPins(IBaseFilter* pFilter, PIN_DIRECTION dir);
// The filter that owns a pin (a reference), or NULL.
IBaseFilter* FilterOfPin(IPin* pPin);

} // namespace lensgrab
