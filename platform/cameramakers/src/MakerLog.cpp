// Appends one line per call to the file that CAMERA_MAKER_LOG names (nothing when it is not set).
#include "MakerLog.h"

#include <windows.h>
#include <stdarg.h>
#include <stdio.h>

void MakerLog(const char* pszFormat, ...)
{
    char szPath[MAX_PATH] = "";
    if (GetEnvironmentVariableA("CAMERA_MAKER_LOG", szPath, sizeof(szPath)) == 0)
        return;
    FILE* f = fopen(szPath, "a");
    if (f == NULL)
        return;
    va_list args;
    va_start(args, pszFormat);
    vfprintf(f, pszFormat, args);
    va_end(args);
    fputc('\n', f);
    fclose(f);
}
