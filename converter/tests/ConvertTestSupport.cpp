// The converter tests' shared helpers.
#include "ConvertTestSupport.h"

#include <wincodec.h>

#include <stdio.h>
#include <string.h>

#include "GifDecoder.h"
#include "TestFiles.h"

namespace
{
// Loads OfficeAuto.dll by name and calls the named export, which takes no arguments. It returns
// E_FAIL when either the library or the export cannot be found, and otherwise returns the export's
// own HRESULT.
HRESULT CallExport(const char* pszName)
{
    HMODULE hModule = LoadLibraryA("OfficeAuto.dll");
    if (hModule == NULL)
        return E_FAIL;
    typedef HRESULT(STDAPICALLTYPE * PFN)();
    // Casting through the generic void(*)() turns the FARPROC into the typed pointer without
    // converting one function pointer type straight into another.
    PFN pfn = reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, pszName)));
    return pfn != NULL ? pfn() : E_FAIL;
}
} // namespace

void RegisterOfficeStandIn()
{
    // The HRESULT is dropped, so a failed registration only shows up later, when a test reaches
    // for the classes.
    CallExport("DllRegisterServer");
}
void UnregisterOfficeStandIn()
{
    CallExport("DllUnregisterServer");
}

// GetEnvironmentVariableA returns the length without the terminator when the value fits, the
// required size when it does not, and 0 when the variable is unset. Only 0 < n < 4096 counts as an
// old value, so an empty or overlong variable is treated as absent and is removed again by the
// destructor. An empty strValue passes NULL, which deletes the variable.
ScopedEnv::ScopedEnv(const char* pszName, const std::string& strValue) : m_strName(pszName), m_bHadOld(false)
{
    char sz[4096];
    DWORD n = GetEnvironmentVariableA(pszName, sz, sizeof sz);
    if (n > 0 && n < sizeof sz)
    {
        m_bHadOld = true;
        m_strOld = sz;
    }
    SetEnvironmentVariableA(pszName, strValue.empty() ? NULL : strValue.c_str());
}

ScopedEnv::~ScopedEnv()
{
    // Puts back the value saved by the constructor, or deletes the variable when there was none.
    SetEnvironmentVariableA(m_strName.c_str(), m_bHadOld ? m_strOld.c_str() : NULL);
}

// Splits on '\n' and drops every '\r', including one in the middle of a line. Empty lines between
// newlines are kept, and a last line without a newline is kept only if it is non-empty. For
// example, "a\r\n\nb" gives {"a", "", "b"} and "a\n" gives {"a"}.
std::vector<std::string> ReadLines(const std::string& strPath)
{
    std::vector<std::string> lines;
    std::string strAll = ReadWholeFile(strPath), strLine;
    for (char ch : strAll)
    {
        if (ch == '\n')
        {
            lines.push_back(strLine);
            strLine.clear();
        }
        else if (ch != '\r')
            strLine += ch;
    }
    if (!strLine.empty())
        lines.push_back(strLine);
    return lines;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& strPrefix)
{
    std::vector<std::string> out;
    // compare(0, n, prefix) takes at most n characters, so a line shorter than the prefix never
    // matches. An empty prefix matches every line.
    for (const std::string& str : lines)
        if (str.compare(0, strPrefix.size(), strPrefix) == 0)
            out.push_back(str);
    return out;
}

// Joins the fixtures directory and the name, then turns each '/' into '\\' and prefixes the drive.
// For example, "/src/fix" and "Bands.pdf" become "Z:\\src\\fix\\Bands.pdf".
std::string FixturePath(const char* pszName)
{
    std::string str = std::string(CONVERTER_FIXTURES_DIR) + "/" + pszName;
    for (char& ch : str)
        if (ch == '/')
            ch = '\\';
    return "Z:" + str;
}

