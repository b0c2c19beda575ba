// CWmvRecorder: a video window's local recording: its pictures and the conference audio into a video file.
#pragma once

#include <windows.h>
#include "Covenly.h"
#include "VideoRecorder.h"

// Called when the media engine starts: the first primary media object given carries the audio of every
// recorder. Called when it is released: the list is emptied and the object forgotten (it is destroyed
// with the engine; the next start gives the new one).
void InitWmvRecorders(ISonoveilMedia* pAudioMedia);
void ReleaseWmvRecorders();

// One recording at a time into "<folder>//Rec<w>x<h>_<local time>.wmv" through the writer Covenly.dll;
// a change of picture size ends the file and starts another with the new size in its name. Pictures come
// on the renderer's thread, audio on the media object's; every use of the writer handle (open, samples,
// close) is made under the one process-wide lock, so nothing is written to a closed file.
class CWmvRecorder : public IVideoRecorder
{
public:
    CWmvRecorder();
    // Does not close a file still open: the owner stops the recorder first.
    ~CWmvRecorder() override;

    BOOL Start(const BITMAPINFOHEADER* pFormat, const char* pszFolder) override;
    void Stop() override;
    void OnVideoFrame(void* pContext, int nWidth, int nHeight, const void* pData, int nLength) override;
    // One sample to the writer when a file is open (the caller holds the process-wide lock).
    void WriteSample(int nType, const void* pData, int nLength);

    BOOL IsOpen();
    // The block the writer was last given.
    const CovenlyParams& GetParams() const { return m_params; }

    // The local time the file names take (the system's by default; tests fix it).
    static void (*s_pfnNow)(SYSTEMTIME* pTime);

private:
    // Fills the path of the block for the current size and time; FALSE when it does not fit in 260 bytes
    // (nothing is recorded then).
    BOOL MakePath();
    // Opens the writer on the block; the lock is held.
    void OpenLocked();

    CovenlyParams m_params;
    int m_nWidth, m_nHeight;
    COVENLY_WRITER m_hWriter;
    char m_szFolder[MAX_PATH];
};
