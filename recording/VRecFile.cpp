// VRecFile: writes the header, stream records, data records and the per-second seek index of a recording.
#include "VRecFile.h"

#include "Log.h"
#include "TickSource.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace
{
const WORD kEntryBytes = sizeof(RecIndexEntry);
const WORD kFlushBytes = 120 * sizeof(RecIndexEntry); // 1,920 bytes of pending entries
const DWORD kMaxRecord = REC_DATA_HEAD_SIZE + 0xFFFF;
const DWORD kBatchBytes = 1024 * 1024; // records written with one call, at most
const DWORD kDirectBytes = 16 * 1024;  // records this large are not copied into the batch

// Copies a text into a fixed field: at most size - 1 characters, NUL, zero after it.
void CopyText(char* pszDest, const char* pszSource, size_t nSize)
{
    memset(pszDest, 0, nSize);
    if (pszSource)
        strncpy(pszDest, pszSource, nSize - 1);
}

void ResetBlock(RecIndexBlock* pBlock, DWORD dwStart)
{
    memset(pBlock, 0, sizeof(*pBlock));
    pBlock->head.wType = 1;
    pBlock->head.dwSize = REC_INDEX_BLOCK_SIZE;
    pBlock->head.dwStart = dwStart;
    pBlock->head.dwEnd = dwStart;
}
} // namespace

VRecFile::VRecFile()
    : m_dwWritePos(0), m_bPosAtWritePos(FALSE), m_bDataStarted(FALSE), m_bFirstBlockWritten(FALSE),
      m_bHeaderFinal(FALSE), m_bHaveFirstTick(FALSE), m_dwFirstTick(0), m_dwLastTick(0),
      m_bHaveEntryFrom(FALSE), m_dwEntryFromTick(0), m_dwEntryToTick(0), m_dwSeq(0), m_dwBlockOffset(0),
      m_wFlushed(0), m_wUsed(0), m_dwStreamCount(0), m_bBatching(FALSE), m_dwBatchLength(0), m_dwBatchStart(0)
{
    memset(&m_header, 0, sizeof(m_header));
    memset(&m_block, 0, sizeof(m_block));
    m_pRecord = static_cast<BYTE*>(malloc(kMaxRecord));
    m_pBatch = static_cast<BYTE*>(malloc(kBatchBytes));
}

VRecFile::~VRecFile()
{
    free(m_pRecord);
    free(m_pBatch);
}

DWORD VRecFile::HeaderLength() const
{
    return RecHeaderLength(m_dwStreamCount);
}

BOOL VRecFile::WriteAll(const void* pData, DWORD dwLength)
{
    DWORD dwDone = 0;
    return Write(pData, dwLength, &dwDone, NULL) && dwDone == dwLength;
}

BOOL VRecFile::WriteAt(DWORD dwOffset, const void* pData, DWORD dwLength)
{
    // Records still in the batch go first, so that the file holds them before anything points at them.
    FlushRecords();
    m_bPosAtWritePos = FALSE;
    if (!SeekFile(dwOffset, NULL))
        return FALSE;
    return WriteAll(pData, dwLength);
}

BOOL VRecFile::Create(const char* pszPath)
{
    m_dwWritePos = 0;
    m_bPosAtWritePos = FALSE;
    m_bDataStarted = FALSE;
    m_bBatching = FALSE;
    m_dwBatchLength = 0;
    m_bFirstBlockWritten = FALSE;
    m_bHeaderFinal = FALSE;
    m_dwBlockOffset = 0;
    m_wFlushed = 0;
    m_wUsed = 0;
    m_dwSeq = 0;
    memset(&m_header, 0, sizeof(m_header));
    m_streams.clear();
    m_dwStreamCount = 0;

    BOOL bOk = m_pRecord != NULL && Open(pszPath, TRUE);
    if (bOk)
    {
        RecFileDesc desc;
        memset(&desc, 0, sizeof(desc));
        bOk = SetFileDesc(&desc);
    }
    if (bOk)
    {
        RecStreamType index;
        memset(&index, 0, sizeof(index));
        index.wStreamID = REC_STREAM_INDEX;
        CopyText(index.szDesc, "file index", sizeof(index.szDesc));
        bOk = AddStreamType(&index);
    }
    m_bHaveFirstTick = FALSE;
    m_bHaveEntryFrom = FALSE;
    m_dwEntryToTick = BaseGetTickCount();
    return bOk;
}

