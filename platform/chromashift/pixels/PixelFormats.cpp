// Reading pixels of the uncompressed capture formats.
#include "PixelFormats.h"

#include <stdlib.h>

namespace pixels
{

namespace
{
// Limits a value to a byte, e.g. 300 becomes 255 and -5 becomes 0.
BYTE Clamp(int n)
{
    return (BYTE)(n < 0 ? 0 : n > 255 ? 255 : n);
}
} // namespace

// Fixed-point BT.601 studio range: white (255,255,255) gives y = (56100+128)>>8 + 16 = 235 and u =
// v = 128; black gives y = 16.
Yuv RgbToYuv(int r, int g, int b)
{
    Yuv p;
    p.y = Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
    p.u = Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
    p.v = Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
    return p;
}

// The inverse conversion: y=235 with u=v=128 gives c=219 and (298*219+128)>>8 = 255 for each
// channel.
DWORD YuvToRgb(const Yuv& p)
{
    int c = p.y - 16, d = p.u - 128, e = p.v - 128;
    int r = Clamp((298 * c + 409 * e + 128) >> 8);
    int g = Clamp((298 * c - 100 * d - 208 * e + 128) >> 8);
    int b = Clamp((298 * c + 516 * d + 128) >> 8);
    return (DWORD)((r << 16) | (g << 8) | b);
}

BOOL FrameReader::Prepare(const BITMAPINFOHEADER& bih)
{
    // The kind is reset first, so a failed Prepare leaves At returning its default.
    m_kind = KIND_NONE;
    m_nWidth = bih.biWidth;
    m_nHeight = abs(bih.biHeight);
    if (m_nWidth <= 0 || m_nHeight <= 0 || m_nWidth > 8192 || m_nHeight > 8192)
        return FALSE;
    m_bBottomUp = false;
    switch (bih.biCompression)
    {
    case BI_RGB:
        if (bih.biBitCount != 24 && bih.biBitCount != 32)
            return FALSE;
        m_kind = bih.biBitCount == 24 ? KIND_RGB24 : KIND_RGB32;
        // Rows are padded to 4 bytes: 3 pixels at 24 bits take 9 bytes, rounded to 12.
        m_nStride = ((m_nWidth * bih.biBitCount / 8) + 3) & ~3;
        m_nFrameBytes = m_nStride * m_nHeight;
        // Only RGB frames use a positive height for bottom-up; the YUV kinds are always read
        // top-down.
        m_bBottomUp = bih.biHeight > 0;
        return TRUE;
    case MAKEFOURCC('Y', 'U', 'Y', '2'):
    case MAKEFOURCC('Y', 'U', 'Y', 'V'):
        m_kind = KIND_YUY2;
        break;
    case MAKEFOURCC('U', 'Y', 'V', 'Y'):
        m_kind = KIND_UYVY;
        break;
    case MAKEFOURCC('I', '4', '2', '0'):
    case MAKEFOURCC('I', 'Y', 'U', 'V'):
        m_kind = KIND_I420;
        break;
    case MAKEFOURCC('Y', 'V', '1', '2'):
        m_kind = KIND_YV12;
        break;
    default:
        return FALSE;
    }
    if (m_kind == KIND_YUY2 || m_kind == KIND_UYVY)
    {
        m_nStride = m_nWidth * 2;
        m_nFrameBytes = m_nStride * m_nHeight;
    }
    else
    {
        m_nStride = m_nWidth;
        // A full luma plane plus two quarter planes, truncated on odd sizes: 5x3 gives 15 +
        // 2*(2*1) = 19 bytes.
        m_nFrameBytes = m_nWidth * m_nHeight + 2 * ((m_nWidth / 2) * (m_nHeight / 2));
    }
    return TRUE;
}

Yuv FrameReader::At(const BYTE* f, int x, int y) const
{
    switch (m_kind)
    {
    case KIND_RGB24:
    case KIND_RGB32:
    {
        int row = m_bBottomUp ? m_nHeight - 1 - y : y;
        const BYTE* p = f + row * m_nStride + x * (m_kind == KIND_RGB24 ? 3 : 4);
        return RgbToYuv(p[2], p[1], p[0]);
    }
    case KIND_YUY2:
    case KIND_UYVY:
    {
        // Two pixels share four bytes, and x & ~1 finds the pair: YUY2 orders them Y0 U Y1 V, UYVY
        // orders them U Y0 V Y1.
        const BYTE* p = f + y * m_nStride + (x & ~1) * 2;
        if (m_kind == KIND_YUY2)
            return {p[(x & 1) ? 2 : 0], p[1], p[3]};
        return {p[(x & 1) ? 3 : 1], p[0], p[2]};
    }
    case KIND_I420:
    case KIND_YV12:
    {
        int nChromaW = m_nWidth / 2, nChromaH = m_nHeight / 2;
        // Odd sizes get clamped, e.g. width 5 gives chroma width 2, so x=4 maps to 2 and then to
        // 1.
        int cx = x / 2 < nChromaW ? x / 2 : nChromaW - 1;
        int cy = y / 2 < nChromaH ? y / 2 : nChromaH - 1;
        const BYTE* pFirst = f + m_nWidth * m_nHeight;
        const BYTE* pSecond = pFirst + nChromaW * nChromaH;
        // With a width or height of 1 the chroma planes are empty, so neutral 128 is used.
        BYTE c1 = nChromaW > 0 && nChromaH > 0 ? pFirst[cy * nChromaW + cx] : 128;
        BYTE c2 = nChromaW > 0 && nChromaH > 0 ? pSecond[cy * nChromaW + cx] : 128;
        BYTE luma = f[y * m_nWidth + x];
        return m_kind == KIND_I420 ? Yuv{luma, c1, c2} : Yuv{luma, c2, c1};
    }
    default:
        // Y 16 with neutral chroma is black.
        return {16, 128, 128};
    }
}

} // namespace pixels
