// Moothub.dll exports: creating and releasing conference objects, and the scripted back end's switches.
#include <winsock2.h>
#include "ConfObject.h"
#include "NetLink.h"
#include "ScriptLink.h"

namespace
{
// Non-zero when ConfInit should build scripted objects. It is written by ConfSetScripted and read
// with interlocked calls, so a change made on one thread is seen by ConfInit on another.
LONG g_bScriptedDefault = 0;

IConference* CreateScripted()
{
    return new CConfObject(new CScriptLink(), true);
}
} // namespace

extern "C"
{

    __declspec(dllexport) IConference* ConfInit()
    {
        // A compare-exchange of 0 with 0 is an atomic read that never changes the flag. Scripted
        // objects skip WSAStartup, which is why ConfRelease checks the link kind.
        if (InterlockedCompareExchange(&g_bScriptedDefault, 0, 0))
            return CreateScripted();
        WSADATA wsa;
        if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
            return nullptr;
        return new CConfObject(new CNetLink(), false);
    }

    __declspec(dllexport) void ConfRelease(IConference* pConf)
    {
        if (!pConf)
            return;
        CConfObject* pObject = static_cast<CConfObject*>(pConf);
        // The link kind is read before Release, which may delete the object. Only network objects
        // call WSACleanup, balancing the WSAStartup made for them in ConfInit.
        bool bNet = dynamic_cast<CNetLink*>(pObject->GetLink()) != nullptr;
        pObject->Release();
        if (bNet)
            WSACleanup();
    }

    __declspec(dllexport) IConference* ConfInitScripted()
    {
        return CreateScripted();
    }

    __declspec(dllexport) IConfScript* ConfGetScript(IConference* pConf)
    {
        if (!pConf)
            return nullptr;
        // Null when the object's link is the TCP one rather than the scripted one.
        return dynamic_cast<CScriptLink*>(static_cast<CConfObject*>(pConf)->GetLink());
    }

    __declspec(dllexport) void ConfSetScripted(int bOn)
    {
        InterlockedExchange(&g_bScriptedDefault, bOn ? 1 : 0);
    }
}
