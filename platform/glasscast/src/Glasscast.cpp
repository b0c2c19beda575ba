// Glasscast.dll's exports: the screen object's create and destroy, the screen recorder's, and the journal.
#include <string.h>
#include "GlasscastRecorder.h"
#include "GlasscastPlayer.h"
#include "GlasscastScreen.h"

extern "C" __declspec(dllexport) IGlasscastScreen* GlasscastCreateScreen()
{
    return new CGlasscastScreen();
}

extern "C" __declspec(dllexport) void GlasscastDestroyScreen(IGlasscastScreen* pScreen)
{
    delete static_cast<CGlasscastScreen*>(pScreen);
}

extern "C" __declspec(dllexport) IGlasscastRecorder* GlasscastCreateRecorder()
{
    return new CGlasscastRecorder();
}

extern "C" __declspec(dllexport) void GlasscastReleaseRecorder(IGlasscastRecorder* pRecorder)
{
    delete static_cast<CGlasscastRecorder*>(pRecorder);
}

extern "C" __declspec(dllexport) int GlasscastGetJournal(IGlasscastScreen* pScreen, char* pszBuffer, int nCapacity)
{
    if (pScreen == NULL)
        return 0;
    const std::string strJournal = static_cast<CGlasscastScreen*>(pScreen)->Journal();
    if (pszBuffer != NULL && nCapacity > 0)
    {
        const size_t n = strJournal.size() < (size_t)nCapacity - 1 ? strJournal.size() : (size_t)nCapacity - 1;
        memcpy(pszBuffer, strJournal.data(), n);
        pszBuffer[n] = 0;
    }
    return (int)strJournal.size();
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
    if (pPlayer == NULL)
        return 0;
    const std::string s = static_cast<CGlasscastPlayer*>(pPlayer)->Journal();
    if (pszBuffer != NULL && nCapacity > 0)
    {
        const size_t n = s.size() < (size_t)nCapacity - 1 ? s.size() : (size_t)nCapacity - 1;
        memcpy(pszBuffer, s.data(), n);
        pszBuffer[n] = 0;
    }
    return (int)s.size();
}
