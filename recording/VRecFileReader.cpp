// VRecFileReader: header validation, the read thread's record parsing, and seeking through the index.
#include "VRecFileReader.h"
#include "ScopedGuards.h"

#include "Log.h"
#include "TickSource.h"

#include <stdlib.h>
#include <string.h>

VRecFileReader::VRecFileReader()
    : CBufferPool(POOL_BUFFERS, CHUNK_BUFFER_SIZE), m_bReadEnabled(false), m_bReadIdle(FALSE),
      m_bReadStop(FALSE), m_bEndOfFile(FALSE), m_dwParseOffset(0),
      m_dwPosition(0), m_dwFileSize(0), m_dwFirstBlockOffset(0), m_dwChainStart(0)
{
    memset(&m_header, 0, sizeof(m_header));
    InitializeCriticalSection(&m_csRead);
    InitializeConditionVariable(&m_cvRead);
    InitializeConditionVariable(&m_cvReadIdle);
    m_pIndexBuffer = static_cast<BYTE*>(malloc(REC_INDEX_BLOCK_SIZE));
}

VRecFileReader::~VRecFileReader()
{
    Stop();
    free(m_pIndexBuffer);
    DeleteCriticalSection(&m_csRead);
}

BOOL VRecFileReader::Open(const char* pszPath)
{
    // A thread started earlier waits until the file is parsed.
    if (!StartThread())
        return FALSE;
    int nResult = OpenAndParse(pszPath);
    if (nResult != PARSE_OK)
    {
        LogPrintf(3, "VRecFileReader::Open failed:%d,%s\n", nResult, pszPath);
        return FALSE;
    }
    CScopedLock lock(m_csRead);
    m_bReadEnabled = true;
    WakeAllConditionVariable(&m_cvRead);
    return TRUE;
}

int VRecFileReader::OpenAndParse(const char* pszPath)
{
    if (!m_pIndexBuffer)
        return OPEN_FAILED;
    if (!VFile::Open(pszPath, FALSE))
        return OPEN_FAILED;
    if (!GetFileSize(&m_dwFileSize, NULL))
        return OPEN_FAILED;
    m_dwPosition = 0;
    m_dwChainStart = 0;
    return ParseFile();
}

int VRecFileReader::ParseFile()
{
    m_dwPosition = 0;
    if (!SeekFile(0, NULL))
        return PARSE_SEEK_FAILED;
    uint32_t dwHeaderLength = 0;
    DWORD dwRead = 0;
    if (!Read(&dwHeaderLength, 4, &dwRead, NULL) || dwRead < 4)
        return PARSE_SHORT_LENGTH;
    if (dwHeaderLength > REC_MAX_HEADER_LENGTH)
        return PARSE_HEADER_TOO_LONG;
    BYTE header[HEADER_BUFFER_SIZE];
    if (!SeekFile(0, NULL))
        return PARSE_SEEK_FAILED;
    if (!Read(header, dwHeaderLength, &dwRead, NULL) || dwRead < dwHeaderLength)
        return PARSE_SHORT_HEADER;
    if (dwHeaderLength < REC_FIRST_STREAM_OFFSET)
        return PARSE_HEADER_TOO_SHORT;
    m_dwPosition = dwHeaderLength;
    memcpy(&m_header, header, sizeof(m_header));

    m_streams.clear();
    DWORD dwOffset = REC_HEADER_SIZE;
    while (dwHeaderLength - dwOffset >= REC_STREAM_RECORD_SIZE)
    {
        RecStreamRecord rec;
        memcpy(&rec, header + dwOffset, sizeof(rec));
        if (rec.wStreamID != REC_STREAM_INDEX)
        {
            rec.szDesc[sizeof(rec.szDesc) - 1] = '\0';
            m_streams[rec.wStreamID] = rec;
        }
        dwOffset += REC_STREAM_RECORD_SIZE;
    }
    if (dwOffset != dwHeaderLength)
        return PARSE_BAD_STREAM_RECORDS;

    if (!Read(m_pIndexBuffer, REC_INDEX_BLOCK_SIZE, &dwRead, NULL) || dwRead < REC_INDEX_BLOCK_SIZE)
        return PARSE_SHORT_INDEX;
    RecIndexBlockHead head;
    memcpy(&head, m_pIndexBuffer, sizeof(head));
    if (head.wType != 1 || !LoadIndexBlock(m_pIndexBuffer))
        return PARSE_BAD_INDEX;

    // The first index block sits at the header length the file states; the data follows it.
    m_dwFirstBlockOffset = dwHeaderLength;
    m_dwParseOffset = GetFirstDataOffset();
    m_blockOffsets.insert(m_dwFirstBlockOffset);
    m_dwChainStart = head.dwNext ? head.dwNext : m_dwFirstBlockOffset;
    if (m_dwChainStart < m_dwFirstBlockOffset || m_dwChainStart > m_dwFileSize)
        return PARSE_BAD_CHAIN;
    return PARSE_OK;
}

