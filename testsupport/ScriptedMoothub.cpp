// Moothub.dll's test ordinals loaded once, the scripted switch for a scope, and a script's commands.
#include "ScriptedMoothub.h"

#include <windows.h>

namespace
{
// Both pointers stay null when the library did not load or lacks the export.
struct TestOrdinals
{
    PFN_ConfSetScripted pfnSetScripted = nullptr;
    PFN_ConfGetScript pfnGetScript = nullptr;
};

const TestOrdinals& Ordinals()
{
    // The static is initialised once, on the first call, and the library is never freed, so the
    // pointers stay valid for the whole program.
    static const TestOrdinals s_ordinals = [] {
        TestOrdinals o;
        HMODULE h = LoadLibraryA("Moothub.dll");
        if (h != NULL)
        {
            o.pfnSetScripted = reinterpret_cast<PFN_ConfSetScripted>(
                reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFSETSCRIPTED))));
            o.pfnGetScript = reinterpret_cast<PFN_ConfGetScript>(
                reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFGETSCRIPT))));
        }
        return o;
    }();
    return s_ordinals;
}
} // namespace

// Scripted mode is switched on (1) for the object's lifetime and off (0) by the destructor; when
// the export is absent, both do nothing.
ScriptedMoothub::ScriptedMoothub()
{
    if (Ordinals().pfnSetScripted != nullptr)
        Ordinals().pfnSetScripted(1);
}

ScriptedMoothub::~ScriptedMoothub()
{
    if (Ordinals().pfnSetScripted != nullptr)
        Ordinals().pfnSetScripted(0);
}

bool ScriptedMoothub::Available()
{
    return Ordinals().pfnSetScripted != nullptr && Ordinals().pfnGetScript != nullptr;
}

// Returns null for a null conference or a missing export.
IConfScript* ScriptedMoothub::ScriptOf(IConference* pConf)
{
    if (pConf == nullptr || Ordinals().pfnGetScript == nullptr)
        return nullptr;
    return Ordinals().pfnGetScript(pConf);
}

// Keeps the script's commands that begin with strPrefix, in the script's order; an empty prefix
// keeps every command, and a null command counts as an empty one.
std::vector<std::string> ScriptedMoothub::Commands(IConfScript* pScript, const std::string& strPrefix)
{
    std::vector<std::string> commands;
    for (int i = 0; pScript != nullptr && i < pScript->GetCommandCount(); ++i)
    {
        const char* pszCommand = pScript->GetCommand(i);
        std::string strCommand = pszCommand != nullptr ? pszCommand : "";
        // compare takes at most strPrefix.size() characters, so a command shorter than the prefix
        // does not match.
        if (strCommand.compare(0, strPrefix.size(), strPrefix) == 0)
            commands.push_back(strCommand);
    }
    return commands;
}

bool ScriptedMoothub::HasCommand(IConfScript* pScript, const std::string& strPrefix)
{
    return !Commands(pScript, strPrefix).empty();
}

// Each call's name is read into a 64-byte buffer and stops at its zero byte; calls whose GetCall
// fails are skipped.
std::vector<ScriptedMoothub::Call> ScriptedMoothub::Calls(IConfScript* pScript)
{
    std::vector<Call> calls;
    const int nCount = pScript != nullptr ? pScript->GetCallCount() : 0;
    for (int i = 0; i < nCount; ++i)
    {
        char szName[64] = {0};
        unsigned long dwThread = 0;
        if (pScript->GetCall(i, szName, sizeof(szName), &dwThread))
            calls.push_back(Call{szName, dwThread});
    }
    return calls;
}
