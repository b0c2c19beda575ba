// The downloader's tasks as bytes, and the names and paths they carry.
#include "SaveTaskBuilder.h"

#include <string.h>

#include <string>

#include "WBFrameLinks.h"

namespace
{
const char* const kDeviceNames[] = {"CON", "PRN", "AUX", "NUL", "COM1", "COM2", "COM3", "COM4", "COM5",
                                    "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5",
                                    "LPT6", "LPT7", "LPT8", "LPT9"};
const int kMaxNameLength = 200;

BOOL IsDeviceName(const CString& strName)
{
    CString strBase = strName;
    int nDot = strBase.Find('.');
    if (nDot >= 0)
        strBase = strBase.Left(nDot);
    strBase.TrimRight(' ');
    for (const char* pszDevice : kDeviceNames)
        if (strBase.CompareNoCase(pszDevice) == 0)
            return TRUE;
    return FALSE;
}

BOOL CopyText(char* pszOut, size_t nSize, LPCSTR lpszText)
{
    size_t n = strlen(lpszText);
    if (n >= nSize)
        return FALSE;
    memcpy(pszOut, lpszText, n + 1);
    return TRUE;
}
} // namespace

CString PlainDocumentName(LPCSTR lpszName)
{
    CString strName;
    if (lpszName == NULL)
        return strName;
    // Only what follows the last separator or drive colon can name a file in one directory. A double-byte
    // character is kept whole: its trail byte may have the value of a backslash or a bar and is neither.
    std::string out;
    for (const char* p = lpszName; *p != '\0'; p++)
    {
        unsigned char c = (unsigned char)*p;
        if (::IsDBCSLeadByte(c) && p[1] != '\0')
        {
            out += *p++;
            out += *p;
            continue;
        }
        if (c == '\\' || c == '/' || c == ':')
            out.clear();
        else if (c >= 32 && c != 0x7F && strchr("*?\"<>|", c) == NULL)
            out += (char)c;
    }
    // At most kMaxNameLength bytes, cut before a character that would not fit whole.
    size_t nKeep = 0;
    for (size_t i = 0; i < out.size();)
    {
        size_t nChar = ::IsDBCSLeadByte((BYTE)out[i]) && i + 1 < out.size() ? 2 : 1;
        if (i + nChar > (size_t)kMaxNameLength)
            break;
        i += nChar;
        nKeep = i;
    }
    strName = out.substr(0, nKeep).c_str();
    strName.TrimLeft(". ");
    strName.TrimRight(". ");
    if (!strName.IsEmpty() && IsDeviceName(strName))
        strName = "_" + strName;
    return strName;
}

BOOL DownloadTargetPath(const CString& strDownloadDir, LPCSTR lpszName, CString& strOut)
{
    strOut.Empty();
    CString strName = PlainDocumentName(lpszName);
    if (strName.IsEmpty() || strDownloadDir.IsEmpty())
        return FALSE;
    CString strDir = strDownloadDir;
    strDir.TrimRight('\\');
    CString strPath;
    strPath.Format("%s\\%s.ppt", (LPCSTR)strDir, (LPCSTR)strName);
    if (strPath.GetLength() >= (int)sizeof(((SaveTask*)0)->szTarget))
        return FALSE;
    // The full forms must agree: the file lies directly in the download directory under the plain name.
    char szFullDir[MAX_PATH], szFullPath[MAX_PATH];
    if (::GetFullPathNameA(strDir, MAX_PATH, szFullDir, NULL) == 0 ||
        ::GetFullPathNameA(strPath, MAX_PATH, szFullPath, NULL) == 0)
        return FALSE;
    CString strPrefix = szFullDir;
    strPrefix.TrimRight('\\');
    strPrefix += "\\";
    if (_strnicmp(szFullPath, strPrefix, strPrefix.GetLength()) != 0 ||
        strName + ".ppt" != szFullPath + strPrefix.GetLength())
        return FALSE;
    strOut = strPath;
    return TRUE;
}

BOOL BuildStoredFileTask(SaveTask& task, const WBStoredItem& item, LPCSTR lpszTarget, const char* pszFileServer,
                         WORD wPort, DWORD dwMeetingId)
{
    memset(&task, 0, sizeof task);
    if (lpszTarget == NULL || !CopyText(task.szTarget, sizeof task.szTarget, lpszTarget))
        return FALSE;
    task.dwType = SAVE_TASK_STORED_FILE;
    SaveFileRecord record;
    memset(&record, 0, sizeof record);
    memcpy(record.fileId, item.fileId, sizeof record.fileId);
    record.dwAccess = item.dwAccess;
    record.bCompress = item.bCompress;
    record.wPageWidth = (WORD)item.sizePage.cx;
    record.wPageHeight = (WORD)item.sizePage.cy;
    record.wPageCount = (WORD)(item.nPageCount > 0 ? item.nPageCount : 0);
    memcpy(task.record, &record, sizeof record);
    if (pszFileServer != NULL)
        strncpy(task.file.szFileServer, pszFileServer, sizeof task.file.szFileServer);
    task.file.wFileServerPort = wPort;
    task.file.dwMeetingId = dwMeetingId;
    // A name too long for the field is cut before the character that would not fit.
    const char* pszName = item.strTitle;
    const char* pEnd = pszName;
    while (*pEnd != '\0')
    {
        const char* pNext = ::CharNextA(pEnd);
        if (pNext - pszName >= (int)sizeof task.file.szName)
            break;
        pEnd = pNext;
    }
    memcpy(task.file.szName, pszName, pEnd - pszName);
    return TRUE;
}

BOOL BuildBoardTask(SaveTask& task, const BYTE* pRecord, int nMarks, const BYTE* pMarks, LPCSTR lpszTarget)
{
    memset(&task, 0, sizeof task);
    if (nMarks < 0 || nMarks > SAVE_TASK_MAX_MARKS || (nMarks > 0 && pMarks == NULL) || lpszTarget == NULL ||
        !CopyText(task.szTarget, sizeof task.szTarget, lpszTarget))
        return FALSE;
    task.dwType = SAVE_TASK_BOARD_PPT;
    if (pRecord != NULL)
        memcpy(task.record, pRecord, sizeof task.record);
    task.board.dwMarks = (DWORD)nMarks;
    if (nMarks > 0)
        memcpy(task.board.marks, pMarks, nMarks);
    return TRUE;
}