BOOL VRecFileReader::LoadIndexBlock(const BYTE* pBlock)
{
    RecIndexBlockHead head;
    memcpy(&head, pBlock, sizeof(head));
    if (m_blocks.count(head.dwNext))
        return TRUE;
    m_blocks[head.dwNext] = head;
    if (head.dwNext)
        m_blockOffsets.insert(head.dwNext);
    if (head.wCount > REC_INDEX_MAX_ENTRIES)
        return FALSE;
    const BYTE* p = pBlock + sizeof(head);
    for (WORD i = 0; i < head.wCount; i++, p += sizeof(RecIndexEntry))
    {
        RecIndexEntry entry;
        memcpy(&entry, p, sizeof(entry));
        m_entries[entry.dwSeq] = entry;
    }
    return TRUE;
}

void VRecFileReader::Stop()
{
    {
        CScopedLock lock(m_csRead);
        m_bReadStop = TRUE;
        WakeAllConditionVariable(&m_cvRead);
    }
    CBufferPool::Stop();
    JoinThread();
    VFile::Close();
    m_streams.clear();
    m_blocks.clear();
    m_entries.clear();
    m_blockOffsets.clear();
}

DWORD VRecFileReader::ThreadProc()
{
    DWORD dwResult = ReadLoop();
    // An ended read thread holds nothing, so a seek waiting for it to be idle goes on.
    CScopedLock lock(m_csRead);
    m_bReadIdle = TRUE;
    WakeAllConditionVariable(&m_cvReadIdle);
    return dwResult;
}

DWORD VRecFileReader::ReadLoop()
{
    for (;;)
    {
        {
            // Leaving the idle state is one step against a seek's disabling reading, so a seek that has seen
            // the thread idle never runs beside a read.
            CScopedLock lock(m_csRead);
            m_bReadIdle = TRUE;
            WakeAllConditionVariable(&m_cvReadIdle);
            while (!m_bReadStop && !m_bReadEnabled)
                SleepConditionVariableCS(&m_cvRead, &m_csRead, INFINITE);
            if (m_bReadStop)
                return 100;
            m_bReadIdle = FALSE;
        }

        // The next chunk: as much of the file as fits, read straight into the buffer that is queued, then
        // the rest of the record the read ended inside, so that the chunk ends at a record boundary.
        CBuffer* pChunk = GetFree(INFINITE);
        if (!pChunk)
            return 1;
        BYTE* pData = pChunk->GetData() + QUEUE_PREFIX;
        DWORD dwRead = 0;
        if (!Read(pData, CHUNK_SIZE, &dwRead, NULL))
        {
            PutFree(pChunk);
            return 1;
        }
        if (dwRead == 0)
        {
            // End of file (a record cut short by it was dropped with the chunk before): reading waits at
            // the first record.
            PutFree(pChunk);
            m_dwParseOffset = GetFirstDataOffset();
            if (!SeekFile(GetFirstDataOffset(), NULL))
                return 2;
            CScopedLock lock(m_csRead);
            m_bEndOfFile = TRUE;
            m_bReadEnabled = false;
            continue;
        }
        {
            CScopedLock lock(m_csRead);
            m_bEndOfFile = FALSE;
        }
        DWORD dwTotal = dwRead;
        DWORD dwConsumed = 0;
        int nData = 0;
        int nComplete = ParseChunk(pData, dwTotal, m_dwParseOffset, &dwConsumed, &nData)
                            ? CompleteChunk(pData, &dwTotal, &dwConsumed, &nData)
                            : COMPLETE_BAD_RECORD;
        if (nComplete == COMPLETE_READ_FAILED)
        {
            PutFree(pChunk);
            return 1;
        }
        // The whole records before a corrupt one are still delivered.
        if (nData > 0)
        {
            SetChunkStart(pChunk, m_dwParseOffset, QUEUE_PREFIX);
            pChunk->SetLength(QUEUE_PREFIX + dwConsumed);
            PutFilled(pChunk);
        }
        else
            PutFree(pChunk);
        m_dwParseOffset += dwConsumed;
        if (nComplete == COMPLETE_BAD_RECORD)
        {
            if (!IsStopped())
                LogPrintf(3, "VRecFileReader::ThreadProc HandleData 3\n");
            return 3;
        }
    }
}

