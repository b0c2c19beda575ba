// VRecFile: the writing side of a recording file: header, stream records, data records and the seek index.
#pragma once

#include <windows.h>

#include <map>

#include "RecFormat.h"
#include "VFile.h"

class VRecFile : public VFile
{
public:
    VRecFile();
    ~VRecFile() override;

    // Creates the file and writes the empty header and the index stream's record. FALSE on failure.
    BOOL Create(const char* pszPath);
    // Writes the description into the header (before the first data record only).
    BOOL SetFileDesc(const RecFileDesc* pDesc);
    // Registers a stream (before the first data record only; each id once).
    BOOL AddStreamType(const RecStreamType* pType);
    // Appends one data record (writer thread). FALSE when it is dropped or its write fails (between
    // BeginRecords and EndRecords a write failure is reported by EndRecords).
    BOOL WriteData(WORD wStreamID, DWORD dwFlags, const BYTE* pPayload, DWORD dwLength);
    // The same for a record laid out in the caller's memory: a 12-byte head (stream id and flags set; the
    // length and time are filled in here) followed by dwLength payload bytes. Large records are written
    // from there without a copy.
    BOOL WriteRecord(BYTE* pRecord, DWORD dwLength);
    // The records written between these two calls reach the file together, with one write where they
    // fit in the batch buffer; their bytes and offsets are those of writing them one by one. EndRecords is
    // FALSE when the records could not be written (they are lost; the next ones go where they were).
    void BeginRecords();
    BOOL EndRecords();
    // Milliseconds until WriteSeekPos has the next whole second to add (INFINITE before the first record);
    // under a test's clock, which need not follow time, at most 1.
    DWORD MsUntilNextSecond(DWORD dwLastSecond) const;
    // Adds an index entry when another whole second has passed since the first record (writer thread).
    void WriteSeekPos(DWORD* pdwLastSecond);
    // Adds the final entry, flushes the index and closes the file.
    void Close();

    BOOL HasFirstRecord() const { return m_bHaveFirstTick; }

protected:
    // Writes all bytes at the file pointer; FALSE on a failed or short write. Tests put a failing disk here.
    virtual BOOL WriteAll(const void* pData, DWORD dwLength);

private:
    BOOL HandleFirstIndexBlock();
    void HandleSeekPos(BOOL bClosing);
    void HandleWriteSeekPosToFile(DWORD dwNow, BOOL bClosing);
    BOOL ChainNewBlock(DWORD dwNow);
    BOOL WriteAt(DWORD dwOffset, const void* pData, DWORD dwLength);
    BOOL FlushRecords();
    BOOL PutRecord(WORD wStreamID, DWORD dwFlags, const BYTE* pPayload, DWORD dwLength, BYTE* pInPlace);
    DWORD HeaderLength() const;

    struct StreamState
    {
        WORD wStreamID;
        DWORD dwKeyOffset; // write position of the stream's latest key record; 0 = none yet
    };

    DWORD m_dwWritePos;
    BOOL m_bPosAtWritePos; // the file pointer stands at the write position
    BOOL m_bDataStarted;
    BOOL m_bFirstBlockWritten;
    BOOL m_bHeaderFinal; // the header length at offset 0 covers the stream records and the first block
    BOOL m_bHaveFirstTick;
    DWORD m_dwFirstTick;
    DWORD m_dwLastTick;
    BOOL m_bHaveEntryFrom;
    DWORD m_dwEntryFromTick;
    DWORD m_dwEntryToTick;
    RecFileHeader m_header;
    DWORD m_dwSeq;
    DWORD m_dwBlockOffset;
    WORD m_wFlushed;
    WORD m_wUsed;
    RecIndexBlock m_block;
    std::map<WORD, StreamState> m_streams;
    DWORD m_dwStreamCount; // registered streams besides stream 1, in registration order
    BYTE* m_pRecord;       // one record, head and payload, written in one piece
    BOOL m_bBatching;
    BYTE* m_pBatch; // records not yet in the file, from the write position m_dwBatchStart on
    DWORD m_dwBatchLength;
    DWORD m_dwBatchStart;
};
