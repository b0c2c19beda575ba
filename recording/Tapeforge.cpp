// Tapeforge.dll: the recording writer library's exported functions.
#include "Tapeforge.h"

#include "LibraryLog.h"
#include "RecFileWriter.h"

extern "C"
{

    // Each call opens the library log, even when it then returns NULL for a null path. The handle
    // given out is the CRecFileWriter pointer itself. When Start fails, Stop still runs to end any
    // thread and file it began before the delete.
    void* WINAPI TapeforgeCreate(const char* pszPath)
    {
        OpenLibraryLog("Tapeforge.log");
        if (!pszPath)
            return NULL;
        CRecFileWriter* pWriter = new CRecFileWriter;
        if (!pWriter->Start(pszPath))
        {
            pWriter->Stop();
            delete pWriter;
            return NULL;
        }
        return pWriter;
    }

    // Returns 1 only if the writer accepted the description. SetDesc refuses once any record has
    // been queued, so this must come before the first TapeforgeWriteData.
    int WINAPI TapeforgeSetFileDesc(void* hWriter, const RecFileDesc* pDesc)
    {
        if (!hWriter || !pDesc)
            return 0;
        return static_cast<CRecFileWriter*>(hWriter)->SetDesc(pDesc) ? 1 : 0;
    }

    // The same ordering rule as the description applies: a stream can be added only before the
    // first record is queued.
    int WINAPI TapeforgeAddStreamType(void* hWriter, const RecStreamType* pType)
    {
        if (!hWriter || !pType)
            return 0;
        return static_cast<CRecFileWriter*>(hWriter)->AddStream(pType) ? 1 : 0;
    }

    // Returns the payload length queued, or 0 when refused. A zero-length payload also returns 0,
    // so a 0 result alone does not show a failure.
    int WINAPI TapeforgeWriteData(void* hWriter, WORD wStreamID, DWORD dwFlags, const void* pData,
                                  WORD wLength)
    {
        if (!hWriter)
            return 0;
        return static_cast<CRecFileWriter*>(hWriter)->QueueData(wStreamID, dwFlags, pData, wLength);
    }

    // Stop lets the writer thread write everything still queued before the file is closed. The
    // handle is invalid after the delete.
    void WINAPI TapeforgeClose(void* hWriter)
    {
        if (!hWriter)
            return;
        CRecFileWriter* pWriter = static_cast<CRecFileWriter*>(hWriter);
        pWriter->Stop();
        delete pWriter;
    }

} // extern "C"
