// VReader: the play thread that hands each record to the caller's callback at its recorded time.
#include "VReader.h"
#include "ScopedGuards.h"

#include "Log.h"
#include "TickSource.h"

#include <string.h>

VReader::VReader(TapescanDataCallback pfnCallback, void* pUser)
    : m_bPlayStop(FALSE), m_bPlay(FALSE), m_bPlayIdle(TRUE), m_pfnCallback(pfnCallback), m_pUser(pUser),
      m_bHaveBaseTick(FALSE), m_bHaveBaseTime(FALSE), m_dwBaseTick(0), m_dwBaseTime(0)
{
    InitializeCriticalSection(&m_csPlay);
    InitializeConditionVariable(&m_cvPlay);
    InitializeConditionVariable(&m_cvPlayIdle);
}

VReader::~VReader()
{
    Close();
    DeleteCriticalSection(&m_csPlay);
}

BOOL VReader::OnPlayThread() const
{
    return CPlayThreadBase::m_hThread && GetCurrentThreadId() == CPlayThreadBase::m_dwThreadId;
}

BOOL VReader::StartThreads()
{
    return CPlayThreadBase::StartThread() && VRecFileReader::StartThread();
}

BOOL VReader::Open(const char* pszPath)
{
    return StartThreads() && VRecFileReader::Open(pszPath);
}

BOOL VReader::Close()
{
    if (OnPlayThread())
    {
        LogPrintf(3, "VReader::Close called from the data callback, ignored\n");
        return FALSE;
    }
    {
        CScopedLock lock(m_csPlay);
        m_bPlayStop = TRUE;
        WakeAllConditionVariable(&m_cvPlay);
        WakeAllConditionVariable(&m_cvPlayIdle);
    }
    CPlayThreadBase::JoinThread();
    VRecFileReader::Stop();
    return TRUE;
}

void VReader::Play()
{
    // Reading starts over from the first record only once the end of the previous pass has been
    // reported; before that the records of that pass are still on their way to the callback.
    EnableReading();
    CScopedLock lock(m_csPlay);
    if (!m_bPlay)
    {
        m_bHaveBaseTick = FALSE;
        m_bHaveBaseTime = FALSE;
        m_bPlay = TRUE;
        WakeAllConditionVariable(&m_cvPlay);
    }
}

BOOL VReader::Pause()
{
    if (OnPlayThread())
    {
        LogPrintf(3, "VReader::Pause called from the data callback, ignored\n");
        return FALSE;
    }
    CScopedLock lock(m_csPlay);
    m_bPlay = FALSE;
    WakeAllConditionVariable(&m_cvPlay); // ends a wait for a record's time
    while (!m_bPlayIdle && !m_bPlayStop)
        SleepConditionVariableCS(&m_cvPlayIdle, &m_csPlay, INFINITE);
    return !m_bPlayStop;
}

BOOL VReader::Seek(DWORD dwTime)
{
    LogPrintf(1, "Seek YYYYYYYYYYYYYYYYYYYYYYYtime:%d\n", (int)dwTime);
    if (!Pause())
        return FALSE;
    return SeekTime(dwTime);
}

BOOL VReader::Rewind()
{
    if (!Pause())
        return FALSE;
    return SeekTime(0);
}

BOOL VReader::WaitUntilDue(DWORD dwTime)
{
    // A record stamped before the base (a corrupt time) is due at once instead of in 49 days.
    LONG lDue = (LONG)(dwTime - m_dwBaseTime);
    CScopedLock lock(m_csPlay);
    for (;;)
    {
        if (m_bPlayStop || !m_bPlay)
            return FALSE;
        DWORD dwElapsed = BaseGetTickCount() - m_dwBaseTick;
        if (lDue <= 0 || dwElapsed >= (DWORD)lDue)
            return TRUE;
        // A test's clock need not follow time: it is read again every millisecond.
        DWORD dwWait = BaseTickIsSystem() ? (DWORD)lDue - dwElapsed : 1;
        SleepConditionVariableCS(&m_cvPlay, &m_csPlay, dwWait);
    }
}

