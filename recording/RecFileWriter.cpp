// CRecFileWriter: hands records from the callers to the writer thread, which appends them and the index.
#include "RecFileWriter.h"

#include "Tapeforge.h"

#include <string.h>

CRecFileWriter::CRecFileWriter() : CBufferPool(QUEUE_BUFFERS, QUEUE_BUFFER_SIZE), m_nQueued(0)
{
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
}

CRecFileWriter::~CRecFileWriter()
{
    CloseHandle(m_hStop);
}

BOOL CRecFileWriter::Start(const char* pszPath)
{
    if (!m_hStop || !Create(pszPath))
        return FALSE;
    return StartThread();
}

BOOL CRecFileWriter::SetDesc(const RecFileDesc* pDesc)
{
    // The caller's thread touches the file here; once records are queued the writer thread owns it.
    if (InterlockedCompareExchange(&m_nQueued, 0, 0))
        return FALSE;
    return SetFileDesc(pDesc);
}

BOOL CRecFileWriter::AddStream(const RecStreamType* pType)
{
    if (InterlockedCompareExchange(&m_nQueued, 0, 0))
        return FALSE;
    return AddStreamType(pType);
}

int CRecFileWriter::QueueData(WORD wStreamID, DWORD dwFlags, const void* pData, WORD wLength)
{
    if (wLength > TAPEFORGE_MAX_PAYLOAD || (wLength && !pData))
        return 0;
    InterlockedExchange(&m_nQueued, 1);
    CBuffer* pBuffer = GetFree(INFINITE);
    if (!pBuffer)
        return 0;
    BYTE* p = pBuffer->GetData();
    memcpy(p, &wStreamID, 2);
    memcpy(p + 2, &dwFlags, 4);
    if (wLength)
        memcpy(p + QUEUE_PREFIX, pData, wLength);
    pBuffer->SetLength(QUEUE_PREFIX + wLength);
    PutFilled(pBuffer);
    return wLength;
}

DWORD CRecFileWriter::ThreadProc()
{
    DWORD dwLastSecond = 0;
    for (;;)
    {
        // The stop is read before the take: a take that finds the queue empty after the stop was set has
        // seen every record queued before the close, so nothing queued is lost.
        BOOL bStopping = WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0;
        CBuffer* pBuffer = GetFilled(1);
        if (pBuffer)
        {
            const BYTE* p = pBuffer->GetData();
            WORD wStreamID;
            DWORD dwFlags;
            memcpy(&wStreamID, p, 2);
            memcpy(&dwFlags, p + 2, 4);
            WriteData(wStreamID, dwFlags, p + QUEUE_PREFIX, pBuffer->GetLength() - QUEUE_PREFIX);
            PutFree(pBuffer);
            WriteSeekPos(&dwLastSecond);
            continue;
        }
        if (bStopping)
            return 1;
        WriteSeekPos(&dwLastSecond);
    }
}

void CRecFileWriter::Stop()
{
    SetEvent(m_hStop);
    JoinThread();
    // Callers still waiting for a buffer get 0 from now on.
    CBufferPool::Stop();
    VRecFile::Close();
}
