// printf-style text of one journal entry of the fake media objects and the tests' own journals.
#include "JournalText.h"

#include <stdarg.h>
#include <stdio.h>

std::string JournalText(const char* pszFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    return sz;
}