int VRecFileReader::CompleteChunk(BYTE* pData, DWORD* pdwTotal, DWORD* pdwConsumed, int* pnData)
{
    DWORD dwExtra = 0; // bytes read after the chunk's own read
    while (*pdwConsumed < *pdwTotal)
    {
        // First the 6 bytes that hold the record's length, then the rest of the record.
        const DWORD dwHave = *pdwTotal - *pdwConsumed;
        const BOOL bHead = dwHave >= 6;
        WORD wLength = 0;
        if (bHead)
        {
            memcpy(&wLength, pData + *pdwConsumed + 2, 2);
            // Shorter than its own head: not a record.
            if (wLength < REC_DATA_HEAD_SIZE || wLength <= dwHave)
                return COMPLETE_BAD_RECORD;
        }
        const DWORD dwNeed = bHead ? (DWORD)wLength - dwHave : 6 - dwHave;
        DWORD dwRead = 0;
        if (!Read(pData + *pdwTotal, dwNeed, &dwRead, NULL))
            return COMPLETE_READ_FAILED;
        *pdwTotal += dwRead;
        if (dwRead < dwNeed)
        {
            // The file ends inside the record. A record whose bytes all came with the chunk's own read is
            // dropped at the end of the file; one whose rest was read after it and which is still longer
            // than all the bytes at hand is no record.
            if (dwExtra + dwRead == 0 || *pdwTotal - *pdwConsumed < 6)
                return COMPLETE_CUT;
            return COMPLETE_BAD_RECORD;
        }
        dwExtra += dwRead;
        if (!bHead)
            continue;
        // The record is whole now: the chunk ends with it.
        DWORD dwMore = 0;
        int nMore = 0;
        BOOL bOk = ParseChunk(pData + *pdwConsumed, *pdwTotal - *pdwConsumed, m_dwParseOffset + *pdwConsumed,
                              &dwMore, &nMore);
        *pdwConsumed += dwMore;
        *pnData += nMore;
        if (!bOk)
            return COMPLETE_BAD_RECORD;
    }
    return COMPLETE_OK;
}

void VRecFileReader::GetChunkStart(const CBuffer* pChunk, DWORD* pdwOffset, DWORD* pdwPos)
{
    memcpy(pdwOffset, pChunk->GetData(), 4);
    memcpy(pdwPos, pChunk->GetData() + 4, 4);
}

void VRecFileReader::SetChunkStart(CBuffer* pChunk, DWORD dwOffset, DWORD dwPos)
{
    memcpy(pChunk->GetData(), &dwOffset, 4);
    memcpy(pChunk->GetData() + 4, &dwPos, 4);
}

