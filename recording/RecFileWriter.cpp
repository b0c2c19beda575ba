// CRecFileWriter: hands records from the callers to the writer thread, which appends them and the index.
#include "RecFileWriter.h"

#include "Log.h"
#include "Tapeforge.h"

#include <string.h>

#include <vector>

CRecFileWriter::CRecFileWriter() : CBufferPool(QUEUE_BUFFERS, QUEUE_BUFFER_SIZE), m_nQueued(0) {}

CRecFileWriter::~CRecFileWriter() {}

BOOL CRecFileWriter::Start(const char* pszPath)
{
    if (!Create(pszPath))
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
    memset(p, 0, QUEUE_PREFIX);
    memcpy(p, &wStreamID, 2);
    memcpy(p + 4, &dwFlags, 4);
    if (wLength)
        memcpy(p + QUEUE_PREFIX, pData, wLength);
    pBuffer->SetLength(QUEUE_PREFIX + wLength);
    PutFilled(pBuffer);
    return wLength;
}

DWORD CRecFileWriter::ThreadProc()
{
    DWORD dwLastSecond = 0;
    std::vector<CBuffer*> batch;
    batch.reserve(QUEUE_BUFFERS);
    for (;;)
    {
        // Every record queued is taken at once; the wait ends at the latest when the index has its next
        // second to add.
        if (GetAllFilled(&batch, MsUntilNextSecond(dwLastSecond)))
        {
            // The records and their log lines each reach the file with one write.
            g_Log.BeginBatch();
            BeginRecords();
            // A buffer is free once its record is written or copied. They go back in groups of about
            // 256 KB: often enough that callers refill memory still in the cache, seldom enough that a
            // caller waiting for a buffer is not woken for each small record.
            size_t nFreed = 0;
            DWORD dwFreedBytes = 0;
            for (size_t i = 0; i < batch.size(); i++)
            {
                CBuffer* pBuffer = batch[i];
                WriteRecord(pBuffer->GetData(), pBuffer->GetLength() - QUEUE_PREFIX);
                dwFreedBytes += pBuffer->GetLength();
                if (dwFreedBytes >= FREE_GROUP_BYTES)
                {
                    PutFreeAll(std::vector<CBuffer*>(batch.begin() + nFreed, batch.begin() + i + 1));
                    nFreed = i + 1;
                    dwFreedBytes = 0;
                }
            }
            EndRecords();
            g_Log.EndBatch();
            PutFreeAll(std::vector<CBuffer*>(batch.begin() + nFreed, batch.end()));
            batch.clear();
            WriteSeekPos(&dwLastSecond);
            continue;
        }
        // Closing: the queue is empty and no record comes after the close began.
        if (IsDrained() || IsStopped())
            return 1;
        WriteSeekPos(&dwLastSecond);
    }
}

void CRecFileWriter::Stop()
{
    // The writer thread writes what is queued, then ends.
    Finish();
    JoinThread();
    // Callers still waiting for a buffer get 0 from now on.
    CBufferPool::Stop();
    VRecFile::Close();
}
