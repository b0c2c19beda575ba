// CRecFileWriter: the object behind a Tapeforge handle: the record queue, the file and the writer thread.
#pragma once

#include <windows.h>

#include "BufferPool.h"
#include "VRecFile.h"
#include "Tapeforge.h"
#include "ThreadBase.h"

class CRecFileWriter : public CBufferPool, public VRecFile, public CThreadBase
{
public:
    enum
    {
        QUEUE_BUFFERS = 100,
        // Before the payload, room for the record head: u16 stream id, u16 (length), u32 flags, u32 (time);
        // the writer thread fills in the length and the time and writes the record from the buffer.
        QUEUE_PREFIX = REC_DATA_HEAD_SIZE,
        QUEUE_BUFFER_SIZE = QUEUE_PREFIX + TAPEFORGE_MAX_PAYLOAD,
        FREE_GROUP_BYTES = 256 * 1024,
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
    LONG m_nQueued; // nonzero once a record was queued: the description and streams are then final
};
