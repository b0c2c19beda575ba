// SonoveilStandIn: the media engine's stand-in (Sonoveil.dll of the program directory) loaded for a test over
// an engine INI of its own, and the media objects the test makes from it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Sonoveil.h"

class SonoveilStandIn
{
public:
    SonoveilStandIn() = default;
    ~SonoveilStandIn() { DestroyAll(); }
    SonoveilStandIn(const SonoveilStandIn&) = delete;
    SonoveilStandIn& operator=(const SonoveilStandIn&) = delete;

    // Writes the engine INI, points SONOVEIL_INI at it and loads the library; false when the INI cannot be
    // written or the library or its create and destroy functions are missing.
    bool Load(const std::string& strIniPath, const std::string& strIniText);
    // A new media object of the kind (0 carries the audio), destroyed by DestroyAll; null when none is made.
    ISonoveilMedia* Create(int nKind);
    // Destroys the objects made, in the order made, and clears SONOVEIL_INI.
    void DestroyAll();
    HMODULE Module() const { return m_hDll; }

private:
    HMODULE m_hDll = NULL;
    PFN_SonoveilCreate m_pfnCreate = NULL;
    PFN_SonoveilDestroy m_pfnDestroy = NULL;
    std::vector<ISonoveilMedia*> m_objects;
};
