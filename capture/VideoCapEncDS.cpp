// CVideoCapEncDS: start, stop and update of the capture object, the frames on the streaming thread and
// the encode thread that paces, converts, encodes and delivers them.
#include "VideoCapEncDS.h"

#include <stdlib.h>
#include <string.h>

#include "ScopedCs.h"
#include "lensgrab/CaptureTick.h"
#include "lensgrab/Log.h"
#include "lensgrab/PictureRoutines.h"

namespace lensgrab
{

// The packet buffer starts PACKET_OFFSET (64) bytes into its allocation, so it has 1382400 - 64 =
// 1382336 bytes, which is LENSGRAB_PACKET_ROOM. If malloc fails, m_pPacket stays NULL and
// CompressFrame returns before encoding. The converting slot is tagged mode 1 and the direct slot
// mode 2. The default mode is 2, so frames are encoded without conversion.
CVideoCapEncDS::CVideoCapEncDS(void* pUser, EncodedFrameCallback pfnCallback, INT32 nRenderer)
    : CThread("VideoCapEnc"), CBufferPool(POOL_BUFFERS, POOL_BUFFER_SIZE), m_hEncoder(0), m_pPacketAllocation(NULL),
      m_pPacket(NULL), m_pfnCallback(pfnCallback), m_user(pUser), m_bEncodeEnabled(0), m_byGopCount(0),
      m_byFrameInGop(0), m_dwWindowStart(0), m_nWindowFrames(0), m_nInputRate(30), m_byFlags(0), m_dPaceCredit(0),
      m_byHeaderLength(3), m_renderer(nRenderer), m_dTargetRate(15.0), m_bStarted(0), m_pConverter(NULL),
      m_bOpening(0)
{
    memset(&m_params, 0, sizeof(m_params));
    m_params.nMode = 2;
    m_pPacketAllocation = static_cast<BYTE*>(malloc(PACKET_ALLOCATION));
    if (m_pPacketAllocation)
        m_pPacket = m_pPacketAllocation + PACKET_OFFSET;
    InitializeCriticalSection(&m_csConverter);
    InitializeCriticalSection(&m_csEncoder);
    memset(&m_slotConvert, 0, sizeof(m_slotConvert));
    memset(&m_slotDirect, 0, sizeof(m_slotDirect));
    m_slotConvert.nMode = 1;
    m_slotDirect.nMode = 2;
    m_frameDeal.Init(15);
}

CVideoCapEncDS::~CVideoCapEncDS()
{
    // StopCapture runs only if a graph or the encode thread still exists. It also joins the
    // thread, so nothing reads the slots, encoder or converter while they are torn down below.
    if (m_pGraph || GetHandle())
        StopCapture();
    {
        ScopedCs lock(m_csEncoder);
        // The encoders kept for a later start go with the object.
        CloseSlot(m_slotConvert);
        CloseSlot(m_slotDirect);
        if (m_hEncoder && Outside().pfnCloseEncoder)
            Outside().pfnCloseEncoder(&m_hEncoder);
        m_hEncoder = 0;
    }
    {
        ScopedCs lock(m_csConverter);
        DestroyConverterLocked();
    }
    // The critical sections are deleted last, because StopCapture and the teardown steps above
    // still use them.
    free(m_pPacketAllocation);
    DeleteCriticalSection(&m_csConverter);
    DeleteCriticalSection(&m_csEncoder);
}

void CVideoCapEncDS::SetFormatsForTest(const BITMAPINFOHEADER& bihCapture)
{
    m_bihCapture = bihCapture;
    m_bihWork = bihCapture;
}

void CVideoCapEncDS::ResetRateCounters()
{
    // A frame rate of 0 or less falls back to 15.0. Example: nFrameRate -1 gives a starting target
    // of 15.0, which CompressFrame later replaces with the rate from m_frameDeal.
    m_dTargetRate = m_params.nFrameRate > 0 ? m_params.nFrameRate : 15.0;
}

int CVideoCapEncDS::StartCapture(const CaptureParams* pParams)
{
    if (!pParams)
        return 0;
    // What runs (graph, encode thread, encoder) stops before the new parameters are taken.
    if (m_pGraph || m_pCGB2 || GetHandle())
        StopCapture();
    m_params = *pParams;
    ResetRateCounters();
    // The device is always asked for 30 frames per second, whatever nFrameRate says. The pacing in
    // CompressFrame thins the frames down to the target rate.
    DSCaptureParams ds = {m_params.nDevice, m_params.nWidth, m_params.nHeight, 30, m_params.nInput};
    if (!CDSCapture::StartCapture(&ds))
        return 0;
    g_Log.Printf("<CVideoCapEncDS::StartCapture>,requested %dx%d, capturing %ldx%ld\n", m_params.nWidth,
                 m_params.nHeight, (long)m_bihCapture.biWidth, (long)m_bihCapture.biHeight);
    if (Outside().pfnPreparePreview)
        Outside().pfnPreparePreview(m_renderer, &m_bihWork);
    // A failed open is only logged. Capture and the encode thread still start; until an encoder
    // opens, CompressFrame previews and paces frames but encodes none.
    if (!OpenEncoder())
        g_Log.Printf("Open Encoder is Failed w=%ld, h=%ld, codec=%d, bitaRate=%d, frame=%d, capindex=%d, bitcount=%d, "
                     "compress=%lu\n",
                     (long)m_bihWork.biWidth, (long)m_bihWork.biHeight, m_params.nCodec, m_params.nBitRate,
                     m_params.nFrameRate, m_params.nCodec, m_bihWork.biBitCount, (unsigned long)m_bihWork.biCompression);
    // This undoes the pool Stop from an earlier StopCapture. Without it, GetFilled would return
    // NULL at once and Run would end immediately.
    CBufferPool::Restart();
    m_bStarted = CThread::Start();
    return m_bStarted;
}

void CVideoCapEncDS::StopCapture()
{
    // The steps run in this order for a reason. First the producer stops. Then the pool stop wakes
    // Run from its INFINITE wait, which lets CThread::Stop join it. Only then is the encoder
    // closed. The Flush returns any unencoded frames to the free list, so the next start does not
    // encode stale data.
    CDSCapture::StopCapture();
    CBufferPool::Stop();
    CThread::Stop();
    CloseEncoder();
    Flush(POOL_BUFFERS, 0);
    ScopedCs lock(m_csConverter);
    DestroyConverterLocked();
}

int CVideoCapEncDS::UpdateParams(const CaptureParams* pParams)
{
    if (!pParams)
        return 0;
    // A change of device or size, or an object that never started, needs a full restart of the
    // graph and the thread. Every other field is updated in place.
    if (!m_bStarted || pParams->nDevice != m_params.nDevice || pParams->nWidth != m_params.nWidth ||
        pParams->nHeight != m_params.nHeight)
    {
        StopCapture();
        return StartCapture(pParams);
    }
    {
        // CompressFrame reads nMaxBitrate under this lock after each packet, so it is written
        // under the same lock.
        ScopedCs lock(m_csEncoder);
        m_params.nMaxBitrate = pParams->nMaxBitrate;
    }
    if (pParams->nInput != m_params.nInput)
    {
        SetInput((UINT)pParams->nInput);
        m_params.nInput = pParams->nInput;
    }
    const CaptureParams& p = *pParams;
    // When every codec field is unchanged, the running encoder is kept. Otherwise the encoder is
    // reopened, and all of m_params is replaced while the encode thread is shut out by the lock.
    if (p.nCodec == m_params.nCodec && p.nCodecParamA == m_params.nCodecParamA &&
        p.nFrameRate == m_params.nFrameRate && p.nCodecParamC == m_params.nCodecParamC &&
        p.nBitRate == m_params.nBitRate && p.nCodecParamB == m_params.nCodecParamB && p.nMode == m_params.nMode)
        return 1;
    ScopedCs lock(m_csEncoder);
    CloseEncoder();
    m_params = p;
    return OpenEncoder() ? 1 : 0;
}

void CVideoCapEncDS::ProcessCaptureData(double, BYTE* pBuffer, int nLength)
{
    if (!pBuffer || nLength <= 0)
        return;
    const BITMAPINFOHEADER& bih = m_bihWork;
    // Example: a 640x480 frame at 16 bits needs 640 * 480 * 16 / 8 = 614400 bytes. A shorter
    // buffer, or a zero bit count, skips the averaging. The 64-bit product cannot overflow.
    if (bih.biWidth >= 640 && bih.biWidth <= 720)
    {
        // Only a frame that holds every line of its format is averaged (never a compressed one).
        long long llNeeded = (long long)bih.biWidth * labs(bih.biHeight) * bih.biBitCount / 8;
        if (bih.biBitCount > 0 && nLength >= llNeeded)
            AverageOddLines(pBuffer, bih.biWidth, (UINT)labs(bih.biHeight), bih.biBitCount);
    }
    if (m_renderer && Outside().pfnDrawPreview)
        Outside().pfnDrawPreview(m_renderer, pBuffer, nLength);
    // GetFree waits 0 ms. If the encode thread holds or queues both pool buffers, this frame is
    // dropped rather than stalling the streaming thread.
    CBuffer* pFree = GetFree(0);
    if (!pFree)
    {
        g_Log.Printf("CVideoCapEncDS::ProcessCaptureData() buffer full \n");
        return;
    }
    BYTE* pData = pFree->EnsureCapacity(nLength);
    if (!pData)
    {
        // If the buffer cannot grow, it goes back to the free list so the pool keeps all
        // POOL_BUFFERS buffers.
        PutFree(pFree);
        return;
    }
    FastCopy(pData, pBuffer, (UINT)nLength);
    pFree->SetLength(nLength);
    PutFilled(pFree);
}

DWORD CVideoCapEncDS::Run()
{
    for (;;)
    {
        // NULL comes only after the pool is stopped, because the wait has no time-out. That NULL
        // ends the thread and lets StopCapture join it.
        CBuffer* pBuffer = GetFilled(INFINITE);
        if (!pBuffer)
            return 0;
        CompressFrame(pBuffer->GetData(), pBuffer->GetLength());
        PutFree(pBuffer);
    }
}

void CVideoCapEncDS::CompressFrame(BYTE* pData, int nLength)
{
    if (m_bOpening)
        return;
    int nPacketLength = 0;
    INT32 bKeyFrame = 0;
    {
        ScopedCs lock(m_csEncoder);
        DWORD dwNow = CaptureGetTickCount();
        // A window start of 0 marks the first frame. The DWORD subtraction keeps working when the
        // tick count wraps.
        if (m_dwWindowStart == 0)
            m_dwWindowStart = dwNow;
        m_nWindowFrames++;
        if ((DWORD)(dwNow - m_dwWindowStart) >= 5000)
        {
            // The division is an integer one. Example: 149 frames in a 5000 ms window give an
            // input rate of 29. Until the first window closes, the input rate stays at its initial
            // 30.
            m_nInputRate = m_nWindowFrames / 5;
            m_dwWindowStart = dwNow;
            m_nWindowFrames = 0;
        }
        double dTarget = m_dTargetRate >= CFrameDeal::MIN_RATE ? m_dTargetRate : CFrameDeal::MIN_RATE;
        // The pace credit gains 1 per frame, and a frame is encoded once the credit reaches input
        // rate / target rate. Example: 30 in and a target of 15 give a ratio of 2.0, so every
        // second frame is encoded. The credit is spent even when encoding is disabled or no
        // encoder is open.
        double dRatio = m_nInputRate / dTarget;
        m_dPaceCredit += 1.0;
        if (m_dPaceCredit < dRatio)
            return;
        m_dPaceCredit -= dRatio;
        if (!m_hEncoder || !m_bEncodeEnabled || !m_pPacket)
            return;
        const BYTE* pInput = pData;
        int nInputLength = nLength;
        // Here the converter lock nests inside the encoder lock. The destructor and StopCapture
        // take the converter lock on its own.
        ScopedCs convLock(m_csConverter);
        if (m_params.nMode == 1 && m_pConverter)
        {
            pInput = m_pConverter->Convert(pData, nLength);
            if (!pInput)
            {
                g_Log.Printf("<CVideoCapEncDS::ProcessCaptureData>, Convert failed (length %d)! \n", nLength);
                return;
            }
            // A converted frame is 320 x 240 x 3 / 2 = 115200 bytes of I420, whatever the capture
            // length was.
            nInputLength = CONVERTED_SIZE;
        }
        // The encoder writes its output just after the header, so the header bytes can be filled
        // in afterwards without moving the payload.
        EncodeFrameRecord rec = {pInput, nInputLength, m_pPacket + m_byHeaderLength, 0, 0};
        if (!Outside().pfnEncodeFrame || !Outside().pfnEncodeFrame(m_hEncoder, &rec))
        {
            g_Log.Printf("<CVideoCapEncDS::ProcessCaptureData>, Compress failed! \n");
            return;
        }
        if (rec.nOutputLength < 2)
            return;
        // With a 3-byte header, up to 1382333 output bytes fit. A larger frame is dropped and the
        // GOP counters are left unchanged.
        if (rec.nOutputLength > LENSGRAB_PACKET_ROOM - m_byHeaderLength)
        {
            g_Log.Printf("<CVideoCapEncDS::ProcessCaptureData>, Compressed frame of %d bytes dropped! \n",
                         rec.nOutputLength);
            return;
        }
        bKeyFrame = rec.bKeyFrame;
        // Only the key bit (0x40) is set or cleared. The size code, the codec type and bit 7,
        // which SetSizeCode wrote, are kept.
        m_byFlags = bKeyFrame ? (BYTE)(m_byFlags | LENSGRAB_FLAG_KEY) : (BYTE)(m_byFlags & ~LENSGRAB_FLAG_KEY);
        m_pPacket[2] = m_byFlags;
        nPacketLength = m_byHeaderLength + rec.nOutputLength;
        if (bKeyFrame)
        {
            m_byGopCount++;
            m_byFrameInGop = 0;
            m_frameDeal.OnKeyFrame(nPacketLength);
        }
        else
            m_frameDeal.OnFrame(nPacketLength);
        // Both counters are bytes, so they wrap at 256. Example: after a key frame the frame
        // counter reads 0, then 1, 2 and so on.
        m_pPacket[0] = m_byGopCount;
        m_pPacket[1] = m_byFrameInGop;
        m_byFrameInGop++;
    }
    // The callback runs outside the encoder lock. The packet stays valid until the next
    // CompressFrame, which runs on this same thread.
    if (m_pfnCallback)
        m_pfnCallback(m_user, m_pPacket, nPacketLength, bKeyFrame);
    // The target rate for the next frames comes from the recent packet sizes measured against
    // nMaxBitrate. It is read under the lock because UpdateParams writes it.
    ScopedCs lock(m_csEncoder);
    m_dTargetRate = m_frameDeal.GetFrameRate(m_params.nMaxBitrate);
}

} // namespace lensgrab
