// Stand-in voting tool: appends "<process id> <command line>" as one line to the file that the environment
// variable VOTE_TOOL_LOG names (a test's own scratch file), else to the file beside itself (its own path +
// ".cmdline"), and then waits, without a window, until it is ended or gets WM_QUIT.
#include <windows.h>
#include <stdio.h>

int main()
{
    char szPath[MAX_PATH + 16] = {0};
    DWORD n = GetEnvironmentVariableA("VOTE_TOOL_LOG", szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
    {
        n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
        if (n == 0 || n >= MAX_PATH)
            return 1;
        lstrcatA(szPath, ".cmdline");
    }
    // Several tools may start at once: the line goes out in one write to a file opened for appending.
    HANDLE hFile = CreateFileA(szPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return 1;
    char szLine[4096];
    int nLen = snprintf(szLine, sizeof(szLine), "%lu %s\r\n", (unsigned long)GetCurrentProcessId(),
                        GetCommandLineA());
    if (nLen < 0 || nLen >= (int)sizeof(szLine))
        nLen = (int)sizeof(szLine) - 1;
    DWORD dwWritten = 0;
    WriteFile(hFile, szLine, (DWORD)nLen, &dwWritten, NULL);
    CloseHandle(hFile);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
