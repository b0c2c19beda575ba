// Stand-in conference switch program: appends "<process id> <command line>" as one line to the file that the
// environment variable HOPMEET_LOG names, else to the file beside itself (its own path + ".cmdline"), and ends:
// 0 when it got the seven arguments of a switch (the program, the caller's process id and five texts), else 2.
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>

namespace
{
int CountArguments()
{
    int nArgs = 0;
    LPWSTR* ppArgs = CommandLineToArgvW(GetCommandLineW(), &nArgs);
    if (ppArgs == NULL)
        return 0;
    LocalFree(ppArgs);
    return nArgs;
}

bool AppendLine()
{
    char szPath[MAX_PATH + 16] = {0};
    DWORD n = GetEnvironmentVariableA("HOPMEET_LOG", szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
    {
        n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
        if (n == 0 || n >= MAX_PATH)
            return false;
        lstrcatA(szPath, ".cmdline");
    }
    HANDLE hFile = CreateFileA(szPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    char szLine[4096];
    int nLen = snprintf(szLine, sizeof(szLine), "%lu %s\r\n", (unsigned long)GetCurrentProcessId(), GetCommandLineA());
    if (nLen < 0 || nLen >= (int)sizeof(szLine))
        nLen = (int)sizeof(szLine) - 1;
    DWORD dwWritten = 0;
    const BOOL bOk = WriteFile(hFile, szLine, (DWORD)nLen, &dwWritten, NULL);
    CloseHandle(hFile);
    return bOk != FALSE;
}
} // namespace

int main()
{
    AppendLine();
    return CountArguments() == 7 ? 0 : 2;
}
