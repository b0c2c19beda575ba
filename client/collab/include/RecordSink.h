// CRecordSink: the only way into a conference recording file: every producer's records to its stream, one at a
// time under one lock, counted against the size limit.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "Flumecast.h"
#include "Glasscast.h"
#include "RecFormat.h"
#include "Sonoveil.h"
#include "TapeforgeApi.h"

class CRecordSink : public IMediaRecordSink, public IScreenRecordSink, public IStreamRecordSink
{
public:
    // Total payload bytes after which the owner is asked to begin a new file.
    static const uint64_t SIZE_LIMIT = 0x5fa00000;
    // The owner's window gets WM_RECORD_SIZE_LIMIT (2029) once the limit is passed; pApi NULL loads the
    // writer library beside the program.
    CRecordSink(HWND hNotify, const TapeforgeApi* pApi = NULL);

    // The media engine's (audio stream 2, video stream 3).
    void WriteAudio(uint32_t dwFlags, const void* pData, uint16_t wLength) override;
    void WriteVideo(uint32_t dwFlags, const void* pData, uint16_t wLength) override;

    // Does not close the file: the owner calls Close first.
    virtual ~CRecordSink();
    // Closes a file still open, then creates the file. TRUE when the writer made it.
    virtual BOOL Open(const char* pszPath);
    // Closes the file (after every record still queued is written); waits for a write under way.
    virtual void Close();
    virtual int SetFileDesc(const RecFileDesc* pDesc);
    virtual int AddStreamType(const RecStreamType* pType);
    // The main window's layout records (stream 6) and chat records (stream 8).
    virtual void WriteCommand(uint32_t dwFlags, const void* pData, uint16_t wLength);
    virtual void WriteChat(uint32_t dwFlags, const void* pData, uint16_t wLength);

    // The screen recorder's (stream 5); its other call is taken and ignored.
    void WriteData(uint32_t dwFlags, const void* pData, uint16_t wLength) override;
    void Notify(uint32_t, uint32_t, uint32_t, uint32_t) override {}

    // The stream engine's (stream 7): counted at its full length, stored only when the writer can take it.
    void WriteMedia(uint32_t dwFlags, const void* pData, uint32_t dwLength) override;

    bool IsOpen();
    uint64_t GetByteTotal();

private:
    void Write(uint16_t wStreamID, uint32_t dwFlags, const void* pData, uint32_t dwLength);

    CRITICAL_SECTION m_cs; // the writer handle during writes and Close, the byte total, the limit flag
    HWND m_hNotify;
    const TapeforgeApi* m_pApi;
    void* m_hWriter;
    uint64_t m_qwTotal;
    bool m_bLimitPosted;
};