BOOL VReader::Deliver(const BYTE* pRecord)
{
    RecDataRecordHead head;
    memcpy(&head, pRecord, sizeof(head));
    DWORD dwNow = BaseGetTickCount();
    if (!m_bHaveBaseTick)
    {
        m_dwBaseTick = dwNow;
        m_bHaveBaseTick = TRUE;
    }
    if (!m_bHaveBaseTime)
    {
        m_dwBaseTime = head.dwTime;
        m_bHaveBaseTime = TRUE;
    }
    if (head.dwTime == 0)
    {
        // Playback from the first record restarts the clock.
        m_dwBaseTime = 0;
        m_dwBaseTick = dwNow;
    }
    if (!WaitUntilDue(head.dwTime))
        return FALSE;
    if (m_pfnCallback)
        m_pfnCallback(m_pUser, head.wStreamID, head.dwFlags, pRecord + REC_DATA_HEAD_SIZE,
                      (int)(head.wLength - REC_DATA_HEAD_SIZE), head.dwTime);
    if (head.dwTime >= GetPlayDuration())
        LogPrintf(1, "VReader::ThreadProc2 time:%d,playduration:%d\n", (int)head.dwTime,
                  (int)GetPlayDuration());
    return TRUE;
}

BOOL VReader::DeliverChunk(CBuffer* pChunk)
{
    DWORD dwOffset = 0, dwPos = 0;
    GetChunkStart(pChunk, &dwOffset, &dwPos);
    const BYTE* pData = pChunk->GetData();
    const DWORD dwEnd = pChunk->GetLength();
    // The read thread queued whole records only, each at least as long as its head.
    for (DWORD dwAt = dwPos; dwAt + REC_DATA_HEAD_SIZE <= dwEnd;)
    {
        WORD wStreamID, wLength;
        memcpy(&wStreamID, pData + dwAt, 2);
        memcpy(&wLength, pData + dwAt + 2, 2);
        if (wStreamID != REC_STREAM_INDEX && !Deliver(pData + dwAt))
        {
            SetChunkStart(pChunk, dwOffset + (dwAt - dwPos), dwAt);
            return FALSE;
        }
        dwAt += wLength;
    }
    return TRUE;
}

DWORD VReader::ThreadProc2()
{
    for (;;)
    {
        {
            CScopedLock lock(m_csPlay);
            if (!m_bPlayIdle)
            {
                m_bPlayIdle = TRUE;
                WakeAllConditionVariable(&m_cvPlayIdle);
            }
            while (!m_bPlayStop && !m_bPlay)
                SleepConditionVariableCS(&m_cvPlay, &m_csPlay, INFINITE);
            if (m_bPlayStop)
                return 2;
            // Leaving the idle state is one step against Pause, so a pause that has returned is never
            // followed by a delivery.
            m_bPlayIdle = FALSE;
        }

        // Every record queued is taken at once and delivered in order.
        m_batch.clear();
        GetAllFilled(&m_batch, 1);
        if (m_batch.empty())
        {
            // The read thread marks the end only after queuing the last record. The end is looked at once,
            // and only after it was seen is the queue taken again: records queued between the first take
            // and the end's mark come before the end (looking at the end twice, a mark set between the two
            // looks reported the end ahead of a whole pass's records).
            if (!IsEndOfFile())
                continue;
            GetAllFilled(&m_batch, 0);
            if (m_batch.empty())
            {
                BOOL bPlaying = FALSE;
                {
                    CScopedLock lock(m_csPlay);
                    bPlaying = m_bPlay && !m_bPlayStop;
                }
                // Cleared first, so that the callback may ask to play again.
                if (bPlaying && TakeEndOfFile() && m_pfnCallback)
                    m_pfnCallback(m_pUser, 0, 0, NULL, 0, 0);
                continue;
            }
        }
        // Each chunk goes back once its records are delivered. Paused or stopped before a record was due:
        // that chunk, starting at that record, and the ones after it stay the next to deliver.
        size_t nDelivered = 0;
        while (nDelivered < m_batch.size() && DeliverChunk(m_batch[nDelivered]))
            PutFree(m_batch[nDelivered++]);
        if (nDelivered < m_batch.size())
        {
            std::vector<CBuffer*> rest(m_batch.begin() + nDelivered, m_batch.end());
            PutFilledFrontAll(rest);
        }
    }
}