BOOL VRecFile::SetFileDesc(const RecFileDesc* pDesc)
{
    // Once data records flow, the header length is final and the writer thread owns the file.
    if (m_bDataStarted)
        return FALSE;
    if (!SeekFile(0, NULL))
        return FALSE;
    m_header.dwHeaderLength = REC_HEADER_SIZE;
    m_header.dwLayoutVersion = pDesc->layoutVersion;
    for (int i = 0; i < 4; i++)
        CopyText(m_header.szText[i], pDesc->text[i], sizeof(m_header.szText[i]));
    m_header.dwConfID = pDesc->ConfID;
    CopyText(m_header.szConfName, pDesc->ConfName, sizeof(m_header.szConfName));
    if (m_header.dwCreateTime == 0)
        m_header.dwCreateTime = (uint32_t)time(NULL);
    m_header.dwReserved = pDesc->reserved;
    if (!WriteAll(&m_header, sizeof(m_header)))
        return FALSE;
    LogPrintf(1, "VRecFile::SetFileDesc WritePos:%d,ConfID:%d,ConfName:%s,WriteLen:%d\n", 0,
              (int)m_header.dwConfID, m_header.szConfName, (int)sizeof(m_header));
    return TRUE;
}

BOOL VRecFile::AddStreamType(const RecStreamType* pType)
{
    if (m_bDataStarted)
        return FALSE;
    WORD wID = pType->wStreamID;
    if (wID != REC_STREAM_INDEX && m_streams.count(wID))
        return FALSE;
    // A header longer than the reader accepts would make the whole recording unreadable.
    if (wID != REC_STREAM_INDEX && RecHeaderLength(m_dwStreamCount + 1) > REC_MAX_HEADER_LENGTH)
        return FALSE;
    DWORD dwPos = wID == REC_STREAM_INDEX ? (DWORD)REC_HEADER_SIZE : HeaderLength();
    RecStreamRecord rec;
    rec.dwLength = REC_STREAM_RECORD_SIZE;
    rec.wStreamID = wID;
    CopyText(rec.szDesc, pType->szDesc, sizeof(rec.szDesc));
    if (!SeekFile(dwPos, NULL))
        return FALSE;
    if (!WriteAll(&rec, sizeof(rec)))
        return FALSE;
    LogPrintf(1, "VRecFile::AddStreamType streamID:%d,desc:%s,pos:%d,Len:%d\n", (int)wID, rec.szDesc,
              (int)dwPos, (int)sizeof(rec));
    if (wID != REC_STREAM_INDEX)
    {
        m_streams[wID] = StreamState{wID, 0};
        m_dwStreamCount++;
    }
    return TRUE;
}

BOOL VRecFile::HandleFirstIndexBlock()
{
    DWORD dwPos = HeaderLength();
    LogPrintf(1, "VRecFile::HandleFirstIndexBlock 1 Pos:%d\n", (int)dwPos);
    m_dwBlockOffset = dwPos;
    ResetBlock(&m_block, 0);
    m_wFlushed = m_wUsed = sizeof(RecIndexBlockHead);
    if (!WriteAt(dwPos, &m_block, sizeof(m_block)))
        return FALSE;
    m_dwWritePos = dwPos + REC_INDEX_BLOCK_SIZE;
    m_bPosAtWritePos = TRUE;
    LogPrintf(1, "VRecFile::HandleFirstIndexBlock 2 Pos:%d,writeLen:%d\n", (int)dwPos,
              (int)REC_INDEX_BLOCK_SIZE);
    return TRUE;
}

