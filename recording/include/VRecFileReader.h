// VRecFileReader: validates a recording file and reads its records ahead on the read thread; seeks by time.
#pragma once

#include <windows.h>

#include <atomic>
#include <map>
#include <set>
#include <vector>

#include "BufferPool.h"
#include "RecFormat.h"
#include "ThreadBase.h"
#include "VFile.h"

class VRecFileReader : public CBufferPool, public CThreadBase, public VFile
{
public:
    enum
    {
        // The read thread reads the file in chunks straight into pool buffers and queues each chunk whole:
        // the play thread delivers the records from where they were read, and no record byte is copied.
        POOL_BUFFERS = 12,
        // A pool buffer starts with the file offset (u32) and the buffer position (u32) of its first record
        // not yet delivered; its length is the end of its last whole record.
        QUEUE_PREFIX = 8,
        CHUNK_SIZE = 256 * 1024,
        // A chunk read that ends inside a record is followed by a read of the rest of that record into the
        // same buffer, so every chunk ends at a record boundary: room for the longest record a 16-bit
        // length allows.
        COMPLETION_ROOM = 65536,
        CHUNK_BUFFER_SIZE = QUEUE_PREFIX + CHUNK_SIZE + COMPLETION_ROOM,
        HEADER_BUFFER_SIZE = REC_MAX_HEADER_LENGTH,
    };

    // ParseFile results.
    enum
    {
        PARSE_OK = 0,
        PARSE_SEEK_FAILED = 1,
        PARSE_SHORT_LENGTH = 2,
        PARSE_HEADER_TOO_LONG = 3,
        PARSE_SHORT_HEADER = 4,
        PARSE_HEADER_TOO_SHORT = 5,
        PARSE_BAD_STREAM_RECORDS = 6,
        PARSE_SHORT_INDEX = 7,
        PARSE_BAD_INDEX = 8,
        PARSE_BAD_CHAIN = 9,
        OPEN_FAILED = -1, // the file cannot be opened or its size read
    };

    VRecFileReader();
    ~VRecFileReader() override;

    // Starts the read thread unless it runs already (it reads nothing before a file is parsed), opens and
    // validates the file, then lets the thread read ahead. FALSE on any failure.
    BOOL Open(const char* pszPath);
    // Opens the file and validates it without starting the read thread; PARSE_OK, a ParseFile code or
    // OPEN_FAILED.
    int OpenAndParse(const char* pszPath);
    // Validates the header, the stream records and the first index block; PARSE_OK or the failure's code.
    int ParseFile();
    // Ends the read thread and closes the file.
    void Stop();
    // Repositions reading at the time t (ms) through the index; FALSE when no index block covers t. On
    // failure reading resumes, at the next Play, with the first record not yet delivered.
    BOOL SeekTime(DWORD dwTime);
    // Lets the read thread go on, unless it has reached the end of the file and the end has not been
    // reported yet (the records of that pass are still on their way).
    void EnableReading();

    DWORD ThreadProc() override;

    const RecFileHeader& GetHeader() const { return m_header; }
    DWORD GetPlayDuration() const { return m_header.dwPlayDuration; }
    const std::map<WORD, RecStreamRecord>& GetStreams() const { return m_streams; }
    DWORD GetFirstDataOffset() const { return m_dwFirstBlockOffset + REC_INDEX_BLOCK_SIZE; }

protected:
    // Checks the whole records at the start of pData, which lies at dwOffset in the file (index blocks are
    // loaded, never queued); *pdwConsumed: the bytes they take, *pnData: how many are data records. FALSE
    // when the bytes are no records.
    BOOL ParseChunk(const BYTE* pData, DWORD dwTotal, DWORD dwOffset, DWORD* pdwConsumed, int* pnData);
    // A queued chunk's first record not yet delivered: its file offset and its position in the buffer.
    static void GetChunkStart(const CBuffer* pChunk, DWORD* pdwOffset, DWORD* pdwPos);
    static void SetChunkStart(CBuffer* pChunk, DWORD dwOffset, DWORD dwPos);
    BOOL LoadIndexBlock(const BYTE* pBlock);
    BOOL SeekPosInPlayIndex(DWORD dwTime);
    BOOL FindIndexBlock(DWORD dwTime);
    // An offset at which a data record (or a chained index block) may start: within the data, not inside
    // an index block known so far.
    BOOL IsDataOffset(DWORD dwOffset) const;
    // Returns every queued record to the free list; the file offset of the first one when there was one.
    BOOL ReturnFilledBuffers(DWORD* pdwFirstOffset);
    // The end of the file was reached and not yet reported; TakeEndOfFile clears it when it was set. (Virtual
    // for the tests, which hold the play thread between its looks at the end.)
    virtual BOOL IsEndOfFile();
    BOOL TakeEndOfFile();

    // The read thread's state, guarded by m_csRead; m_cvRead wakes the read thread, m_cvReadIdle a seek.
    CRITICAL_SECTION m_csRead;
    CONDITION_VARIABLE m_cvRead;
    CONDITION_VARIABLE m_cvReadIdle;
    std::atomic<bool> m_bReadEnabled; // reading may go on (read without the lock between records)
    BOOL m_bReadIdle; // the read thread waits (or has ended) and touches neither file nor maps
    BOOL m_bReadStop;
    BOOL m_bEndOfFile; // the read thread reached the end of the file

private:
    DWORD ReadLoop();
    // Reads the rest of the record that the bytes at pData (dwTotal of them, *pdwConsumed parsed) end
    // inside and parses on. COMPLETE_OK: the bytes end at a record boundary; COMPLETE_CUT: the file ends
    // inside that record, which is dropped; COMPLETE_FAILED: a failed read, or no records.
    int CompleteChunk(BYTE* pData, DWORD* pdwTotal, DWORD* pdwConsumed, int* pnData);
    enum
    {
        COMPLETE_OK,
        COMPLETE_CUT,
        COMPLETE_READ_FAILED,
        COMPLETE_BAD_RECORD,
    };

    DWORD m_dwParseOffset; // file offset of the next chunk's first byte
    DWORD m_dwPosition;
    RecFileHeader m_header;
    std::map<WORD, RecStreamRecord> m_streams;
    std::map<DWORD, RecIndexBlockHead> m_blocks; // keyed by the block's next offset
    std::map<DWORD, RecIndexEntry> m_entries;    // keyed by sequence number
    std::set<DWORD> m_blockOffsets;              // where index blocks are known to start
    BYTE* m_pIndexBuffer;
    DWORD m_dwFileSize;
    DWORD m_dwFirstBlockOffset;
    DWORD m_dwChainStart;
};
