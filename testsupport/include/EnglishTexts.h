// The English language file of the program directory for tests, and texts by key (tests that link langtext).
#pragma once

#include <string>

#include "LangText.h"
#include "TestFiles.h"

// "Language\English.ini" of the program directory becomes the current language file.
inline void UseEnglishTexts()
{
    g_strLangFile = (ProgramDir() + "Language\\English.ini").c_str();
}

// The current language file's text of the key ("Not found" when it has none).
inline std::string Lang(const char* pszKey)
{
    return (LPCSTR)GetLangString(pszKey);
}
