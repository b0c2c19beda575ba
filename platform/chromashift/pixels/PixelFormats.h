// Reading pixels of the uncompressed video formats a capture device delivers (RGB 24/32, YUY2, UYVY,
// I420, YV12), for the converter and the renderer stand-ins.
#pragma once

#include <windows.h>

namespace pixels
{

struct Yuv
{
    BYTE y, u, v;
};

// A frame in one format: the layout needed to read any pixel.
class FrameReader
{
public:
    // FALSE for a format it does not read or a size out of range.
    BOOL Prepare(const BITMAPINFOHEADER& bih);
    // Bytes a whole frame takes.
    int FrameBytes() const { return m_nFrameBytes; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The pixel at (x, y), row 0 at the top, from a frame of at least FrameBytes() bytes.
    Yuv At(const BYTE* pFrame, int x, int y) const;

private:
    enum Kind
    {
        KIND_NONE,
        KIND_RGB24,
        KIND_RGB32,
        KIND_YUY2,
        KIND_UYVY,
        KIND_I420,
        KIND_YV12,
    };
    Kind m_kind = KIND_NONE;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bBottomUp = false;
    int m_nStride = 0;
    int m_nFrameBytes = 0;
};

Yuv RgbToYuv(int r, int g, int b);
// 0x00RRGGBB
DWORD YuvToRgb(const Yuv& p);

} // namespace pixels
