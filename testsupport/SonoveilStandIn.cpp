// SonoveilStandIn: the media engine's stand-in loaded for a test, and the media objects made from it.
#include "SonoveilStandIn.h"

#include "TestFiles.h"

// The INI text is written and SONOVEIL_INI points at it before the library loads. Returns true
// only when the library loaded and both exports were found.
bool SonoveilStandIn::Load(const std::string& strIniPath, const std::string& strIniText)
{
    if (!WriteWholeFile(strIniPath, strIniText))
        return false;
    SetEnvironmentVariableA("SONOVEIL_INI", strIniPath.c_str());
    m_hDll = LoadLibraryA("Sonoveil.dll");
    if (m_hDll == NULL)
        return false;
    m_pfnCreate = reinterpret_cast<PFN_SonoveilCreate>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hDll, MAKEINTRESOURCEA(SONOVEIL_ORD_CREATE))));
    m_pfnDestroy = reinterpret_cast<PFN_SonoveilDestroy>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hDll, MAKEINTRESOURCEA(SONOVEIL_ORD_DESTROY))));
    return m_pfnCreate != NULL && m_pfnDestroy != NULL;
}

ISonoveilMedia* SonoveilStandIn::Create(int nKind)
{
    // Each object made is remembered for DestroyAll; a null result is not kept.
    ISonoveilMedia* p = m_pfnCreate != NULL ? m_pfnCreate(nKind) : NULL;
    if (p != NULL)
        m_objects.push_back(p);
    return p;
}

// Hands every remembered object back to the library, forgets them and removes SONOVEIL_INI; the
// library stays loaded.
void SonoveilStandIn::DestroyAll()
{
    for (ISonoveilMedia* p : m_objects)
        m_pfnDestroy(p);
    m_objects.clear();
    SetEnvironmentVariableA("SONOVEIL_INI", NULL);
}
