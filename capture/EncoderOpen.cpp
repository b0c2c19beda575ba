// CVideoCapEncDS's encoders: opening (with the conversion quality table and the packet header), the two
// cached encoders of codec type 0, and closing.
#include <string.h>

#include "ScopedCs.h"
#include "VideoCapEncDS.h"
#include "lensgrab/Log.h"

namespace lensgrab
{

namespace
{
const DWORD FOURCC_I420 = MAKEFOURCC('I', '4', '2', '0');

struct SizeCode
{
    int nWidth;
    int nHeight;
};
// A size's index in this list is its size code, carried in the low bits of the packet flags; for
// example, 352x288 has code 3.
const SizeCode SIZE_CODES[] = {
    {160, 120}, {176, 144}, {320, 240}, {352, 288}, {640, 480}, {704, 576}, {720, 576},
};

// Only an exact width and height match. Any other size, such as 800x600, gets
// LENSGRAB_SIZE_CODE_OTHER, which makes SetSizeCode append the dimensions to the header.
int SizeCodeOf(int nWidth, int nHeight)
{
    for (int i = 0; i < (int)(sizeof(SIZE_CODES) / sizeof(SIZE_CODES[0])); i++)
        if (SIZE_CODES[i].nWidth == nWidth && SIZE_CODES[i].nHeight == nHeight)
            return i;
    return LENSGRAB_SIZE_CODE_OTHER;
}

// Quality of conversion mode by bit rate in kbit/s; the second value for codec type 2.
struct QualityRow
{
    int nKbps;
    int nQuality;
    int nQualityType2;
};
const QualityRow QUALITY_TABLE[] = {
    {20, 25, 25},   {64, 20, 40},   {128, 30, 50},  {256, 40, 60},  {512, 60, 75},
    {768, 65, 80},  {1024, 70, 80}, {1536, 75, 80}, {2048, 80, 85}, {3072, 85, 85},
};

int ConversionQuality(int nBitRate, int nCodecType)
{
    // Rows must match exactly after integer division. Both 512000 and 512999 give 512 and quality
    // 60 (75 for codec type 2), while 500000 gives 500, matches no row and falls to the defaults
    // of 50 or 70.
    int nKbps = nBitRate / 1000;
    for (const QualityRow& r : QUALITY_TABLE)
        if (r.nKbps == nKbps)
            return nCodecType == 2 ? r.nQualityType2 : r.nQuality;
    return nCodecType == 2 ? 70 : 50;
}
} // namespace

EncoderOpenParams CVideoCapEncDS::MakeOpenParams(int nQuality) const
{
    // The values fill the fields of EncoderOpenParams in declaration order, so reordering that
    // struct changes which value lands in which field.
    EncoderOpenParams p = {m_params.nCodecParamA, m_params.nFrameRate, m_params.nCodecParamC, m_params.nCodecParamB,
                           nQuality,              m_params.nBitRate,   m_params.nMode};
    return p;
}

void CVideoCapEncDS::DestroyConverterLocked()
{
    if (m_pConverter)
        m_pConverter->Destroy();
    m_pConverter = NULL;
}

// The working format is the capture format at the converter's fixed output size. A converter that
// refuses the capture format is only logged and stays in place. Every shown caller holds
// m_csConverter around this call.
void CVideoCapEncDS::MakeConverterLocked()
{
    DestroyConverterLocked();
    m_bihWork = m_bihCapture;
    m_bihWork.biWidth = CONVERTED_WIDTH;
    m_bihWork.biHeight = CONVERTED_HEIGHT;
    m_bihWork.biSizeImage = CONVERTED_SIZE;
    if (Outside().pfnCreateConverter)
        m_pConverter = Outside().pfnCreateConverter();
    if (m_pConverter && !m_pConverter->Prepare(m_bihCapture, CONVERTED_WIDTH, CONVERTED_HEIGHT, 0))
        g_Log.Printf("<CVideoCapEncDS::OpenEncoder>, Converter refused the capture format 0x%08lx/%d! \n",
                     (unsigned long)m_bihCapture.biCompression, m_bihCapture.biBitCount);
}

void CVideoCapEncDS::SetSizeCode(int nCodecType)
{
    int nCode = SizeCodeOf(m_bihWork.biWidth, m_bihWork.biHeight);
    // The flags byte holds LENSGRAB_FLAG_ALWAYS, the codec type in bits 3..5 and the size code in
    // the bits below them, where codes 0..6 fit.
    m_byFlags = (BYTE)(LENSGRAB_FLAG_ALWAYS | ((nCodecType & 7) << 3) | nCode);
    m_byHeaderLength = 3;
    // An unlisted size needs its dimensions in the header. The width and height go in as 16-bit
    // values at offsets 3 and 5, in the machine's byte order, and the header grows from 3 to 7
    // bytes; an 800x600 frame writes 800 and 600.
    if (nCode == LENSGRAB_SIZE_CODE_OTHER && m_pPacket)
    {
        WORD w = (WORD)m_bihWork.biWidth, h = (WORD)m_bihWork.biHeight;
        memcpy(m_pPacket + 3, &w, 2);
        memcpy(m_pPacket + 5, &h, 2);
        m_byHeaderLength = 7;
    }
}

void CVideoCapEncDS::CloseSlot(EncoderCacheSlot& slot)
{
    if (slot.hEncoder && Outside().pfnCloseEncoder)
    {
        // The active handle is cleared first when it belongs to this slot, so nothing keeps a
        // handle to an encoder that has just been closed.
        if (m_hEncoder == slot.hEncoder)
            m_hEncoder = 0;
        Outside().pfnCloseEncoder(&slot.hEncoder);
    }
    slot.hEncoder = 0;
}

INT32 CVideoCapEncDS::OpenEncoder()
{
    CodecInfo info = {0, 0};
    if (!Outside().pfnGetCodecInfo || !Outside().pfnGetCodecInfo(m_params.nCodec, &info))
        return 0;
    // Codec type 0 takes the cached path unless the capture width is 320 or its height is 240:
    // 640x480 is cached, 320x480 is not.
    if (info.nCodecType == 0 && m_bihCapture.biWidth != 320 && m_bihCapture.biHeight != 240)
        return OpenCachedEncoder();
    ScopedCs lock(m_csEncoder);
    if (m_params.nFrameRate <= 0)
        m_params.nFrameRate = 15;
    // Pacing restarts from zero credit at the target rate, which is 15 when no rate was asked for.
    m_dPaceCredit = 0;
    m_dTargetRate = m_params.nFrameRate;
    m_frameDeal.Init(m_params.nFrameRate);
    EncoderOpenParams open = MakeOpenParams(80);
    // Conversion mode encodes the converter's I420 output (12 bits per pixel) at a quality picked
    // from the bit rate. Otherwise the capture format goes to the encoder unchanged, with quality
    // 80.
    if (m_params.nMode == 1)
    {
        ScopedCs convLock(m_csConverter);
        MakeConverterLocked();
        m_bihWork.biCompression = FOURCC_I420;
        m_bihWork.biBitCount = 12;
        open.nQuality = ConversionQuality(m_params.nBitRate, info.nCodecType);
    }
    else
        m_bihWork = m_bihCapture;
    // The handle is 0 when there is no open hook or the hook fails; the header flags are set from
    // the working format either way.
    m_hEncoder = Outside().pfnOpenEncoder ? Outside().pfnOpenEncoder(info.nCodecType, &m_bihWork, &open) : 0;
    SetSizeCode(info.nCodecType);
    return m_hEncoder;
}

INT32 CVideoCapEncDS::OpenCachedEncoder()
{
    ScopedCs lock(m_csEncoder);
    InterlockedExchange(&m_bOpening, 1);
    if (m_params.nFrameRate <= 0)
        m_params.nFrameRate = 15;
    m_byFlags = (BYTE)((m_byFlags & 7) | LENSGRAB_FLAG_ALWAYS);
    m_byHeaderLength = 3;
    // The credit starts at the input rate over the target rate, for example 30 / 15 = 2.0. It is
    // reset to 0 whenever a slot's encoder is reopened.
    m_dPaceCredit = (double)m_nInputRate / m_params.nFrameRate;
    const BITMAPINFOHEADER& cap = m_bihCapture;
    EncoderOpenParams open = MakeOpenParams(80);
    INT32 nResult = 0;
    if (m_params.nMode == 1)
    {
        EncoderCacheSlot& slot = m_slotConvert;
        // The converting slot is reused on capture size and compression alone, because its encoder
        // always sees the converter's fixed size. Its frame rate and bit rate stay the ones it was
        // opened with.
        bool bReuse = slot.hEncoder && slot.nSourceWidth == cap.biWidth && slot.nSourceHeight == cap.biHeight &&
                      slot.dwSourceCompression == cap.biCompression;
        if (!bReuse)
        {
            CloseSlot(slot);
            m_dPaceCredit = 0;
            slot.nFrameRate = m_params.nFrameRate;
            slot.nBitRate = m_params.nBitRate;
        }
        m_hEncoder = slot.hEncoder;
        m_dTargetRate = slot.nFrameRate;
        m_frameDeal.Init(12);
        {
            ScopedCs convLock(m_csConverter);
            MakeConverterLocked();
            m_bihWork.biCompression = FOURCC_I420;
            m_bihWork.biBitCount = 12;
        }
        slot.nSourceWidth = cap.biWidth;
        slot.nSourceHeight = cap.biHeight;
        slot.dwSourceCompression = cap.biCompression;
        slot.nEncodedWidth = CONVERTED_WIDTH;
        slot.nEncodedHeight = CONVERTED_HEIGHT;
        if (!bReuse && Outside().pfnOpenEncoder)
            m_hEncoder = slot.hEncoder = Outside().pfnOpenEncoder(0, &m_bihWork, &open);
        // On this path the low three bits of the flags become 2, in place of a size code.
        m_byFlags = (BYTE)((m_byFlags & ~7) | 2);
        // A reused encoder reports 1 rather than its handle; a newly opened one reports its
        // handle, which is 0 on failure.
        nResult = bReuse ? 1 : m_hEncoder;
        if (!bReuse)
            m_bihWork = m_bihCapture;
    }
    else
    {
        EncoderCacheSlot& slot = m_slotDirect;
        // The direct slot also needs an equal frame rate and bit rate, because its encoder was
        // opened with them.
        bool bReuse = slot.hEncoder && slot.nSourceWidth == cap.biWidth && slot.nSourceHeight == cap.biHeight &&
                      slot.dwSourceCompression == cap.biCompression && slot.nFrameRate == m_params.nFrameRate &&
                      slot.nBitRate == m_params.nBitRate;
        if (bReuse)
        {
            m_hEncoder = slot.hEncoder;
            m_dTargetRate = slot.nFrameRate;
            m_frameDeal.Init(slot.nFrameRate);
            nResult = 1;
        }
        else
        {
            CloseSlot(slot);
            m_dPaceCredit = 0;
            m_frameDeal.Init(m_params.nFrameRate);
            m_dTargetRate = m_params.nFrameRate;
            slot.nFrameRate = m_params.nFrameRate;
            slot.nBitRate = m_params.nBitRate;
            m_bihWork = cap;
            m_hEncoder = slot.hEncoder = Outside().pfnOpenEncoder ? Outside().pfnOpenEncoder(0, &m_bihWork, &open) : 0;
            slot.nSourceWidth = slot.nEncodedWidth = m_bihWork.biWidth;
            slot.nSourceHeight = slot.nEncodedHeight = m_bihWork.biHeight;
            slot.dwSourceCompression = m_bihWork.biCompression;
            nResult = m_hEncoder;
        }
        // The size code is computed from the slot's encoded size through a temporary swap, after
        // which the working format is restored.
        BITMAPINFOHEADER work = m_bihWork;
        m_bihWork.biWidth = slot.nEncodedWidth;
        m_bihWork.biHeight = slot.nEncodedHeight;
        SetSizeCode(0);
        m_bihWork = work;
    }
    // Cleared on every path: a set flag would make the encode thread skip every frame.
    InterlockedExchange(&m_bOpening, 0);
    return nResult;
}

void CVideoCapEncDS::CloseEncoder()
{
    CodecInfo info = {0, 0};
    if (!Outside().pfnGetCodecInfo || !Outside().pfnGetCodecInfo(m_params.nCodec, &info))
        return;
    ScopedCs lock(m_csEncoder);
    // Encoders held by a slot survive the close so they can be reused, and only a handle that no
    // slot holds is closed. The converter is left alive on this path.
    if (info.nCodecType == 0)
    {
        // Cached encoders stay open for the next start; an encoder that no slot holds would be lost.
        if (m_hEncoder && m_hEncoder != m_slotConvert.hEncoder && m_hEncoder != m_slotDirect.hEncoder &&
            Outside().pfnCloseEncoder)
            Outside().pfnCloseEncoder(&m_hEncoder);
        if (m_hEncoder != m_slotConvert.hEncoder && m_hEncoder != m_slotDirect.hEncoder)
            m_hEncoder = 0;
        return;
    }
    if (m_hEncoder)
    {
        // The slots drop the handle before it is closed, so a later OpenCachedEncoder cannot reuse
        // a closed encoder.
        if (m_slotConvert.hEncoder == m_hEncoder)
            m_slotConvert.hEncoder = 0;
        if (m_slotDirect.hEncoder == m_hEncoder)
            m_slotDirect.hEncoder = 0;
        if (Outside().pfnCloseEncoder)
            Outside().pfnCloseEncoder(&m_hEncoder);
    }
    m_hEncoder = 0;
    m_byHeaderLength = 3;
    // m_csConverter is taken inside m_csEncoder, the same nesting order the open paths use.
    ScopedCs convLock(m_csConverter);
    DestroyConverterLocked();
}

} // namespace lensgrab
