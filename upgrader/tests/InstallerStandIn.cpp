// A program standing in for the downloaded installer: records its command line beside itself in
// "<its path>.ran" and ends; while the event the tests name exists and is not set, it waits for it first.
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
    return 0;
}