BOOL VRecFileReader::ParseChunk(const BYTE* pData, DWORD dwTotal, DWORD dwOffset, DWORD* pdwConsumed,
                                int* pnData)
{
    *pdwConsumed = 0;
    *pnData = 0;
    while (dwTotal - *pdwConsumed >= 6)
    {
        const BYTE* pRecord = pData + *pdwConsumed;
        RecDataRecordHead head;
        memcpy(&head.wStreamID, pRecord, 2);
        memcpy(&head.wLength, pRecord + 2, 2);
        DWORD dwLength = head.wLength;
        // Shorter than its own head: not a record; parsing could not advance past it.
        if (dwLength < REC_DATA_HEAD_SIZE)
            return FALSE;
        if (dwLength > dwTotal - *pdwConsumed)
        {
            // Longer than every byte at hand (a chunk is larger than any record): the read came short of
            // it at the end of the file, and the file is no recording.
            if (dwLength > dwTotal)
                return FALSE;
            break; // the rest comes with the next chunk
        }
        if (head.wStreamID == REC_STREAM_INDEX)
        {
            if (dwLength != REC_INDEX_BLOCK_SIZE || !LoadIndexBlock(pRecord))
                return FALSE;
            m_blockOffsets.insert(dwOffset + *pdwConsumed);
        }
        else
            ++*pnData;
        *pdwConsumed += dwLength;
    }
    return TRUE;
}

void VRecFileReader::EnableReading()
{
    CScopedLock lock(m_csRead);
    if (!m_bEndOfFile)
    {
        m_bReadEnabled = true;
        WakeAllConditionVariable(&m_cvRead);
    }
}

BOOL VRecFileReader::IsEndOfFile()
{
    CScopedLock lock(m_csRead);
    return m_bEndOfFile;
}

BOOL VRecFileReader::TakeEndOfFile()
{
    CScopedLock lock(m_csRead);
    BOOL bWasSet = m_bEndOfFile;
    m_bEndOfFile = FALSE;
    return bWasSet;
}

BOOL VRecFileReader::ReturnFilledBuffers(DWORD* pdwFirstOffset)
{
    BOOL bAny = FALSE;
    CBuffer* pBuffer;
    while ((pBuffer = GetFilled(0)) != NULL)
    {
        DWORD dwPos = 0;
        if (!bAny)
            GetChunkStart(pBuffer, pdwFirstOffset, &dwPos);
        bAny = TRUE;
        PutFree(pBuffer);
    }
    return bAny;
}

BOOL VRecFileReader::SeekTime(DWORD dwTime)
{
    // Stop the read thread at a record boundary. Taking the queued records back frees a read thread that
    // waits for a buffer; the first of them is the first record not yet delivered.
    {
        CScopedLock lock(m_csRead);
        m_bReadEnabled = false;
    }
    DWORD dwResume = 0;
    BOOL bHaveResume = ReturnFilledBuffers(&dwResume);
    BOOL bEndPending = FALSE;
    {
        CScopedLock lock(m_csRead);
        for (;;)
        {
            // Records the read thread queues before it sees the seek are taken back while waiting, so it
            // never waits for a buffer while the seek waits for it.
            DWORD dwLate = 0;
            if (ReturnFilledBuffers(&dwLate) && !bHaveResume)
            {
                dwResume = dwLate;
                bHaveResume = TRUE;
            }
            if (m_bReadIdle)
                break;
            SleepConditionVariableCS(&m_cvReadIdle, &m_csRead, 5);
        }
        // Nothing queued: reading resumes with the bytes not yet parsed, or, when the end of the file was
        // reached and not reported yet, the end is what comes next.
        bEndPending = !bHaveResume && m_bEndOfFile;
        if (!bHaveResume)
            dwResume = m_dwParseOffset;
        m_bEndOfFile = FALSE;
    }

    if (!SeekPosInPlayIndex(dwTime))
    {
        LogPrintf(1, "VRecFileReader::SeekTime 4\n");
        // Reading stays disabled until the next Play, which resumes where delivery stopped.
        if (bEndPending)
        {
            m_dwParseOffset = GetFirstDataOffset();
            SeekFile(m_dwParseOffset, NULL);
            CScopedLock lock(m_csRead);
            m_bEndOfFile = TRUE;
        }
        else
        {
            m_dwParseOffset = dwResume;
            SeekFile(dwResume, NULL);
        }
        return FALSE;
    }
    m_dwParseOffset = m_dwPosition;
    {
        CScopedLock lock(m_csRead);
        m_bReadEnabled = true;
        WakeAllConditionVariable(&m_cvRead);
    }
    LogPrintf(1, "VRecFileReader::SeekTime 6,playtime:%d,pos:%d\n", (int)dwTime, (int)m_dwPosition);
    return TRUE;
}

