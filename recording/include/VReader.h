// VReader: the object behind a Tapescan handle: the file reader plus the play thread that paces records.
#pragma once

#include <windows.h>

#include "PlayThreadBase.h"
#include "VRecFileReader.h"
#include "Tapescan.h"

class VReader : public VRecFileReader, public CPlayThreadBase
{
public:
    VReader(TapescanDataCallback pfnCallback, void* pUser);
    ~VReader() override;

    // Opens the file (the read thread starts reading ahead) and starts the play thread.
    BOOL Open(const char* pszPath);
    void Play();
    // Stops delivery; returns when the play thread holds no record. FALSE when the play thread was stopped.
    BOOL Pause();
    BOOL Seek(DWORD dwTime);
    BOOL Rewind();
    // Ends both threads and closes the file.
    void Close();

    DWORD ThreadProc2() override;

private:
    HANDLE m_hPlayStop;
    HANDLE m_hPlay;            // playing
    HANDLE m_hPlayIdle;        // the play thread holds no record
    CRITICAL_SECTION m_csPlay; // orders the play thread's taking a record against Pause and Play
    TapescanDataCallback m_pfnCallback;
    void* m_pUser;
    BOOL m_bHaveBaseTick;
    BOOL m_bHaveBaseTime;
    DWORD m_dwBaseTick;
    DWORD m_dwBaseTime;
};
