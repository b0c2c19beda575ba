// printf-style text of one journal entry of the fake media objects and the tests' own journals.
#pragma once

#include <string>

std::string JournalText(const char* pszFormat, ...);
