// CVideoCapEncDS: the object behind a capture handle: the capture graph plus the pipeline that previews,
// queues, paces, converts, encodes and hands each frame to the caller as a packet.
#pragma once

#include <windows.h>

#include "DSCapture.h"
#include "FrameDeal.h"
#include "lensgrab/BufferPool.h"
#include "lensgrab/Lensgrab.h"
#include "lensgrab/OutsideApi.h"
#include "lensgrab/Thread.h"

namespace lensgrab
{

// One cached encoder of codec type 0.
struct EncoderCacheSlot
{
    INT32 hEncoder;
    INT32 nSourceWidth;
    INT32 nSourceHeight;
    DWORD dwSourceCompression;
    INT32 nEncodedWidth;
    INT32 nEncodedHeight;
    INT32 nFrameRate;
    INT32 nBitRate;
    INT32 nMode;
};

class CVideoCapEncDS : public CDSCapture, public CThread, public CBufferPool
{
public:
    enum
    {
        POOL_BUFFERS = 2,
        POOL_BUFFER_SIZE = 3110400,
        PACKET_ALLOCATION = 1382400,
        PACKET_OFFSET = 64,
        CONVERTED_WIDTH = 320,
        CONVERTED_HEIGHT = 240,
        CONVERTED_SIZE = 320 * 240 * 3 / 2,
    };

    CVideoCapEncDS(void* pUser, EncodedFrameCallback pfnCallback, INT32 nRenderer);
    ~CVideoCapEncDS() override;

    void StopCapture() override;
    void ProcessCaptureData(double dblTime, BYTE* pBuffer, int nLength) override;
    virtual int StartCapture(const CaptureParams* pParams);
    virtual int UpdateParams(const CaptureParams* pParams);
    using CDSCapture::StartCapture;

    void EnableEncode(int bEnable) { m_bEncodeEnabled = bEnable ? 1 : 0; }
    // The encode thread's procedure.
    DWORD Run() override;

    // The steps, public for the tests that drive them without a device.
    void CompressFrame(BYTE* pData, int nLength);
    INT32 OpenEncoder();
    INT32 OpenCachedEncoder();
    void CloseEncoder();
    void ResetRateCounters();
    // Writes the flags byte and the header length for the working size and codec type.
    void SetSizeCode(int nCodecType);
    // Test seam: the formats a device would have delivered.
    void SetFormatsForTest(const BITMAPINFOHEADER& bihCapture);
    void SetParamsForTest(const CaptureParams& params) { m_params = params; }

    const CaptureParams& Params() const { return m_params; }
    INT32 Encoder() const { return m_hEncoder; }
    int HeaderLength() const { return m_byHeaderLength; }
    BYTE Flags() const { return m_byFlags; }
    double TargetRate() const { return m_dTargetRate; }
    int InputRate() const { return m_nInputRate; }
    CFrameDeal& FrameDeal() { return m_frameDeal; }
    const EncoderCacheSlot& ConvertSlot() const { return m_slotConvert; }
    const EncoderCacheSlot& DirectSlot() const { return m_slotDirect; }
    bool Started() const { return m_bStarted != 0; }
    bool IsEncodeEnabled() const { return m_bEncodeEnabled != 0; }

private:
    // Destroys the converter (converter lock held by the caller).
    void DestroyConverterLocked();
    // A new converter from the capture format to 320x240, the working format set to 320x240 I420
    // (converter lock held by the caller).
    void MakeConverterLocked();
    void CloseSlot(EncoderCacheSlot& slot);
    EncoderOpenParams MakeOpenParams(int nQuality) const;

    INT32 m_hEncoder;
    CaptureParams m_params;
    BYTE* m_pPacketAllocation;
    BYTE* m_pPacket;
    EncodedFrameCallback m_pfnCallback;
    void* m_user;
    volatile LONG m_bEncodeEnabled;
    BYTE m_byGopCount;
    BYTE m_byFrameInGop;
    DWORD m_dwWindowStart;
    int m_nWindowFrames;
    int m_nInputRate;
    BYTE m_byFlags;
    double m_dPaceCredit;
    BYTE m_byHeaderLength;
    INT32 m_renderer;
    double m_dTargetRate;
    CFrameDeal m_frameDeal;
    int m_bStarted;
    IChromashiftConverter* m_pConverter;
    CRITICAL_SECTION m_csConverter;
    CRITICAL_SECTION m_csEncoder;
    EncoderCacheSlot m_slotConvert;
    EncoderCacheSlot m_slotDirect;
    volatile LONG m_bOpening;
};

} // namespace lensgrab