// Picks the decoder by the file's leading bytes, not by its extension. Any failure returns a
// picture with an empty strKind and no pixels, which callers check before reading pixels.
PagePicture ReadPagePicture(const std::string& strPath)
{
    PagePicture picture;
    std::vector<unsigned char> bytes = ReadFileBytes(strPath);
    // Only the GIF87a signature leads to DecodeGif; any other file falls through to the JPEG
    // check.
    if (bytes.size() >= 6 && memcmp(bytes.data(), "GIF87a", 6) == 0)
    {
        GifDecoded gif = DecodeGif(std::vector<BYTE>(bytes.begin(), bytes.end()));
        if (!gif.error.empty())
            return picture;
        picture.nWidth = gif.nWidth;
        picture.nHeight = gif.nHeight;
        for (int y = 0; y < gif.nHeight; y++)
            for (int x = 0; x < gif.nWidth; x++)
                picture.pixels.push_back(gif.Rgb(x, y));
        picture.strKind = "gif";
        return picture;
    }
    // A JPEG is recognised by its FF D8 start marker alone.
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return picture;
    // JPEG through the system's imaging component.
    CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* pFactory = NULL;
    IWICBitmapDecoder* pDecoder = NULL;
    IWICBitmapFrameDecode* pFrame = NULL;
    IWICFormatConverter* pConverter = NULL;
    // Each byte becomes one wide character, so only an ASCII path names the right file.
    std::wstring strWide(strPath.begin(), strPath.end());
    UINT nWidth = 0, nHeight = 0;
    // The chain stops at the first failing call, which leaves the picture empty. Whatever
    // interfaces were created up to that point are released below.
    if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, (void**)&pFactory)) &&
        SUCCEEDED(pFactory->CreateDecoderFromFilename(strWide.c_str(), NULL, GENERIC_READ,
                                                      WICDecodeMetadataCacheOnDemand, &pDecoder)) &&
        SUCCEEDED(pDecoder->GetFrame(0, &pFrame)) &&
        SUCCEEDED(pFactory->CreateFormatConverter(&pConverter)) &&
        SUCCEEDED(pConverter->Initialize(pFrame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL,
                                         0, WICBitmapPaletteTypeCustom)) &&
        SUCCEEDED(pConverter->GetSize(&nWidth, &nHeight)))
    {
        // The buffer holds 4 bytes per pixel, and the row stride passed to CopyPixels is nWidth *
        // 4.
        std::vector<BYTE> bgra((size_t)nWidth * nHeight * 4);
        if (SUCCEEDED(pConverter->CopyPixels(NULL, nWidth * 4, (UINT)bgra.size(), bgra.data())))
        {
            picture.nWidth = (int)nWidth;
            picture.nHeight = (int)nHeight;
            // WIC gives the bytes in blue, green, red, alpha order, and alpha is dropped. For
            // example, the bytes 10 20 30 FF (hex) become 0x00302010.
            for (size_t i = 0; i < (size_t)nWidth * nHeight; i++)
                picture.pixels.push_back(((DWORD)bgra[i * 4 + 2] << 16) | ((DWORD)bgra[i * 4 + 1] << 8) |
                                         bgra[i * 4]);
            picture.strKind = "jpeg";
        }
    }
    // Releases the interfaces in the reverse order of their creation.
    if (pConverter != NULL)
        pConverter->Release();
    if (pFrame != NULL)
        pFrame->Release();
    if (pDecoder != NULL)
        pDecoder->Release();
    if (pFactory != NULL)
        pFactory->Release();
    return picture;
}

namespace
{
// The loops clip the rectangle to the picture's width and height. A rectangle with no pixels
// inside gives 0.0 instead of dividing by zero. For example, a 10 x 10 area with 40 matching
// pixels gives 0.4.
template <typename Pred> double Share(const PagePicture& picture, const RECT& rc, Pred pred)
{
    long nAll = 0, nHit = 0;
    for (int y = rc.top; y < rc.bottom && y < picture.nHeight; y++)
        for (int x = rc.left; x < rc.right && x < picture.nWidth; x++)
        {
            DWORD c = picture.At(x, y);
            nAll++;
            if (pred((int)(c >> 16) & 0xFF, (int)(c >> 8) & 0xFF, (int)c & 0xFF))
                nHit++;
        }
    return nAll > 0 ? (double)nHit / nAll : 0.0;
}
} // namespace

double ShareOfColour(const PagePicture& picture, const RECT& rc, DWORD dwRgb)
{
    // Each channel must differ from the target by less than 60. Against 0xFF0000, the pixel
    // 0xC81010 (differences 55, 16, 16) counts, while 0xC30000 (difference 60) does not.
    int r0 = (int)(dwRgb >> 16) & 0xFF, g0 = (int)(dwRgb >> 8) & 0xFF, b0 = (int)dwRgb & 0xFF;
    return Share(picture, rc, [=](int r, int g, int b) {
        return abs(r - r0) < 60 && abs(g - g0) < 60 && abs(b - b0) < 60;
    });
}

double ShareOfDark(const PagePicture& picture, const RECT& rc)
{
    // A pixel is dark only when all three channels are below 100.
    return Share(picture, rc, [](int r, int g, int b) { return r < 100 && g < 100 && b < 100; });
}