BOOL VRecFile::WriteData(WORD wStreamID, DWORD dwFlags, const BYTE* pPayload, DWORD dwLength)
{
    return PutRecord(wStreamID, dwFlags, pPayload, dwLength, NULL);
}

BOOL VRecFile::WriteRecord(BYTE* pRecord, DWORD dwLength)
{
    RecDataRecordHead head;
    memcpy(&head, pRecord, sizeof(head));
    return PutRecord(head.wStreamID, head.dwFlags, pRecord + REC_DATA_HEAD_SIZE, dwLength, pRecord);
}

BOOL VRecFile::PutRecord(WORD wStreamID, DWORD dwFlags, const BYTE* pPayload, DWORD dwLength, BYTE* pInPlace)
{
    if (!m_bDataStarted)
    {
        // From the first record on the header length is final. The data begin after the stream records.
        m_bDataStarted = TRUE;
        m_dwWritePos = HeaderLength();
    }
    if (!m_bHeaderFinal)
    {
        // The first index block goes first and the header length follows it, so a failure leaves a file
        // that says it holds no data; the next record tries again.
        if (!m_bFirstBlockWritten && !HandleFirstIndexBlock())
        {
            LogPrintf(3, "VRecFile::WriteData first index block not written, record dropped\n");
            return FALSE;
        }
        m_bFirstBlockWritten = TRUE;
        uint32_t dwHeaderLength = HeaderLength();
        if (!WriteAt(0, &dwHeaderLength, sizeof(dwHeaderLength)))
            return FALSE;
        m_header.dwHeaderLength = dwHeaderLength;
        m_bHeaderFinal = TRUE;
    }
    auto it = m_streams.find(wStreamID);
    if (it == m_streams.end())
        return FALSE; // unknown stream: dropped
    if (dwFlags & REC_FLAG_KEY)
        it->second.dwKeyOffset = m_dwWritePos;
    if (it->second.dwKeyOffset == 0)
        return FALSE; // no key record of this stream yet: dropped

    DWORD dwNow = BaseGetTickCount();
    m_dwLastTick = dwNow;
    if (!m_bHaveFirstTick)
    {
        m_dwFirstTick = dwNow;
        m_bHaveFirstTick = TRUE;
    }
    DWORD dwTime = dwNow - m_dwFirstTick;
    LogPrintf(1, "Write Data time:%d\n", (int)dwTime);

    DWORD dwTotal = REC_DATA_HEAD_SIZE + dwLength;
    RecDataRecordHead head;
    head.wStreamID = wStreamID;
    head.wLength = (uint16_t)dwTotal;
    head.dwFlags = dwFlags;
    head.dwTime = dwTime;
    // A large record that comes with room for its head is written from where it is, without a copy.
    BOOL bDirect = pInPlace && dwTotal >= kDirectBytes;
    if (m_bBatching && m_pBatch && !bDirect)
    {
        if (m_dwBatchLength + dwTotal > kBatchBytes)
            FlushRecords();
        if (m_dwBatchLength == 0)
            m_dwBatchStart = m_dwWritePos;
        memcpy(m_pBatch + m_dwBatchLength, &head, sizeof(head));
        memcpy(m_pBatch + m_dwBatchLength + sizeof(head), pPayload, dwLength);
        m_dwBatchLength += dwTotal;
        m_dwWritePos += dwTotal;
        return TRUE;
    }

    // The batch before it goes first.
    FlushRecords();
    // Every record goes to the write position, so a failed write before it (a record or an index flush
    // that stopped part-way) is overwritten instead of shifting the file against the index.
    if (!m_bPosAtWritePos && !SeekFile(m_dwWritePos, NULL))
        return FALSE;
    m_bPosAtWritePos = FALSE;
    BYTE* pBytes = pInPlace ? pInPlace : m_pRecord;
    memcpy(pBytes, &head, sizeof(head));
    if (!pInPlace)
        memcpy(pBytes + sizeof(head), pPayload, dwLength);
    if (!WriteAll(pBytes, dwTotal))
        return FALSE;
    m_dwWritePos += dwTotal;
    m_bPosAtWritePos = TRUE;
    return TRUE;
}