BOOL VRecFileReader::IsDataOffset(DWORD dwOffset) const
{
    if (dwOffset < GetFirstDataOffset() || dwOffset > m_dwFileSize)
        return FALSE;
    // The last block starting at or before the offset: the offset may be its start, not inside it.
    auto it = m_blockOffsets.upper_bound(dwOffset);
    if (it == m_blockOffsets.begin())
        return TRUE;
    --it;
    return dwOffset == *it || dwOffset - *it >= REC_INDEX_BLOCK_SIZE;
}

BOOL VRecFileReader::SeekPosInPlayIndex(DWORD dwTime)
{
    DWORD dwTarget = GetFirstDataOffset();
    if (dwTime != 0)
    {
        if (!FindIndexBlock(dwTime))
            return FALSE;
        BOOL bFound = FALSE;
        for (const auto& item : m_entries)
        {
            const RecIndexEntry& e = item.second;
            // An entry whose offset is not where records lie (a corrupt index) does not cover its time.
            if (e.dwFrom <= dwTime && dwTime <= e.dwTo && IsDataOffset(e.dwOffset))
            {
                LogPrintf(1,
                          "VRecFileReader::SeekPosInPlayIndex "
                          "UUUUUindex:%d,PlayTime:%d,Time:%d,%d,LastPosition:%d,tickcount:%d\n",
                          (int)e.dwSeq, (int)dwTime, (int)e.dwFrom, (int)e.dwTo, (int)e.dwOffset,
                          (int)BaseGetTickCount());
                dwTarget = e.dwOffset;
                bFound = TRUE;
                break;
            }
        }
        if (!bFound)
            LogPrintf(1, "VRecFileReader::SeekPosInPlayIndex 6,嗷嗷no find seek pos,PlayTime:%d\n",
                      (int)dwTime);
    }
    if (!SeekFile(dwTarget, NULL))
        return FALSE;
    m_dwPosition = dwTarget;
    return TRUE;
}

BOOL VRecFileReader::FindIndexBlock(DWORD dwTime)
{
    for (const auto& item : m_blocks)
    {
        if (item.second.dwStart <= dwTime && dwTime <= item.second.dwEnd)
            return TRUE;
    }
    if (m_dwFileSize == 0)
        return FALSE;
    // Blocks follow each other forwards; a chain that points backwards, at itself or past the end of the
    // file is corrupt, and the walk ends after as many steps as the file has room for blocks.
    DWORD dwOffset = m_dwChainStart;
    DWORD dwSteps = m_dwFileSize / REC_INDEX_BLOCK_SIZE + 1;
    while (dwSteps--)
    {
        RecIndexBlockHead head;
        DWORD dwRead = 0;
        if (!SeekFile(dwOffset, NULL) || !Read(&head, sizeof(head), &dwRead, NULL) || dwRead < sizeof(head))
            return FALSE;
        m_blockOffsets.insert(dwOffset);
        if (head.dwStart <= dwTime && dwTime <= head.dwEnd)
        {
            if (!SeekFile(dwOffset, NULL) || !Read(m_pIndexBuffer, REC_INDEX_BLOCK_SIZE, &dwRead, NULL) ||
                dwRead < REC_INDEX_BLOCK_SIZE)
                return FALSE;
            RecIndexBlockHead full;
            memcpy(&full, m_pIndexBuffer, sizeof(full));
            if (full.dwSize != REC_INDEX_BLOCK_SIZE)
                return FALSE;
            return LoadIndexBlock(m_pIndexBuffer);
        }
        DWORD dwNext = head.dwNext;
        if (dwNext == 0 || dwNext <= dwOffset || dwNext > m_dwFileSize)
            return FALSE;
        dwOffset = dwNext;
    }
    return FALSE;
}
