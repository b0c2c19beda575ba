// VReader: the object behind a Tapescan handle: the file reader plus the play thread that paces records.
#pragma once

#include <windows.h>

#include <vector>

#include "PlayThreadBase.h"
#include "VRecFileReader.h"
#include "Tapescan.h"

class VReader : public VRecFileReader, public CPlayThreadBase
{
public:
    VReader(TapescanDataCallback pfnCallback, void* pUser);
    ~VReader() override;

    // Starts the read and play threads, which wait for a file and for Play: a thread takes long to start under
    // Wine on a busy machine, so they are started before the work of an open. FALSE when one cannot start.
    BOOL StartThreads();
    // Starts the threads unless they run, opens the file (the read thread starts reading ahead).
    BOOL Open(const char* pszPath);
    void Play();
    // Stops delivery; returns when the play thread holds no record. A record the play thread was waiting
    // to deliver is delivered first at the next Play. FALSE when the play thread was stopped, and when
    // called from the callback (the play thread cannot wait for itself).
    BOOL Pause();
    BOOL Seek(DWORD dwTime);
    BOOL Rewind();
    // Ends both threads and closes the file; FALSE (nothing done) when called from the callback.
    BOOL Close();

    DWORD ThreadProc2() override;

private:
    BOOL OnPlayThread() const;
    // Waits until the record of time dwTime is due; FALSE when a pause or stop came first.
    BOOL WaitUntilDue(DWORD dwTime);
    // Paces and delivers one record; FALSE (not delivered) when a pause or stop came first.
    BOOL Deliver(const BYTE* pRecord);
    // Delivers the data records of a queued chunk from its first one not yet delivered; FALSE when a pause
    // or stop came first, the chunk then starting at the record that was not delivered.
    BOOL DeliverChunk(CBuffer* pChunk);

    // The play thread's state, guarded by m_csPlay; m_cvPlay wakes the play thread, m_cvPlayIdle a pause.
    CRITICAL_SECTION m_csPlay;
    CONDITION_VARIABLE m_cvPlay;
    CONDITION_VARIABLE m_cvPlayIdle;
    BOOL m_bPlayStop;
    BOOL m_bPlay;     // playing
    BOOL m_bPlayIdle; // the play thread holds no record
    TapescanDataCallback m_pfnCallback;
    void* m_pUser;
    BOOL m_bHaveBaseTick;
    BOOL m_bHaveBaseTime;
    DWORD m_dwBaseTick;
    DWORD m_dwBaseTime;
    std::vector<CBuffer*> m_batch; // the play thread's chunks taken from the queue
};
