// The conference recording sink: producers' records into the writer library, counted and serialised.
#include "RecordSink.h"

#include "CritSecLock.h"

namespace
{
const UINT kRecordSizeLimitMessage = 2029; // WM_RECORD_SIZE_LIMIT of the main window
}

CRecordSink::CRecordSink(HWND hNotify, const TapeforgeApi* pApi)
    : m_hNotify(hNotify), m_pApi(pApi != NULL ? pApi : LoadTapeforgeApi()), m_hWriter(NULL), m_qwTotal(0),
      m_bLimitPosted(false)
{
    InitializeCriticalSection(&m_cs);
}

CRecordSink::~CRecordSink()
{
    DeleteCriticalSection(&m_cs);
}

BOOL CRecordSink::Open(const char* pszPath)
{
    Close();
    if (m_pApi == NULL || pszPath == NULL)
        return FALSE;
    void* h = m_pApi->pfnCreate(pszPath);
    CCritSecLock lock(&m_cs);
    m_hWriter = h;
    return h != NULL;
}

void CRecordSink::Close()
{
    // Under the lock: a producer that was not detached in time finishes its write before the writer goes,
    // and every later write finds no file.
    CCritSecLock lock(&m_cs);
    if (m_hWriter == NULL)
        return;
    m_pApi->pfnClose(m_hWriter);
    m_hWriter = NULL;
}

int CRecordSink::SetFileDesc(const RecFileDesc* pDesc)
{
    CCritSecLock lock(&m_cs);
    return m_hWriter != NULL ? m_pApi->pfnSetFileDesc(m_hWriter, pDesc) : 0;
}

int CRecordSink::AddStreamType(const RecStreamType* pType)
{
    CCritSecLock lock(&m_cs);
    return m_hWriter != NULL ? m_pApi->pfnAddStreamType(m_hWriter, pType) : 0;
}

void CRecordSink::WriteAudio(uint32_t dwFlags, const void* pData, uint16_t wLength)
{
    Write(REC_STREAM_AUDIO, dwFlags, pData, wLength);
}

void CRecordSink::WriteVideo(uint32_t dwFlags, const void* pData, uint16_t wLength)
{
    Write(REC_STREAM_VIDEO, dwFlags, pData, wLength);
}

void CRecordSink::WriteData(uint32_t dwFlags, const void* pData, uint16_t wLength)
{
    Write(REC_STREAM_DATA, dwFlags, pData, wLength);
}

void CRecordSink::WriteCommand(uint32_t dwFlags, const void* pData, uint16_t wLength)
{
    Write(REC_STREAM_COMMAND, dwFlags, pData, wLength);
}

void CRecordSink::WriteMedia(uint32_t dwFlags, const void* pData, uint32_t dwLength)
{
    Write(REC_STREAM_MEDIA, dwFlags, pData, dwLength);
}

void CRecordSink::WriteChat(uint32_t dwFlags, const void* pData, uint16_t wLength)
{
    Write(REC_STREAM_CHAT, dwFlags, pData, wLength);
}

void CRecordSink::Write(uint16_t wStreamID, uint32_t dwFlags, const void* pData, uint32_t dwLength)
{
    CCritSecLock lock(&m_cs);
    if (m_hWriter == NULL)
        return;
    m_qwTotal += dwLength;
    if (m_qwTotal > SIZE_LIMIT && !m_bLimitPosted)
    {
        m_bLimitPosted = true;
        PostMessageA(m_hNotify, kRecordSizeLimitMessage, 0, 0);
    }
    // A record longer than the writer's 16-bit length is counted and not stored.
    if (dwLength <= 0xffff)
        m_pApi->pfnWriteData(m_hWriter, wStreamID, dwFlags, pData, (WORD)dwLength);
}

bool CRecordSink::IsOpen()
{
    CCritSecLock lock(&m_cs);
    return m_hWriter != NULL;
}

uint64_t CRecordSink::GetByteTotal()
{
    CCritSecLock lock(&m_cs);
    return m_qwTotal;
}
