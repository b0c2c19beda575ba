// Stand-in upgrade launcher: writes its command line beside itself (its own path + ".cmdline") and ends.
// The file holds the whole command line, the number of arguments, then each argument as the C runtime
// split it, one a line.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    char szPath[MAX_PATH + 16] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 1;
    lstrcatA(szPath, ".cmdline");
    FILE* f = fopen(szPath, "wb");
    if (f == NULL)
        return 1;
    fprintf(f, "%s\n%d\n", GetCommandLineA(), argc);
    for (int i = 0; i < argc; i++)
        fprintf(f, "%s\n", argv[i]);
    fclose(f);
    return 0;
}
