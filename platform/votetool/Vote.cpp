// Stand-in voting tool: appends "<process id> <command line>" as one line to the file that the environment
// variable VOTE_TOOL_LOG names (a test's own scratch file), else to the file beside itself (its own path +
// ".cmdline"), and then waits, without a window, until it is ended or gets WM_QUIT. Started to create a template
// (argument 1) while the vote folder beside it holds none, it writes a sample template there first.
#include <windows.h>
#include <stdio.h>
#include <string.h>

namespace
{
// voteProject\Sample.vot beside the program, unless some template is there.
void WriteSampleTemplate()
{
    char szDir[MAX_PATH] = {0};
    const DWORD n = GetModuleFileNameA(NULL, szDir, MAX_PATH);
    char* pSlash = strrchr(szDir, '\\');
    if (n == 0 || n >= MAX_PATH || pSlash == NULL || (size_t)(pSlash - szDir) + 40 >= MAX_PATH)
        return;
    lstrcpyA(pSlash + 1, "voteProject");
    CreateDirectoryA(szDir, NULL);
    char szPattern[MAX_PATH];
    snprintf(szPattern, sizeof(szPattern), "%s\\*.vot", szDir);
    WIN32_FIND_DATAA fd;
    HANDLE hFind = FindFirstFileA(szPattern, &fd);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        FindClose(hFind);
        return;
    }
    char szFile[MAX_PATH];
    snprintf(szFile, sizeof(szFile), "%s\\Sample.vot", szDir);
    // Ten options: more than the vote dialogs' grids show at once.
    const char* const kKeys[][2] = {
        {"voteTitle", "Sample vote"}, {"voteDesp", "Which option do you prefer?"}, {"optionCount", "10"},
        {"option1", "Yes"},           {"option2", "No"},                            {"option3", "Maybe"},
        {"option4", "Later"},         {"option5", "Tomorrow"},                      {"option6", "Next week"},
        {"option7", "Next month"},    {"option8", "Next year"},                     {"option9", "Never"},
        {"option10", "Ask again"},    {"voteTime", "300"},                          {"voter", "0"},
        {"selType", "0"},             {"voteRltVisible", "0"},                      {"voteType", "1"},
        {"voteSaveRlt", "1"},
    };
    for (const auto& k : kKeys)
        WritePrivateProfileStringA("Sample", k[0], k[1], szFile);
}

bool ArgumentIs(const char* pszArgument)
{
    // The command line's last word.
    const char* pszLine = GetCommandLineA();
    const char* pszLast = strrchr(pszLine, ' ');
    return pszLast != NULL && strcmp(pszLast + 1, pszArgument) == 0;
}
} // namespace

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
    // Several tools may start at once: the line goes out in one write to a file opened for appending; a
    // brief sharing clash while another tool creates the file is retried, and a tool that cannot log still
    // runs (it is ended like any other).
    HANDLE hFile = INVALID_HANDLE_VALUE;
    for (int nTry = 0; nTry < 40 && hFile == INVALID_HANDLE_VALUE; ++nTry)
    {
        hFile = CreateFileA(szPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile == INVALID_HANDLE_VALUE)
            Sleep(50);
    }
    if (hFile != INVALID_HANDLE_VALUE)
    {
        char szLine[4096];
        int nLen = snprintf(szLine, sizeof(szLine), "%lu %s\r\n", (unsigned long)GetCurrentProcessId(),
                            GetCommandLineA());
        if (nLen < 0 || nLen >= (int)sizeof(szLine))
            nLen = (int)sizeof(szLine) - 1;
        DWORD dwWritten = 0;
        WriteFile(hFile, szLine, (DWORD)nLen, &dwWritten, NULL);
        CloseHandle(hFile);
    }
    // The line first: whoever waits for it sees the tool started, template or not.
    if (ArgumentIs("1"))
        WriteSampleTemplate();

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
