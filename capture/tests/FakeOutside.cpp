// The test's codec, converter and renderer behind the capture pipeline, and its clock.
#include "FakeOutside.h"

#include <string.h>

// Starts at 1000 and is reset to 1000 by each FakeOutside constructor; tests move it forward to
// stand for elapsed milliseconds.
DWORD g_dwFakeTick = 1000;

namespace
{
// The instance the plain callbacks write to, set by the constructor and cleared by the destructor;
// every callback needs a live FakeOutside.
FakeOutside* s_pCurrent = NULL;
// One 320x240 frame at 12 bits (115,200 bytes); Convert writes only its first byte.
BYTE s_converted[320 * 240 * 3 / 2];

DWORD FakeTick()
{
    return g_dwFakeTick;
}

// Searches the codec list in order; a listed id gives 1 and its type, any other id gives 0.
INT32 __cdecl Info(INT32 nCodec, CodecInfo* pInfo)
{
    for (auto& c : s_pCurrent->codecs)
        if (c.first == nCodec)
        {
            pInfo->nCodecType = c.second;
            return 1;
        }
    return 0;
}

INT32 __cdecl Open(INT32 nType, BITMAPINFOHEADER* pBih, EncoderOpenParams* pParams)
{
    // Handles are handed out as 1, 2, 3 and so on, and each open is recorded with copies of the
    // header and the parameters.
    INT32 h = s_pCurrent->hNext++;
    s_pCurrent->opens.push_back({nType, *pBih, *pParams, h});
    return h;
}

INT32 __cdecl Encode(INT32, EncodeFrameRecord* pRec)
{
    FakeOutside& f = *s_pCurrent;
    if (f.bEncodeFails)
        return 0;
    f.encodeInputLengths.push_back(pRec->nInputLength);
    f.encodeThreads.push_back(GetCurrentThreadId());
    int n = f.nEncodes++;
    // Key frames fall on encode numbers 0, n, 2n and so on; with nKeyInterval 10 these are the
    // 1st, 11th and 21st encodes.
    pRec->bKeyFrame = f.nKeyInterval > 0 && n % f.nKeyInterval == 0;
    pRec->nOutputLength = f.nOutputBytes;
    // Only the first 64 output bytes are filled, while the reported length can be larger.
    int nWrite = f.nOutputBytes < 64 ? f.nOutputBytes : 64;
    if (nWrite > 0)
        memset(pRec->pOutput, 0xAB, (size_t)nWrite);
    return 1;
}

void __cdecl Close(INT32* ph)
{
    s_pCurrent->closes.push_back(*ph);
    *ph = 0;
}

class FakeConverter final : public IChromashiftConverter
{
public:
    BOOL Prepare(BITMAPINFOHEADER bih, INT32, INT32, INT32) override
    {
        m_bih = bih;
        s_pCurrent->bihConverterSource = bih;
        return TRUE;
    }
    const BYTE* Convert(const BYTE* p, INT32 n) override
    {
        s_pCurrent->nConverts++;
        // Input shorter than one frame of the prepared format gives NULL, e.g. below 320*240*12/8
        // = 115,200 bytes.
        if (n < (INT32)(m_bih.biWidth * m_bih.biHeight * m_bih.biBitCount / 8))
            return NULL;
        s_converted[0] = p[0];
        return s_converted;
    }
    void Destroy() override
    {
        s_pCurrent->nConvertersDestroyed++;
        delete this;
    }

private:
    BITMAPINFOHEADER m_bih = {};
};

IChromashiftConverter* __cdecl CreateConverter()
{
    s_pCurrent->nConvertersMade++;
    return new FakeConverter();
}

void WINAPI Prepare(INT32, BITMAPINFOHEADER*)
{
    s_pCurrent->nPrepares++;
}

void WINAPI Draw(INT32, const BYTE*, INT32)
{
    s_pCurrent->nDraws++;
}
} // namespace

FakeOutside::FakeOutside()
{
    s_pCurrent = this;
    // The first two entries are NULL; the others route to the functions above.
    lensgrab::OutsideApi api = {NULL, NULL, Info, Open, Encode, Close, CreateConverter, Prepare, Draw};
    lensgrab::SetOutsideApi(&api);
    g_dwFakeTick = 1000;
    lensgrab::CaptureSetTickSource(FakeTick);
}

FakeOutside::~FakeOutside()
{
    // Uninstalls the table and the clock, so code that runs later sees neither.
    lensgrab::SetOutsideApi(NULL);
    lensgrab::CaptureSetTickSource(NULL);
    s_pCurrent = NULL;
}

FakeOutside* FakeOutside::Current()
{
    return s_pCurrent;
}

BITMAPINFOHEADER CaptureFormat(int nWidth, int nHeight, int nBitCount, DWORD dwCompression)
{
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = nWidth;
    bih.biHeight = nHeight;
    bih.biPlanes = 1;
    bih.biBitCount = (WORD)nBitCount;
    bih.biCompression = dwCompression;
    bih.biSizeImage = (DWORD)(nWidth * nHeight * nBitCount / 8);
    return bih;
}
