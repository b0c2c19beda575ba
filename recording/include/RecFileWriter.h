// CRecFileWriter: the object behind a Tapeforge handle: the record queue, the file and the writer thread.
#pragma once

#include <windows.h>

#include "BufferPool.h"
#include "VRecFile.h"
#include "ThreadBase.h"

class CRecFileWriter : public CBufferPool, public VRecFile, public CThreadBase
{
public:
    enum
    {
        QUEUE_BUFFERS = 100,
        QUEUE_BUFFER_SIZE = 64000,
        QUEUE_PREFIX = 6, // u16 stream id, u32 flags before the payload
    };

    CRecFileWriter();
    ~CRecFileWriter() override;

    // Creates the file and starts the writer thread.
    BOOL Start(const char* pszPath);
    // Queues one record, waiting for a free buffer; the length queued, or 0.
    int QueueData(WORD wStreamID, DWORD dwFlags, const void* pData, WORD wLength);
    // Writes every record still queued, ends the writer thread and closes the file.
    void Stop();

    BOOL SetDesc(const RecFileDesc* pDesc);
    BOOL AddStream(const RecStreamType* pType);

    DWORD ThreadProc() override;

private:
    HANDLE m_hStop;
    LONG m_nQueued; // nonzero once a record was queued: the description and streams are then final
};
