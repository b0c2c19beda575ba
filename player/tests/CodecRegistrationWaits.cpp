// A codec library for the player's tests whose registration waits until the test lets it go: the test
// counts the registrations that began and shows the player's start did not wait for the tool.
#include <windows.h>

#include "CodecRegistrationWaits.h"

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    if (HANDLE hBegun = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, CODEC_REGISTRATION_BEGUN))
    {
        ReleaseSemaphore(hBegun, 1, NULL);
        CloseHandle(hBegun);
    }
    if (HANDLE hGo = OpenEventA(SYNCHRONIZE, FALSE, CODEC_REGISTRATION_GO))
    {
        WaitForSingleObject(hGo, INFINITE);
        CloseHandle(hGo);
    }
    return S_OK;
}
