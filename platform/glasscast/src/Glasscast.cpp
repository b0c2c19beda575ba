// Glasscast.dll's exports: the screen object's create and destroy, the screen recorder's, and the journal.
#include "GlasscastRecorder.h"
#include "GlasscastPlayer.h"
#include "GlasscastScreen.h"

// Returns a new screen object that the caller owns until it is passed to GlasscastDestroyScreen.
extern "C" __declspec(dllexport) IGlasscastScreen* GlasscastCreateScreen()
{
    return new CGlasscastScreen();
}

extern "C" __declspec(dllexport) void GlasscastDestroyScreen(IGlasscastScreen* pScreen)
{
    // The cast deletes the object as the CGlasscastScreen it was created as, so its destructor
    // runs Logout before the locks and Winsock are released.
    delete static_cast<CGlasscastScreen*>(pScreen);
}

extern "C" __declspec(dllexport) IGlasscastRecorder* GlasscastCreateRecorder()
{
    // Returns a new recorder that the caller owns until GlasscastReleaseRecorder deletes it; the
    // destructor stops any recording thread first.
    return new CGlasscastRecorder();
}

extern "C" __declspec(dllexport) void GlasscastReleaseRecorder(IGlasscastRecorder* pRecorder)
{
    delete static_cast<CGlasscastRecorder*>(pRecorder);
}

extern "C" __declspec(dllexport) int GlasscastGetJournal(IGlasscastScreen* pScreen, char* pszBuffer, int nCapacity)
{
    // A null screen gives 0 and leaves the buffer untouched; otherwise CopyJournal fills the
    // buffer and gives the return value.
    if (pScreen == NULL)
        return 0;
    return standin::CopyJournal(static_cast<CGlasscastScreen*>(pScreen)->Journal(), pszBuffer, nCapacity);
}

// The recording player's screen object.
extern "C" __declspec(dllexport) IGlasscastPlayer* GlasscastCreatePlayer()
{
    return new CGlasscastPlayer();
}

extern "C" __declspec(dllexport) void GlasscastDestroyPlayer(IGlasscastPlayer* pPlayer)
{
    delete static_cast<CGlasscastPlayer*>(pPlayer);
}

extern "C" __declspec(dllexport) int GlasscastGetPlayerJournal(IGlasscastPlayer* pPlayer, char* pszBuffer, int nCapacity)
{
    // Same rule as GlasscastGetJournal, but for a player object.
    if (pPlayer == NULL)
        return 0;
    return standin::CopyJournal(static_cast<CGlasscastPlayer*>(pPlayer)->Journal(), pszBuffer, nCapacity);
}