void VRecFile::BeginRecords()
{
    m_bBatching = TRUE;
}

BOOL VRecFile::EndRecords()
{
    m_bBatching = FALSE;
    return FlushRecords();
}

BOOL VRecFile::FlushRecords()
{
    DWORD dwLength = m_dwBatchLength;
    if (!dwLength)
        return TRUE;
    m_dwBatchLength = 0;
    // The file pointer stands at the batch's start when the last write ended at the write position then.
    BOOL bOk = (m_bPosAtWritePos || SeekFile(m_dwBatchStart, NULL)) && WriteAll(m_pBatch, dwLength);
    if (!bOk)
    {
        // The batch is lost; the next records go where it was.
        m_dwWritePos = m_dwBatchStart;
        m_bPosAtWritePos = FALSE;
        return FALSE;
    }
    m_bPosAtWritePos = TRUE;
    return TRUE;
}

DWORD VRecFile::MsUntilNextSecond(DWORD dwLastSecond) const
{
    if (!m_bHaveFirstTick)
        return INFINITE;
    if (!BaseTickIsSystem())
        return 1;
    DWORD dwSince = BaseGetTickCount() - m_dwFirstTick;
    DWORD dwNext = (dwLastSecond + 1) * 1000;
    return dwSince >= dwNext ? 0 : dwNext - dwSince;
}

void VRecFile::WriteSeekPos(DWORD* pdwLastSecond)
{
    // Index seconds count from the first record written, the same origin as the record times.
    if (!m_bHaveFirstTick)
        return;
    DWORD dwNow = BaseGetTickCount();
    DWORD dwSecond = (dwNow - m_dwFirstTick) / 1000;
    if (dwSecond > *pdwLastSecond)
    {
        LogPrintf(1, "VRecFile::WriteSeekPos NowTime:%d,LastTime:%d,interval:%d,Second:%d,LastSecond:%d\n",
                  (int)dwNow, (int)m_dwFirstTick, (int)(dwNow - m_dwFirstTick), (int)dwSecond,
                  (int)*pdwLastSecond);
        *pdwLastSecond = dwSecond;
        HandleSeekPos(FALSE);
    }
}

void VRecFile::HandleSeekPos(BOOL bClosing)
{
    DWORD dwNow = BaseGetTickCount();
    m_dwEntryToTick = dwNow;
    if (!m_bHaveEntryFrom)
    {
        m_dwEntryFromTick = dwNow;
        m_bHaveEntryFrom = TRUE;
    }
    // A full block whose chaining failed earlier takes no entry until a new block is chained.
    if (m_wUsed + kEntryBytes > REC_INDEX_BLOCK_SIZE && !ChainNewBlock(dwNow))
    {
        LogPrintf(3, "VRecFile::HandleSeekPos index block full, entry dropped,time:%d\n", (int)dwNow);
        HandleWriteSeekPosToFile(dwNow, bClosing);
        return;
    }
    m_dwSeq++;
    RecIndexEntry entry;
    entry.dwSeq = m_dwSeq;
    entry.dwFrom = m_dwEntryFromTick - m_dwFirstTick;
    entry.dwTo = m_dwEntryToTick - m_dwFirstTick;
    entry.dwOffset = m_dwWritePos;
    memcpy(reinterpret_cast<BYTE*>(&m_block) + m_wUsed, &entry, sizeof(entry));
    m_dwEntryFromTick = m_dwEntryToTick;
    LogPrintf(1, "VRecFile::HandleSeekPos index:%d,time:%d,%d\n", (int)entry.dwSeq, (int)entry.dwFrom,
              (int)entry.dwTo);
    m_wUsed += kEntryBytes;
    m_block.head.wCount++;
    m_block.head.dwEnd = dwNow - m_dwFirstTick;
    HandleWriteSeekPosToFile(dwNow, bClosing);
}

