// Tapescan.dll: the recording reader library's exported functions.
#include "Tapescan.h"

#include "LibraryLog.h"
#include "VReader.h"

#include <string.h>

namespace
{
// Every handle from TapescanOpen is a VReader pointer, so each export converts it back here.
VReader* AsReader(void* hReader)
{
    return static_cast<VReader*>(hReader);
}
} // namespace

extern "C"
{

    // A null path still opens the library log before returning NULL.
    void* WINAPI TapescanOpen(const char* pszPath, TapescanDataCallback pfnCallback, void* pUser)
    {
        if (!pszPath)
        {
            OpenLibraryLog("Tapescan.log");
            return NULL;
        }
        // The reader's threads start first and wait: their start overlaps the log's opening and the parse.
        VReader* pReader = new VReader(pfnCallback, pUser);
        pReader->StartThreads();
        OpenLibraryLog("Tapescan.log");
        // A failed open is followed by Close, which joins the threads started above before the
        // reader is deleted.
        if (!pReader->Open(pszPath))
        {
            pReader->Close();
            delete pReader;
            return NULL;
        }
        return pReader;
    }

    // Reports the reader's play duration in milliseconds, narrowed to int.
    int WINAPI TapescanGetPlayDuration(void* hReader, int* pnMs)
    {
        if (!hReader || !pnMs)
            return 0;
        *pnMs = (int)AsReader(hReader)->GetPlayDuration();
        return 1;
    }

    int WINAPI TapescanGetFileDesc(void* hReader, RecFileDesc* pDesc)
    {
        if (!hReader || !pDesc)
            return 0;
        const RecFileHeader& header = AsReader(hReader)->GetHeader();
        pDesc->layoutVersion = header.dwLayoutVersion;
        // The text fields are copied by the destination's size, so they rely on the header fields
        // being at least that large.
        memcpy(pDesc->text, header.szText, sizeof(pDesc->text));
        pDesc->ConfID = header.dwConfID;
        memcpy(pDesc->ConfName, header.szConfName, sizeof(pDesc->ConfName));
        pDesc->reserved = header.dwReserved;
        return 1;
    }

    int WINAPI TapescanGetStreamCount(void* hReader, short* pnCount)
    {
        if (!hReader || !pnCount)
            return 0;
        *pnCount = (short)AsReader(hReader)->GetStreams().size();
        return 1;
    }

    int WINAPI TapescanGetStreamType(void* hReader, WORD wIndex, RecStreamType* pType)
    {
        if (!hReader || !pType)
            return 0;
        const auto& streams = AsReader(hReader)->GetStreams();
        // Indexes start at 1. An index of 0 or one past the count returns 0.
        if (wIndex == 0 || wIndex > streams.size())
            return 0;
        auto it = streams.begin();
        // The container is walked from its start, so index 1 is its first element in iteration
        // order.
        for (WORD i = 1; i < wIndex; i++)
            ++it;
        pType->wStreamID = it->second.wStreamID;
        memcpy(pType->szDesc, it->second.szDesc, sizeof(pType->szDesc));
        return 1;
    }

    int WINAPI TapescanPlay(void* hReader)
    {
        if (!hReader)
            return 0;
        AsReader(hReader)->Play();
        return 1;
    }

    int WINAPI TapescanSeek(void* hReader, int nMs)
    {
        if (!hReader)
            return 0;
        // Seek first pauses and waits until the play thread is idle. A negative nMs is cast to a
        // large unsigned time.
        return AsReader(hReader)->Seek((DWORD)nMs) ? 1 : 0;
    }

    int WINAPI TapescanPause(void* hReader)
    {
        if (!hReader)
            return 0;
        // Returns 0 when called from the data callback or when the reader is stopping.
        return AsReader(hReader)->Pause() ? 1 : 0;
    }

    int WINAPI TapescanRewind(void* hReader)
    {
        if (!hReader)
            return 0;
        // Rewind pauses, then seeks to time 0. Playback resumes only after TapescanPlay.
        return AsReader(hReader)->Rewind() ? 1 : 0;
    }

    void WINAPI TapescanClose(void* hReader)
    {
        if (!hReader)
            return;
        // The reader is deleted only after Close has joined the play thread and stopped reading.
        VReader* pReader = AsReader(hReader);
        if (!pReader->Close())
            return; // called from the data callback: the reader stays open
        delete pReader;
    }

} // extern "C"
