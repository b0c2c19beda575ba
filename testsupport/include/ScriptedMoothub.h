// Moothub.dll's scripted back end for tests: while a ScriptedMoothub lives, the conference objects the DLL
// makes are scripted; the script of such an object and the commands it recorded.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "Moothub.h"

class ScriptedMoothub
{
public:
    // Switches scripted creation on (through the DLL's test ordinal) for this object's lifetime.
    ScriptedMoothub();
    ~ScriptedMoothub();
    ScriptedMoothub(const ScriptedMoothub&) = delete;
    ScriptedMoothub& operator=(const ScriptedMoothub&) = delete;

    // Whether Moothub.dll and its test ordinals were found; without them nothing is scripted.
    static bool Available();
    // The script of a scripted conference object; null for a networked one, a null object or no DLL.
    static IConfScript* ScriptOf(IConference* pConf);

    // An object whose constructor makes its conference object (a session, a main frame), made with
    // scripted creation on.
    template <class T, class... Args>
    static std::unique_ptr<T> Make(Args&&... args)
    {
        ScriptedMoothub scripted;
        return std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    }

    // The commands a script recorded, in order; with a prefix only those that start with it.
    static std::vector<std::string> Commands(IConfScript* pScript, const std::string& strPrefix = "");
    static bool HasCommand(IConfScript* pScript, const std::string& strPrefix);
    // Every command (by its first word) and Poll a script's object got, in order, with the calling thread.
    struct Call
    {
        std::string strName;
        unsigned long dwThread;
    };
    static std::vector<Call> Calls(IConfScript* pScript);
};
