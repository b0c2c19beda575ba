// VReader: the play thread that hands each record to the caller's callback at its recorded time.
#include "VReader.h"
#include "ScopedGuards.h"

#include "Log.h"
#include "TickSource.h"

#include <string.h>

VReader::VReader(TapescanDataCallback pfnCallback, void* pUser)
    : m_pfnCallback(pfnCallback), m_pUser(pUser), m_bHaveBaseTick(FALSE), m_bHaveBaseTime(FALSE),
      m_dwBaseTick(0), m_dwBaseTime(0)
{
    m_hPlayStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hPlay = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hPlayIdle = CreateEventA(NULL, TRUE, TRUE, NULL);
    InitializeCriticalSection(&m_csPlay);
}

VReader::~VReader()
{
    Close();
    CloseHandle(m_hPlayStop);
    CloseHandle(m_hPlay);
    CloseHandle(m_hPlayIdle);
    DeleteCriticalSection(&m_csPlay);
}

BOOL VReader::Open(const char* pszPath)
{
    if (!m_hPlayStop || !m_hPlay || !m_hPlayIdle)
        return FALSE;
    if (!VRecFileReader::Open(pszPath))
        return FALSE;
    return CPlayThreadBase::StartThread();
}

void VReader::Close()
{
    SetEvent(m_hPlayStop);
    CPlayThreadBase::JoinThread();
    VRecFileReader::Stop();
}

void VReader::Play()
{
    // Reading starts over from the first record only once the end of the previous pass has been
    // reported; before that the records of that pass are still on their way to the callback.
    EnableReading();
    CScopedLock lock(m_csPlay);
    if (!IsSet(m_hPlay))
    {
        m_bHaveBaseTick = FALSE;
        m_bHaveBaseTime = FALSE;
        SetEvent(m_hPlay);
    }
}

BOOL VReader::Pause()
{
    {
        CScopedLock lock(m_csPlay);
        ResetEvent(m_hPlay);
    }
    HANDLE handles[2] = {m_hPlayStop, m_hPlayIdle};
    return WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1;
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

DWORD VReader::ThreadProc2()
{
    for (;;)
    {
        SetEvent(m_hPlayIdle);
        HANDLE handles[2] = {m_hPlayStop, m_hPlay};
        if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            return 2;
        // Taking a record and leaving the idle state is one step against Pause, so a pause that has
        // returned is never followed by a delivery.
        BOOL bPlaying = FALSE;
        {
            CScopedLock lock(m_csPlay);
            bPlaying = IsSet(m_hPlay);
            if (bPlaying)
                ResetEvent(m_hPlayIdle);
        }
        if (!bPlaying)
            continue;

        CBuffer* pBuffer = GetFilled(1);
        if (!pBuffer)
        {
            if (IsSet(m_hEndOfFile) && m_pfnCallback)
            {
                ResetEvent(m_hEndOfFile); // first, so that the callback may ask to play again
                m_pfnCallback(m_pUser, 0, 0, NULL, 0, 0);
            }
            continue;
        }

        RecDataRecordHead head;
        memcpy(&head, pBuffer->GetData(), sizeof(head));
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

        // A record stamped before the base (a corrupt time) is due at once instead of in 49 days.
        BOOL bStopped = FALSE;
        LONG lDue = (LONG)(head.dwTime - m_dwBaseTime);
        while (lDue > 0 && BaseGetTickCount() - m_dwBaseTick < (DWORD)lDue)
        {
            if (WaitForSingleObject(m_hPlayStop, 1) == WAIT_OBJECT_0)
            {
                bStopped = TRUE;
                break;
            }
        }
        if (!bStopped && m_pfnCallback)
            m_pfnCallback(m_pUser, head.wStreamID, head.dwFlags, pBuffer->GetData() + REC_DATA_HEAD_SIZE,
                          (int)(head.wLength - REC_DATA_HEAD_SIZE), head.dwTime);
        PutFree(pBuffer);
        if (head.dwTime >= GetPlayDuration())
            LogPrintf(1, "VReader::ThreadProc2 time:%d,playduration:%d\n", (int)head.dwTime,
                      (int)GetPlayDuration());
    }
}
