// The conference recording's file name and full path.
#include "RecordFilePath.h"

#include "SafeFileName.h"

namespace
{
// A candidate path longer than this many characters makes MakeRecordFilePath return FALSE at once
// instead of trying further numbers.
const int kLongestPath = 259;

bool FileExists(const CString& strPath)
{
    return GetFileAttributesA(strPath) != INVALID_FILE_ATTRIBUTES;
}
} // namespace

CString MakeRecordFileName(const char* pszConfName, const SYSTEMTIME& st)
{
    CString strName;
    // Month, day, hour, minute and second are zero-padded to two digits, so a month of 3 is
    // written as "03" and names of the same conference sort by time.
    strName.Format("%s_tq%d%.2d%.2d%.2d%.2d%.2d.vrf", (LPCSTR)MakeSafeFileName(pszConfName), st.wYear, st.wMonth,
                   st.wDay, st.wHour, st.wMinute, st.wSecond);
    return strName;
}

BOOL MakeRecordFilePath(const char* pszFolder, const CString& strName, CString* pstrPath)
{
    char szFolder[MAX_PATH * 2];
    // An empty or NULL folder resolves to the current directory; a return of 0 or one not below
    // the buffer size means failure or no fit.
    DWORD n = GetFullPathNameA(pszFolder != NULL && *pszFolder ? pszFolder : ".", sizeof(szFolder), szFolder, NULL);
    if (n == 0 || n >= sizeof(szFolder))
        return FALSE;
    CString strFolder(szFolder);
    // Trailing backslashes are cut so the join below puts exactly one separator before the name.
    strFolder.TrimRight("\\");
    CString strTitle = strName, strExt;
    const int nDot = strName.ReverseFind('.');
    // A name with no dot, or whose only dot is its first character, keeps an empty extension and
    // gets its number at the end.
    if (nDot > 0)
    {
        strTitle = strName.Left(nDot);
        strExt = strName.Mid(nDot);
    }
    // The first try is the plain name; if "x.vrf" exists, "x_2.vrf", "x_3.vrf" and so on up to
    // "x_999.vrf" follow, and FALSE comes back when all are taken.
    for (int i = 1; i < 1000; ++i)
    {
        CString strPath;
        if (i == 1)
            strPath.Format("%s\\%s", (LPCSTR)strFolder, (LPCSTR)strName);
        else
            strPath.Format("%s\\%s_%d%s", (LPCSTR)strFolder, (LPCSTR)strTitle, i, (LPCSTR)strExt);
        if (strPath.GetLength() > kLongestPath)
            return FALSE;
        if (!FileExists(strPath))
        {
            *pstrPath = strPath;
            return TRUE;
        }
    }
    return FALSE;
}
