// Photoquill: decodes a picture file and encodes it again as JPEG with GDI+.
#include <windows.h>
#include <gdiplus.h>
#include <stdio.h>
#include <string>
#include <vector>

#define PHOTOQUILL_BUILD
#include "Photoquill.h"

namespace
{

// Converts in the ANSI code page; the first call measures including the terminator, which the
// resize then cuts off. A failed conversion yields an empty string.
std::wstring Widen(const char* psz)
{
    int n = MultiByteToWideChar(CP_ACP, 0, psz, -1, NULL, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, psz, -1, &w[0], n);
    w.resize(n - 1);
    return w;
}

// Fills pClsid with the first installed encoder whose MIME type is image/jpeg; false when the list
// cannot be read or holds none.
bool FindJpegEncoder(CLSID* pClsid)
{
    UINT count = 0, size = 0;
    if (Gdiplus::DllExports::GdipGetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<BYTE> buf(size);
    // The buffer holds the codec array followed by the strings its entries point into, so it must
    // stay alive while they are read.
    Gdiplus::ImageCodecInfo* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    if (Gdiplus::DllExports::GdipGetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
    {
        if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, L"image/jpeg") == 0)
        {
            *pClsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

void Trace(const char* pszWhat, const char* pszSource, const char* pszTarget, int nStatus)
{
    char szLine[1024];
    snprintf(szLine, sizeof(szLine), "Photoquill: %s %s -> %s (%d)\n", pszWhat, pszSource, pszTarget,
             nStatus);
    OutputDebugStringA(szLine);
}

} // namespace

PHOTOQUILL_API int __stdcall PhotoquillToJpeg(const char* pszSource, const char* pszTarget)
{
    // Null or empty paths fail before GDI+ is started.
    if (!pszSource || !pszTarget || !*pszSource || !*pszTarget)
        return 0;
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ is started and shut down on every call, so no state is kept between conversions.
    if (Gdiplus::GdiplusStartup(&token, &input, NULL) != Gdiplus::Ok)
    {
        Trace("cannot start GDI+ for", pszSource, pszTarget, -1);
        return 0;
    }
    int ok = 0;
    Gdiplus::GpImage* image = NULL;
    Gdiplus::GpStatus status = Gdiplus::DllExports::GdipLoadImageFromFile(Widen(pszSource).c_str(), &image);
    CLSID jpeg;
    // The target is written only when the source decodes and a JPEG encoder exists; otherwise
    // status keeps the load result, so a missing encoder traces "failed to convert" with status 0.
    if (status == Gdiplus::Ok && FindJpegEncoder(&jpeg))
    {
        status = Gdiplus::DllExports::GdipSaveImageToFile(image, Widen(pszTarget).c_str(), &jpeg, NULL);
        ok = status == Gdiplus::Ok;
    }
    // The image is disposed before GdiplusShutdown, since it belongs to the running GDI+.
    if (image)
        Gdiplus::DllExports::GdipDisposeImage(image);
    Gdiplus::GdiplusShutdown(token);
    Trace(ok ? "converted" : "failed to convert", pszSource, pszTarget, (int)status);
    return ok;
}
