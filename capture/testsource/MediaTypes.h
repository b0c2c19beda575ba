// Small helpers for DirectShow media types: video formats of our test source, copies and frees.
#pragma once

#include <windows.h>
#include <dshow.h>

#include <string.h>

// A video format the test source offers: size, bit count and subtype (a FOURCC or RGB).
struct SourceFormat
{
    LONG nWidth;
    LONG nHeight;
    WORD wBitCount;
    GUID subtype;
    DWORD dwCompression; // the FOURCC, or BI_RGB
};

inline DWORD ImageSize(const SourceFormat& f)
{
    return (DWORD)(f.nWidth * f.nHeight * f.wBitCount / 8);
}

inline void FreeMediaTypeContents(AM_MEDIA_TYPE& mt)
{
    if (mt.cbFormat && mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    mt.cbFormat = 0;
    mt.pbFormat = NULL;
    if (mt.pUnk)
    {
        mt.pUnk->Release();
        mt.pUnk = NULL;
    }
}

inline void DeleteMediaTypePtr(AM_MEDIA_TYPE* pmt)
{
    if (pmt)
    {
        FreeMediaTypeContents(*pmt);
        CoTaskMemFree(pmt);
    }
}

// Deep copy into dst (whose old contents the caller has freed).
inline HRESULT CopyMediaTypeTo(AM_MEDIA_TYPE& dst, const AM_MEDIA_TYPE& src)
{
    dst = src;
    if (src.cbFormat)
    {
        dst.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(src.cbFormat));
        if (!dst.pbFormat)
        {
            dst.cbFormat = 0;
            return E_OUTOFMEMORY;
        }
        memcpy(dst.pbFormat, src.pbFormat, src.cbFormat);
    }
    if (dst.pUnk)
        dst.pUnk->AddRef();
    return S_OK;
}

inline AM_MEDIA_TYPE* CreateMediaTypeCopy(const AM_MEDIA_TYPE& src)
{
    AM_MEDIA_TYPE* pmt = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (pmt && FAILED(CopyMediaTypeTo(*pmt, src)))
    {
        CoTaskMemFree(pmt);
        pmt = NULL;
    }
    return pmt;
}

// A complete FORMAT_VideoInfo media type for f at the given frame interval (100 ns units).
inline HRESULT MakeVideoType(AM_MEDIA_TYPE& mt, const SourceFormat& f, REFERENCE_TIME rtInterval)
{
    memset(&mt, 0, sizeof(mt));
    VIDEOINFOHEADER* pvih = static_cast<VIDEOINFOHEADER*>(CoTaskMemAlloc(sizeof(VIDEOINFOHEADER)));
    if (!pvih)
        return E_OUTOFMEMORY;
    memset(pvih, 0, sizeof(*pvih));
    pvih->AvgTimePerFrame = rtInterval;
    pvih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pvih->bmiHeader.biWidth = f.nWidth;
    pvih->bmiHeader.biHeight = f.nHeight;
    pvih->bmiHeader.biPlanes = 1;
    pvih->bmiHeader.biBitCount = f.wBitCount;
    pvih->bmiHeader.biCompression = f.dwCompression;
    pvih->bmiHeader.biSizeImage = ImageSize(f);
    mt.majortype = MEDIATYPE_Video;
    mt.subtype = f.subtype;
    mt.bFixedSizeSamples = TRUE;
    mt.lSampleSize = ImageSize(f);
    mt.formattype = FORMAT_VideoInfo;
    mt.cbFormat = sizeof(VIDEOINFOHEADER);
    mt.pbFormat = reinterpret_cast<BYTE*>(pvih);
    return S_OK;
}

// The VIDEOINFOHEADER of a FORMAT_VideoInfo type, or NULL.
inline const VIDEOINFOHEADER* VideoInfoOf(const AM_MEDIA_TYPE& mt)
{
    if (mt.formattype != FORMAT_VideoInfo || mt.cbFormat < sizeof(VIDEOINFOHEADER) || !mt.pbFormat)
        return NULL;
    return reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat);
}