void VRecFile::HandleWriteSeekPosToFile(DWORD dwNow, BOOL bClosing)
{
    BOOL bFull = m_wUsed + kEntryBytes > REC_INDEX_BLOCK_SIZE || bClosing;
    if (m_wUsed - m_wFlushed < kFlushBytes && !bFull)
        return;

    uint32_t dwDuration = m_dwLastTick - m_dwFirstTick;
    if (!WriteAt(4, &dwDuration, sizeof(dwDuration)))
        return;
    m_header.dwPlayDuration = dwDuration;
    LogPrintf(1, "VRecFile::HandleWriteSeekPosToFile Write PlayDuration:%d Pos:%d,WriteLen:%d\n",
              (int)dwDuration, 4, 4);
    if (!WriteAt(m_dwBlockOffset, &m_block.head, sizeof(m_block.head)))
        return;
    LogPrintf(1, "VRecFile::HandleWriteSeekPosToFile 2 Pos:%d,Len:%d\n", (int)m_dwBlockOffset,
              (int)sizeof(m_block.head));
    if (m_wUsed > m_wFlushed)
    {
        DWORD dwPos = m_dwBlockOffset + m_wFlushed;
        DWORD dwLen = (DWORD)(m_wUsed - m_wFlushed);
        if (!WriteAt(dwPos, reinterpret_cast<BYTE*>(&m_block) + m_wFlushed, dwLen))
            return;
        LogPrintf(1, "VRecFile::HandleWriteSeekPosToFile 3 Pos:%d,Len:%d\n", (int)dwPos, (int)dwLen);
        m_wFlushed = m_wUsed;
    }
    if (bFull && !bClosing)
        ChainNewBlock(dwNow);
}

// Appends a new empty block at the write position and links the current block to it. The new block is
// written first, so a failure leaves the current block and the write position as they were.
BOOL VRecFile::ChainNewBlock(DWORD dwNow)
{
    RecIndexBlock* pNew = static_cast<RecIndexBlock*>(malloc(sizeof(RecIndexBlock)));
    if (!pNew)
        return FALSE;
    ResetBlock(pNew, dwNow - m_dwFirstTick);
    BOOL bOk = WriteAt(m_dwWritePos, pNew, sizeof(*pNew));
    if (bOk)
    {
        m_block.head.dwNext = m_dwWritePos;
        if (WriteAt(m_dwBlockOffset, &m_block.head, sizeof(m_block.head)))
            LogPrintf(1, "VRecFile::HandleWriteSeekPosToFile 4 Pos:%d,Len:%d\n", (int)m_dwBlockOffset,
                      (int)sizeof(m_block.head));
        LogPrintf(1, "VRecFile::HandleWriteSeekPosToFile 5 Pos:%d\n", (int)m_dwWritePos);
        m_dwBlockOffset = m_dwWritePos;
        memcpy(&m_block, pNew, sizeof(m_block));
        m_wFlushed = m_wUsed = sizeof(RecIndexBlockHead);
        m_dwWritePos += REC_INDEX_BLOCK_SIZE;
        LogPrintf(1, "VRecFile::HandleWriteSeekPosToFile 6 Pos:%d,Len:%d\n", (int)m_dwBlockOffset,
                  (int)REC_INDEX_BLOCK_SIZE);
    }
    free(pNew);
    return bOk;
}

void VRecFile::Close()
{
    m_bBatching = FALSE;
    FlushRecords();
    if (m_bDataStarted && m_bHaveFirstTick)
        HandleSeekPos(TRUE);
    if (IsOpen() && m_bDataStarted)
    {
        // Drop what a record write that failed part-way may have left after the last whole record.
        DWORD dwSize = 0;
        if (GetFileSize(&dwSize, NULL) && dwSize > m_dwWritePos && SeekFile(m_dwWritePos, NULL))
            SetEndOfFile(m_hFile);
    }
    VFile::Close();
    m_streams.clear();
}
