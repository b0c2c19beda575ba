// Flumecast.dll's exports: each passes its call to the engine the handle names (0 without an engine).
#include "FlumecastEngine.h"
#include "FlumecastPlayer.h"

namespace
{
// Each engine export treats its handle as the pointer that FlumecastCreate returned. static_cast
// checks nothing, so the handle must come from FlumecastCreate and must not have been passed to
// FlumecastDestroy.
CFlumecastEngine* Engine(FLUMECAST_HANDLE h)
{
    return static_cast<CFlumecastEngine*>(h);
}
} // namespace

extern "C" __declspec(dllexport) FLUMECAST_HANDLE FlumecastCreate(IMediaServerEvent* pSink)
{
    // The engine is allocated here and belongs to the caller through the returned handle until
    // FlumecastDestroy deletes it. Its constructor starts Winsock and creates the stop event.
    CFlumecastEngine* p = new CFlumecastEngine(pSink);
    p->Note("Create");
    return p;
}

// Destroy takes the handle's address so it can set the caller's variable to NULL. A second call
// with the same variable then returns 0 instead of deleting again.
extern "C" __declspec(dllexport) int FlumecastDestroy(FLUMECAST_HANDLE* phEngine)
{
    if (phEngine == NULL || *phEngine == NULL)
        return 0;
    // The note is written before the delete, because the journal is a member of the engine and
    // goes with it.
    Engine(*phEngine)->Note("Destroy");
    delete Engine(*phEngine);
    *phEngine = NULL;
    return 1;
}

extern "C" __declspec(dllexport) int FlumecastConnect(FLUMECAST_HANDLE h, const char* pszServer, uint16_t wPort,
                                                      uint16_t wUserID, uint32_t dwPassword)
{
    // A result of 1 only means the network thread was started. The login outcome arrives later
    // through the sink's OnMediaServerState.
    return h != NULL ? Engine(h)->Connect(pszServer, wPort, wUserID, dwPassword) : 0;
}

extern "C" __declspec(dllexport) int FlumecastDisconnect(FLUMECAST_HANDLE h)
{
    return h != NULL ? Engine(h)->Disconnect() : 0;
}

extern "C" __declspec(dllexport) int FlumecastSubscribe(FLUMECAST_HANDLE h, int nOn, uint16_t wUserID, uint32_t dwKey)
{
    // With nOn 0 the engine sends a stop-viewing message instead of a view request.
    return h != NULL ? Engine(h)->Subscribe(nOn, wUserID, dwKey) : 0;
}

extern "C" __declspec(dllexport) int FlumecastOpenFile(FLUMECAST_HANDLE h, FlumecastOpenParams* pParams)
{
    return h != NULL ? Engine(h)->OpenFile(pParams) : 0;
}

extern "C" __declspec(dllexport) int FlumecastCloseFile(FLUMECAST_HANDLE h)
{
    return h != NULL ? Engine(h)->CloseFile() : 0;
}

extern "C" __declspec(dllexport) int FlumecastControl(FLUMECAST_HANDLE h, FlumecastPlayControl* pControl, int nCommand)
{
    // nCommand decides which fields of pControl are read and which are filled in.
    return h != NULL ? Engine(h)->Control(pControl, nCommand) : 0;
}

extern "C" __declspec(dllexport) int FlumecastStartOutput(FLUMECAST_HANDLE h, HWND hWnd, int nAudioDevice)
{
    return h != NULL ? Engine(h)->StartOutput(hWnd, nAudioDevice) : 0;
}

extern "C" __declspec(dllexport) int FlumecastStopOutput(FLUMECAST_HANDLE h)
{
    return h != NULL ? Engine(h)->StopOutput() : 0;
}

extern "C" __declspec(dllexport) int FlumecastUpdateOutput(FLUMECAST_HANDLE h)
{
    return h != NULL ? Engine(h)->UpdateOutput() : 0;
}

extern "C" __declspec(dllexport) int FlumecastSetRecordSink(FLUMECAST_HANDLE h, int nOn, IStreamRecordSink* pSink)
{
    return h != NULL ? Engine(h)->SetRecordSink(nOn, pSink) : 0;
}

extern "C" __declspec(dllexport) int FlumecastSetQuality(FLUMECAST_HANDLE h, uint32_t dwBitrate, uint32_t dwQuality)
{
    return h != NULL ? Engine(h)->SetQuality(dwBitrate, dwQuality) : 0;
}

extern "C" __declspec(dllexport) int FlumecastResize(FLUMECAST_HANDLE h)
{
    return h != NULL ? Engine(h)->Resize() : 0;
}

extern "C" __declspec(dllexport) int FlumecastGetJournal(FLUMECAST_HANDLE h, char* pszBuffer, int nCapacity)
{
    if (h == NULL)
        return 0;
    // A NULL handle returns 0. Otherwise the result is whatever CopyJournal returns for the
    // engine's journal text.
    return standin::CopyJournal(Engine(h)->Journal(), pszBuffer, nCapacity);
}

// The recording player's side.
extern "C" __declspec(dllexport) FLUMECAST_HANDLE WINAPI FlumecastCreatePlayer(HWND hOutput, int)
{
    // The player exports use WINAPI, unlike the engine exports. The int argument is ignored, and
    // the player's picture window is made in hOutput on this thread.
    CFlumecastPlayer* p = new CFlumecastPlayer(hOutput);
    p->Note("CreatePlayer");
    return p;
}

extern "C" __declspec(dllexport) int WINAPI FlumecastDestroyPlayer(FLUMECAST_HANDLE* phPlayer)
{
    if (phPlayer == NULL || *phPlayer == NULL)
        return 0;
    // No note is written, because the player's journal is deleted together with the player.
    delete static_cast<CFlumecastPlayer*>(*phPlayer);
    *phPlayer = NULL;
    return 1;
}

extern "C" __declspec(dllexport) int WINAPI FlumecastPlayerPlayData(FLUMECAST_HANDLE h, uint32_t dwFlags,
                                                                    const void* pData, uint32_t dwLength)
{
    // PlayData returns 1 only for a well-formed picture record.
    return h != NULL ? static_cast<CFlumecastPlayer*>(h)->PlayData(dwFlags, pData, dwLength) : 0;
}

extern "C" __declspec(dllexport) int WINAPI FlumecastPlayerRefresh(FLUMECAST_HANDLE h)
{
    return h != NULL ? static_cast<CFlumecastPlayer*>(h)->Refresh() : 0;
}

extern "C" __declspec(dllexport) int FlumecastGetPlayerJournal(FLUMECAST_HANDLE h, char* pszBuffer, int nCapacity)
{
    if (h == NULL)
        return 0;
    return standin::CopyJournal(static_cast<CFlumecastPlayer*>(h)->Journal(), pszBuffer, nCapacity);
}
