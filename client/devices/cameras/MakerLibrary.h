// A camera maker's library, loaded when a controller is made and freed with it.
#pragma once

#include <windows.h>

class CMakerLibrary
{
public:
    // Loads pszFileName from the program's directory or the system directory, never from the current
    // directory or PATH, so that a library planted there is not run.
    explicit CMakerLibrary(const char* pszFileName);
    ~CMakerLibrary();
    CMakerLibrary(const CMakerLibrary&) = delete;
    CMakerLibrary& operator=(const CMakerLibrary&) = delete;

    BOOL IsLoaded() const { return m_hModule != NULL; }
    // The export of that name, or NULL (also when the library is missing).
    FARPROC Find(const char* pszName) const;

private:
    HMODULE m_hModule;
};
