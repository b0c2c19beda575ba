// A program standing in for the downloaded installer: records its command line beside itself in
// "<its path>.ran" and ends; while the event the tests name exists and is not set, it waits for it first.
// Its exit code is the number in "<its path>.exit" when that file exists, else 0.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char szPath[MAX_PATH + 8];
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 2;
    lstrcatA(szPath, ".ran");
    HANDLE hFile = CreateFileA(szPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
        return 3;
    const char* pszCommand = GetCommandLineA();
    DWORD dwWritten = 0;
    WriteFile(hFile, pszCommand, lstrlenA(pszCommand), &dwWritten, NULL);
    CloseHandle(hFile);

    HANDLE hHold = OpenEventA(SYNCHRONIZE, FALSE, "RenewelTestHoldInstaller");
    if (hHold != NULL)
    {
        WaitForSingleObject(hHold, 60000);
        CloseHandle(hHold);
    }

    int nExitCode = 0;
    lstrcpyA(szPath + n, ".exit");
    HANDLE hExit = CreateFileA(szPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hExit != INVALID_HANDLE_VALUE)
    {
        char szCode[16] = {0};
        DWORD dwRead = 0;
        ReadFile(hExit, szCode, sizeof(szCode) - 1, &dwRead, NULL);
        CloseHandle(hExit);
        for (const char* p = szCode; *p >= '0' && *p <= '9'; ++p)
            nExitCode = nExitCode * 10 + (*p - '0');
    }
    return nExitCode;
}
