// CFile: MFC's open modes over a Win32 file handle; CTime from file times.
#include <afx.h>

#include <utility>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

// Turns a FILETIME, a count of 100-ns intervals since 1601, into whole seconds since 1970; the
// remainder below one second is dropped by the integer division.
CTime::CTime(const FILETIME& fileTime)
{
    // 100-ns intervals since 1601 to seconds since 1970.
    ULONGLONG t = ((ULONGLONG)fileTime.dwHighDateTime << 32) | fileTime.dwLowDateTime;
    // 11644473600 is the number of seconds from 1601 to 1970, so a FILETIME of 116444736000000000
    // gives 11644473600 - 11644473600 = 0, the start of 1970.
    m_time = (__time64_t)(t / 10000000ULL) - 11644473600LL;
}

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// A wrapped handle is never closed by the destructor, because m_bCloseOnDelete stays FALSE; the
// caller keeps ownership.
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
    CFileException e;
    // A failed open throws here with the cause, OS error and name that Open put into e.
    if (!Open(lpszFileName, nOpenFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, e.m_strFileName);
}

CFile::~CFile()
{
    // Only a handle that Open obtained is closed here.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        ::CloseHandle(m_hFile);
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening closes the previous handle first, and Close throws if that close fails.
    if (m_hFile != hFileNull)
        Close();
    m_bCloseOnDelete = FALSE;

    // The full path is remembered, as MFC does; a name that cannot be resolved stays as given.
    char szFull[MAX_PATH];
    DWORD nFull = ::GetFullPathNameA(lpszFileName, MAX_PATH, szFull, NULL);
    // GetFullPathNameA returns the needed size when MAX_PATH is too small, so a result of 0 or of
    // MAX_PATH or more keeps the name as passed. The name is set before CreateFileA, so a failed
    // open leaves it in place with m_hFile still hFileNull.
    m_strFileName = (nFull > 0 && nFull < MAX_PATH) ? szFull : lpszFileName;

    DWORD dwAccess;
    // The two low bits choose access; modeRead and modeWrite map to one right each, and every
    // other value gives both.
    switch (nOpenFlags & 3)
    {
    case modeRead:
        dwAccess = GENERIC_READ;
        break;
    case modeWrite:
        dwAccess = GENERIC_WRITE;
        break;
    default:
        dwAccess = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD dwShareMode;
    switch (nOpenFlags & 0x70)
    {
    case shareDenyWrite:
        dwShareMode = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        dwShareMode = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        dwShareMode = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default: // shareCompat, shareExclusive
        dwShareMode = 0;
        break;
    }
    // The handle is inheritable unless modeNoInherit is given.
    SECURITY_ATTRIBUTES sa = {sizeof sa, NULL, (nOpenFlags & modeNoInherit) == 0};
    DWORD dwCreateFlag;
    // modeCreate alone truncates an existing file (CREATE_ALWAYS); with modeNoTruncate an existing
    // file is opened as it is (OPEN_ALWAYS). Without modeCreate the file must exist.
    if (nOpenFlags & modeCreate)
        dwCreateFlag = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        dwCreateFlag = OPEN_EXISTING;

    HANDLE hFile =
        ::CreateFileA(lpszFileName, dwAccess, dwShareMode, &sa, dwCreateFlag, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        if (pError != NULL)
        {
            pError->m_lOsError = (LONG)::GetLastError();
            pError->m_cause = CFileException::OsErrorToException(pError->m_lOsError);
            // The exception gets the name as passed, not the full path kept in m_strFileName.
            pError->m_strFileName = lpszFileName;
        }
        return FALSE;
    }
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD dwRead;
    // At end of file ReadFile succeeds with fewer bytes, so a short or zero count means end of
    // file rather than an error.
    if (!::ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (UINT)dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD nWritten;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &nWritten, NULL))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    // A write that succeeds but stores fewer bytes is reported as diskFull with OS error -1.
    if (nWritten != nCount)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER li, liNew;
    li.QuadPart = lOff;
    // nFrom goes to the system unchanged as its move method; the result is the new absolute
    // position.
    if (!::SetFilePointerEx(m_hFile, li, &liNew, (DWORD)nFrom))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liNew.QuadPart;
}

