// A camera maker's library, loaded when a controller is made and freed with it.
#include "MakerLibrary.h"

CMakerLibrary::CMakerLibrary(const char* pszFileName)
    : m_hModule(LoadLibraryExA(pszFileName, NULL,
                               LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32))
{
}

CMakerLibrary::~CMakerLibrary()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
}

FARPROC CMakerLibrary::Find(const char* pszName) const
{
    return m_hModule ? GetProcAddress(m_hModule, pszName) : NULL;
}
