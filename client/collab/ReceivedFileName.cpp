// The offered file name reduced to one harmless path component, and a free path for it in the receive folder.
#include "ReceivedFileName.h"

#include <ctype.h>
#include <string.h>
#include <windows.h>

namespace
{
const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
const char* const kNumberedDevices[] = {"COM", "LPT"};

// The part before the first dot, blanks at its end ignored, as the system reads a device name.
bool IsDeviceName(const CString& strName)
{
    CString strBase = strName;
    const int nDot = strBase.Find('.');
    if (nDot >= 0)
        strBase = strBase.Left(nDot);
    strBase.TrimRight(" ");
    strBase.MakeUpper();
    for (const char* psz : kDevices)
        if (strBase == psz)
            return true;
    for (const char* psz : kNumberedDevices)
        if (strBase.GetLength() == 4 && strBase.Left(3) == psz && strBase[3] >= '1' && strBase[3] <= '9')
            return true;
    return false;
}

bool IsBadCharacter(unsigned char c)
{
    return c < 0x20 || c == 0x7F || strchr(":*?\"<>|", c) != NULL;
}

bool Exists(const CString& strPath)
{
    return GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}
} // namespace

OfferedNameResult CheckOfferedName(const char* pszOffered, CString* pstrName)
{
    // The start of the last component, walking whole characters.
    const char* pszLast = pszOffered;
    for (const char* p = pszOffered; *p != '\0'; p++)
    {
        if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0')
        {
            p++;
            continue;
        }
        if (*p == '\\' || *p == '/')
            pszLast = p + 1;
    }
    *pstrName = pszLast;
    if (pstrName->IsEmpty())
        return OFFERED_NAME_EMPTY;
    if (*pstrName == "." || *pstrName == "..")
        return OFFERED_NAME_DOTS;
    for (const char* p = pszLast; *p != '\0'; p++)
    {
        if (IsDBCSLeadByte((BYTE)*p) && p[1] != '\0')
        {
            p++;
            continue;
        }
        if (IsBadCharacter((unsigned char)*p))
            return OFFERED_NAME_BAD_CHARACTER;
    }
    if (IsDeviceName(*pstrName))
        return OFFERED_NAME_DEVICE;
    return OFFERED_NAME_OK;
}

namespace
{
// Walks "folder\name", then "folder\title (n).ext" for n from 1 to 999, until take() takes one.
template <typename Take>
BOOL FirstFreePath(const CString& strFolder, const CString& strName, CString* pstrPath, Take take)
{
    CString strBase = strFolder;
    if (strBase.IsEmpty() || strBase[strBase.GetLength() - 1] != '\\')
        strBase += "\\";
    CString strPath = strBase + strName;
    if (strPath.GetLength() >= MAX_PATH)
        return FALSE;
    if (take(strPath))
    {
        *pstrPath = strPath;
        return TRUE;
    }
    const int nDot = strName.ReverseFind('.');
    const CString strTitle = nDot > 0 ? strName.Left(nDot) : strName;
    const CString strExt = nDot > 0 ? strName.Mid(nDot) : CString();
    for (int n = 1; n <= 999; n++)
    {
        CString strNumber;
        strNumber.Format(" (%d)", n);
        strPath = strBase + strTitle + strNumber + strExt;
        if (strPath.GetLength() >= MAX_PATH)
            return FALSE;
        if (take(strPath))
        {
            *pstrPath = strPath;
            return TRUE;
        }
    }
    return FALSE;
}
} // namespace

BOOL MakeReceivePath(const CString& strFolder, const CString& strName, CString* pstrPath)
{
    return FirstFreePath(strFolder, strName, pstrPath, [](const CString& strPath) { return !Exists(strPath); });
}

BOOL ReserveReceivePath(const CString& strFolder, const CString& strName, CString* pstrPath)
{
    // Creating the file is what takes the name: a check alone would give a second download the same name
    // before the first one's library thread creates its file.
    bool bFailed = false;
    const BOOL bTaken = FirstFreePath(strFolder, strName, pstrPath, [&](const CString& strPath) {
        if (bFailed)
            return false;
        HANDLE h = CreateFileA(strPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE)
        {
            CloseHandle(h);
            return true;
        }
        // Anything but a name in use ends the walk: the folder itself cannot take the file.
        bFailed = !Exists(strPath);
        return false;
    });
    return bTaken && !bFailed;
}

void ReleaseReceivePath(const CString& strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (strPath.IsEmpty() || !GetFileAttributesExA(strPath, GetFileExInfoStandard, &data))
        return;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && data.nFileSizeHigh == 0 &&
        data.nFileSizeLow == 0)
        DeleteFileA(strPath);
}