ULONGLONG CFile::GetPosition() const
{
    LARGE_INTEGER li = {}, liPos;
    // Moving by zero from the current position leaves the pointer where it is and only reports it.
    if (!::SetFilePointerEx(m_hFile, li, &liPos, FILE_CURRENT))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)liPos.QuadPart;
}

ULONGLONG CFile::SeekToEnd()
{
    return Seek(0, end);
}

void CFile::SeekToBegin()
{
    Seek(0, begin);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER li;
    if (!::GetFileSizeEx(m_hFile, &li))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
    return (ULONGLONG)li.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the file pointer, so the pointer is moved to the new length
    // first and is left there.
    Seek((LONGLONG)dwNewLen, begin);
    if (!::SetEndOfFile(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    if (!::FlushFileBuffers(m_hFile))
        CFileException::ThrowOsError((LONG)::GetLastError(), m_strFileName);
}

void CFile::Close()
{
    BOOL bError = FALSE;
    if (m_hFile != hFileNull)
        bError = !::CloseHandle(m_hFile);
    LONG lOsError = bError ? (LONG)::GetLastError() : 0;
    CString strName;
    // The name is moved out and the state reset before any throw, so the object is closed even
    // when CloseHandle fails and the exception still carries the name.
    strName = std::move(m_strFileName);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (bError)
        CFileException::ThrowOsError(lOsError, strName);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull)
        ::CloseHandle(m_hFile); // errors are ignored, as an abort is used on failure paths
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

CString CFile::GetFileName() const
{
    int n = m_strFileName.ReverseFind('\\');
    int n2 = m_strFileName.ReverseFind('/');
    if (n2 > n)
        n = n2;
    // ReverseFind gives -1 when neither separator occurs, so Mid(0) returns the whole name;
    // "C:\dir/a.txt" gives "a.txt".
    return m_strFileName.Mid(n + 1);
}

CString CFile::GetFileTitle() const
{
    CString strName = GetFileName();
    int n = strName.ReverseFind('.');
    // Everything before the last dot: "a.b.txt" gives "a.b", ".profile" gives an empty title, and
    // a name with no dot is returned whole.
    return n >= 0 ? strName.Left(n) : strName;
}

void CFile::SetFilePath(LPCSTR lpszNewName)
{
    m_strFileName = lpszNewName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    rStatus = CFileStatus();
    // The path is copied even for a closed file, which then returns FALSE with every other field
    // left at its default.
    lstrcpynA(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    if (m_hFile == hFileNull)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStatus.m_ctime = CTime(info.ftCreationTime);
    rStatus.m_atime = CTime(info.ftLastAccessTime);
    rStatus.m_mtime = CTime(info.ftLastWriteTime);
    rStatus.m_size = ((ULONGLONG)info.nFileSizeHigh << 32) | info.nFileSizeLow;
    // Only the low byte of the attributes is kept.
    rStatus.m_attribute = (BYTE)info.dwFileAttributes;
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus)
{
    rStatus = CFileStatus();
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A NULL name or a file that cannot be queried returns FALSE with rStatus reset to its
    // defaults.
    if (lpszFileName == NULL || !::GetFileAttributesExA(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    DWORD nFull = ::GetFullPathNameA(lpszFileName, MAX_PATH, rStatus.m_szFullName, NULL);
    // As in Open, an unresolvable or overlong full path falls back to the name as given.
    if (nFull == 0 || nFull >= MAX_PATH)
        lstrcpynA(rStatus.m_szFullName, lpszFileName, MAX_PATH);
    rStatus.m_ctime = CTime(data.ftCreationTime);
    rStatus.m_atime = CTime(data.ftLastAccessTime);
    rStatus.m_mtime = CTime(data.ftLastWriteTime);
    rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    rStatus.m_attribute = (BYTE)data.dwFileAttributes;
    return TRUE;
}

void PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    // The exception is reported against the old name.
    if (!::MoveFileA(lpszOldName, lpszNewName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszOldName);
}

void PASCAL CFile::Remove(LPCSTR lpszFileName)
{
    if (!::DeleteFileA(lpszFileName))
        CFileException::ThrowOsError((LONG)::GetLastError(), lpszFileName);
}
