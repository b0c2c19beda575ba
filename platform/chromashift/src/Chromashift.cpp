// Chromashift.dll: converts captured frames to I420 of another size by nearest-neighbour sampling.
#include <windows.h>

#include <new>
#include <vector>

#include "Chromashift.h"
#include "PixelFormats.h"

namespace
{
class CConverter final : public IChromashiftConverter
{
public:
    // Fails unless the reader accepts the source header and the target is 1 to 4096 on each side
    // and even, so that each 2x2 block maps to one chroma sample; after a failure Convert returns
    // NULL until a later call succeeds.
    BOOL Prepare(BITMAPINFOHEADER bihSource, INT32 nWidth, INT32 nHeight, INT32) override
    {
        m_bReady = FALSE;
        if (nWidth <= 0 || nHeight <= 0 || nWidth > 4096 || nHeight > 4096 || (nWidth & 1) || (nHeight & 1) ||
            !m_reader.Prepare(bihSource))
            return FALSE;
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        // The I420 size is a full-size Y plane plus quarter-size U and V planes: 320x240 gives
        // 76800 + 19200 + 19200 = 115200 bytes.
        m_out.assign((size_t)nWidth * nHeight * 3 / 2, 0);
        m_bReady = TRUE;
        return TRUE;
    }
    const BYTE* Convert(const BYTE* pFrame, INT32 nLength) override
    {
        if (!m_bReady || !pFrame || nLength < m_reader.FrameBytes())
            return NULL;
        BYTE* pY = m_out.data();
        BYTE* pU = pY + m_nWidth * m_nHeight;
        BYTE* pV = pU + (m_nWidth / 2) * (m_nHeight / 2);
        for (int y = 0; y < m_nHeight; y++)
        {
            int sy = y * m_reader.Height() / m_nHeight;
            for (int x = 0; x < m_nWidth; x++)
            {
                // Sampling is nearest-neighbour by truncating division: with a 640-wide source and
                // a 320-wide target, target x 3 reads source x 3*640/320 = 6.
                pixels::Yuv p = m_reader.At(pFrame, x * m_reader.Width() / m_nWidth, sy);
                pY[y * m_nWidth + x] = p.y;
                // Chroma comes only from the top-left pixel of each 2x2 block.
                if (!(x & 1) && !(y & 1))
                {
                    pU[(y / 2) * (m_nWidth / 2) + x / 2] = p.u;
                    pV[(y / 2) * (m_nWidth / 2) + x / 2] = p.v;
                }
            }
        }
        // The same buffer is overwritten by the next Convert.
        return m_out.data();
    }
    void Destroy() override { delete this; }

private:
    pixels::FrameReader m_reader;
    BOOL m_bReady = FALSE;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<BYTE> m_out;
};
} // namespace

extern "C" __declspec(dllexport) IChromashiftConverter* __cdecl ChromashiftCreate()
{
    return new (std::nothrow) CConverter();
}
