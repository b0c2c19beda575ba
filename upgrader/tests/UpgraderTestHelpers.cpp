// Helpers of the upgrader tests.
#include "UpgraderTestHelpers.h"

#include "InstallerCheck.h"

// The file is hashed with the installer check's own HashFile, so the result can be compared with
// what the upgrader computes. A file that cannot be opened, or a hash that fails, gives "".
std::string FileDigestHex(const std::string& path)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return "";
    BYTE digest[32];
    BOOL bOk = CInstallerCheck::HashFile(h, digest);
    CloseHandle(h);
    if (!bOk)
        return "";
    std::string hex;
    const char* digits = "0123456789abcdef";
    // Each byte gives two digits, high half first; for example, byte 0x3A gives "3a".
    for (BYTE b : digest)
    {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

MessageBoxRecorder::MessageBoxRecorder() { AfxSetModalHook(Hook, this); }

MessageBoxRecorder::~MessageBoxRecorder() { AfxSetModalHook(NULL, NULL); }

BOOL CALLBACK MessageBoxRecorder::Hook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult, void* pParam)
{
    // Only the stage before the box is shown is answered; every other stage is passed on
    // untouched.
    if (pRequest->nStage != afxModalBefore)
        return FALSE;
    // A null window marks a message box. Other modal dialogs are still answered with IDOK below,
    // but they are not recorded.
    if (pRequest->pWnd == NULL)
    {
        Box box;
        box.text = pRequest->lpszText != NULL ? pRequest->lpszText : "";
        box.caption = pRequest->lpszCaption != NULL ? pRequest->lpszCaption : "";
        static_cast<MessageBoxRecorder*>(pParam)->boxes.push_back(box);
    }
    *pnResult = IDOK;
    return TRUE;
}
