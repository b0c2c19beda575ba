// VRecFileReader: header validation, the read thread's record parsing, and seeking through the index.
#include "VRecFileReader.h"
#include "ScopedGuards.h"

#include "Log.h"
#include "TickSource.h"

#include <stdlib.h>
#include <string.h>

VRecFileReader::VRecFileReader()
    : CBufferPool(POOL_BUFFERS, RECORD_BUFFER_SIZE), m_dwPending(0), m_dwPosition(0), m_dwFileSize(0),
      m_dwFirstBlockOffset(0), m_dwChainStart(0)
{
    memset(&m_header, 0, sizeof(m_header));
    m_hReadEnable = CreateEventA(NULL, TRUE, TRUE, NULL);
    m_hReadIdle = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hReadStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hEndOfFile = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_pReadBuffer = static_cast<BYTE*>(malloc(READ_BUFFER_SIZE));
    m_pIndexBuffer = static_cast<BYTE*>(malloc(REC_INDEX_BLOCK_SIZE));
    InitializeCriticalSection(&m_csRead);
}

VRecFileReader::~VRecFileReader()
{
    Stop();
    CloseHandle(m_hReadEnable);
    CloseHandle(m_hReadIdle);
    CloseHandle(m_hReadStop);
    CloseHandle(m_hEndOfFile);
    free(m_pReadBuffer);
    free(m_pIndexBuffer);
    DeleteCriticalSection(&m_csRead);
}

BOOL VRecFileReader::Open(const char* pszPath)
{
    int nResult = OpenAndParse(pszPath);
    if (nResult != PARSE_OK)
    {
        LogPrintf(3, "VRecFileReader::Open failed:%d,%s\n", nResult, pszPath);
        return FALSE;
    }
    return StartThread();
}

int VRecFileReader::OpenAndParse(const char* pszPath)
{
    if (!m_pReadBuffer || !m_pIndexBuffer || !m_hReadEnable || !m_hReadIdle || !m_hReadStop || !m_hEndOfFile)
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
    SetEvent(m_hReadStop);
    CBufferPool::Stop();
    JoinThread();
    VFile::Close();
    m_streams.clear();
    m_blocks.clear();
    m_entries.clear();
}

DWORD VRecFileReader::ThreadProc()
{
    DWORD dwResult = ReadLoop();
    // An ended read thread holds nothing, so a seek waiting for it to be idle goes on.
    SetEvent(m_hReadIdle);
    return dwResult;
}

DWORD VRecFileReader::ReadLoop()
{
    for (;;)
    {
        SetEvent(m_hReadIdle);
        HANDLE handles[2] = {m_hReadStop, m_hReadEnable};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return 100;
        // Leaving the idle state is one step against a seek's disabling reading, so a seek that has seen
        // the thread idle never runs beside a read.
        BOOL bEnabled = FALSE;
        {
            CScopedLock lock(m_csRead);
            bEnabled = IsSet(m_hReadEnable);
            if (bEnabled)
                ResetEvent(m_hReadIdle);
        }
        if (!bEnabled)
            continue;

        DWORD dwRead = 0;
        if (!Read(m_pReadBuffer + m_dwPending, READ_BUFFER_SIZE - m_dwPending, &dwRead, NULL))
            return 1;
        if (dwRead == 0)
        {
            // End of file: what is pending is a record cut short; reading waits at the first record.
            m_dwPending = 0;
            if (!SeekFile(GetFirstDataOffset(), NULL))
                return 2;
            {
                CScopedLock lock(m_csRead);
                SetEvent(m_hEndOfFile);
                ResetEvent(m_hReadEnable);
            }
            continue;
        }
        ResetEvent(m_hEndOfFile);
        m_dwPending += dwRead;
        DWORD dwConsumed = 0;
        if (!HandleData(m_pReadBuffer, m_dwPending, &dwConsumed))
        {
            if (!IsSet(m_hReadStop))
                LogPrintf(3, "VRecFileReader::ThreadProc HandleData 3\n");
            return 3;
        }
        m_dwPending -= dwConsumed;
        memmove(m_pReadBuffer, m_pReadBuffer + dwConsumed, m_dwPending);
    }
}

BOOL VRecFileReader::HandleData(const BYTE* pBuffer, DWORD dwTotal, DWORD* pdwConsumed)
{
    *pdwConsumed = 0;
    while (dwTotal - *pdwConsumed >= 6)
    {
        if (!IsSet(m_hReadEnable))
        {
            ReturnFilledBuffers(); // a seek has begun
            return TRUE;
        }
        const BYTE* pRecord = pBuffer + *pdwConsumed;
        RecDataRecordHead head;
        memcpy(&head.wStreamID, pRecord, 2);
        memcpy(&head.wLength, pRecord + 2, 2);
        DWORD dwLength = head.wLength;
        // Shorter than its own head: not a record; parsing could not advance past it.
        if (dwLength < REC_DATA_HEAD_SIZE)
            return FALSE;
        if (dwLength > dwTotal - *pdwConsumed)
        {
            if (dwLength > dwTotal)
                return FALSE;
            break; // the rest waits for more data
        }
        if (head.wStreamID == REC_STREAM_INDEX)
        {
            if (dwLength != REC_INDEX_BLOCK_SIZE || !LoadIndexBlock(pRecord))
                return FALSE;
        }
        else
        {
            CBuffer* pOut = GetFree(INFINITE);
            if (!pOut)
                return FALSE;
            pOut->Assign(pRecord, dwLength);
            PutFilled(pOut);
        }
        *pdwConsumed += dwLength;
    }
    return TRUE;
}

void VRecFileReader::EnableReading()
{
    CScopedLock lock(m_csRead);
    if (!IsSet(m_hEndOfFile))
        SetEvent(m_hReadEnable);
}

void VRecFileReader::ReturnFilledBuffers()
{
    CBuffer* pBuffer;
    while ((pBuffer = GetFilled(0)) != NULL)
        PutFree(pBuffer);
}

BOOL VRecFileReader::SeekTime(DWORD dwTime)
{
    {
        CScopedLock lock(m_csRead);
        ResetEvent(m_hReadEnable);
    }
    ReturnFilledBuffers();
    WaitForSingleObject(m_hReadIdle, INFINITE);
    // The read thread may have queued one more record before it saw the seek.
    ReturnFilledBuffers();
    // An end reached before the seek is not the end of reading from the new position.
    ResetEvent(m_hEndOfFile);

    LARGE_INTEGER zero = {}, current = {};
    BOOL bHaveCurrent = m_hFile && SetFilePointerEx(m_hFile, zero, &current, FILE_CURRENT);
    if (!SeekPosInPlayIndex(dwTime))
    {
        LogPrintf(1, "VRecFileReader::SeekTime 4\n");
        // Reading resumes where it stopped, at a record boundary, once playback is asked for again.
        if (bHaveCurrent)
            SetFilePointerEx(m_hFile, current, NULL, FILE_BEGIN);
        return FALSE;
    }
    m_dwPending = 0;
    SetEvent(m_hReadEnable);
    LogPrintf(1, "VRecFileReader::SeekTime 6,playtime:%d,pos:%d\n", (int)dwTime, (int)m_dwPosition);
    return TRUE;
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
            if (e.dwFrom <= dwTime && dwTime <= e.dwTo)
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
