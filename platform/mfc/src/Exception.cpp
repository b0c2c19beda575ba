// The exception classes, the AfxThrow functions and the handler chain behind TRY/CATCH.
#include <afx.h>

#include <stdio.h>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace
{
// Top of this thread's chain of active handler frames; each thread has its own chain.
thread_local AFX_EXCEPTION_LINK* t_pLinkTop = NULL;

BOOL CopyMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext, LPCSTR lpszText)
{
    // Every message reports help context 0.
    if (pnHelpContext != NULL)
        *pnHelpContext = 0;
    // Without a buffer nothing is copied, and FALSE tells the caller no text is available.
    if (lpszError == NULL || nMaxError == 0)
        return FALSE;
    // lstrcpynA truncates to nMaxError characters including the terminator.
    lstrcpynA(lpszError, lpszText, (int)nMaxError);
    return TRUE;
}
} // namespace

// Each frame pushes itself on construction, so frames must end in reverse order, as stack objects
// do.
AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK() : m_pLinkPrev(t_pLinkTop), m_pException(NULL)
{
    t_pLinkTop = this;
}

AFX_EXCEPTION_LINK::~AFX_EXCEPTION_LINK()
{
    t_pLinkTop = m_pLinkPrev;
    // An exception still held by the frame when it ends is released here.
    if (m_pException != NULL)
        m_pException->Delete();
}

CException::CException() : m_bAutoDelete(TRUE) {}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() {}

void CException::Delete()
{
    // The exception is unlinked from every frame holding it, so a frame's destructor cannot
    // release it a second time.
    for (AFX_EXCEPTION_LINK* p = t_pLinkTop; p != NULL; p = p->m_pLinkPrev)
        if (p->m_pException == this)
            p->m_pException = NULL;
    // An exception built with bAutoDelete FALSE is only unlinked, never deleted.
    if (m_bAutoDelete > 0)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, "An unknown error occurred.");
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, "Out of memory.");
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, "Unsupported operation was attempted.");
}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyMessage(lpszError, nMaxError, pnHelpContext, "A required resource was unavailable.");
}

CArchiveException::CArchiveException(int cause, LPCSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{
}

BOOL CArchiveException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    static const char* const s_texts[] = {"No error.",
                                          "Unexpected archive error.",
                                          "Tried to write to an archive opened for loading.",
                                          "Unexpected end of file while reading.",
                                          "Tried to read from an archive opened for storing.",
                                          "Invalid object reference in the archive.",
                                          "Unexpected or unknown class in the archive.",
                                          "Unexpected schema number in the archive."};
    // A cause outside none..badSchema uses the text at index generic. The texts must stay in the
    // order of the cause values.
    LPCSTR lpszText = (m_cause >= 0 && m_cause <= badSchema) ? s_texts[m_cause] : s_texts[generic];
    // The buffer fits a full path plus the longest text, and snprintf truncates anything longer.
    char sz[MAX_PATH + 128];
    if (!m_strFileName.IsEmpty())
        snprintf(sz, sizeof sz, "%s: %s", (LPCSTR)m_strFileName, lpszText);
    else
        snprintf(sz, sizeof sz, "%s", lpszText);
    return CopyMessage(lpszError, nMaxError, pnHelpContext, sz);
}

CFileException::CFileException(int cause, LONG lOsError, LPCSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    static const char* const s_texts[] = {"No error.",
                                          "Unexpected file error.",
                                          "File not found.",
                                          "Invalid path.",
                                          "Too many open files.",
                                          "Access denied.",
                                          "Invalid file handle.",
                                          "Cannot remove the current directory.",
                                          "Directory full.",
                                          "Seek failed.",
                                          "Hardware I/O error.",
                                          "Sharing violation.",
                                          "Lock violation.",
                                          "Disk full.",
                                          "Unexpected end of file."};
    // Same fallback as CArchiveException: causes past endOfFile use the generic text.
    LPCSTR lpszText = (m_cause >= 0 && m_cause <= endOfFile) ? s_texts[m_cause] : s_texts[generic];
    char sz[MAX_PATH + 128];
    if (!m_strFileName.IsEmpty())
        snprintf(sz, sizeof sz, "%s: %s", (LPCSTR)m_strFileName, lpszText);
    else
        snprintf(sz, sizeof sz, "%s", lpszText);
    return CopyMessage(lpszError, nMaxError, pnHelpContext, sz);
}

// The cause MFC gives to each system error of file operations.
int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    static const struct
    {
        LONG lOsError;
        int cause;
    } s_map[] = {
        {NO_ERROR, none},
        {ERROR_FILE_NOT_FOUND, fileNotFound},
        {ERROR_PATH_NOT_FOUND, badPath},
        {ERROR_TOO_MANY_OPEN_FILES, tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, accessDenied},
        {ERROR_INVALID_HANDLE, fileNotFound},
        {ERROR_BAD_FORMAT, invalidFile},
        {ERROR_INVALID_ACCESS, badSeek},
        {ERROR_INVALID_DRIVE, badPath},
        {ERROR_CURRENT_DIRECTORY, removeCurrentDir},
        {ERROR_NOT_SAME_DEVICE, badPath},
        {ERROR_NO_MORE_FILES, fileNotFound},
        {ERROR_WRITE_PROTECT, accessDenied},
        {ERROR_BAD_UNIT, hardIO},
        {ERROR_NOT_READY, hardIO},
        {ERROR_BAD_COMMAND, hardIO},
        {ERROR_CRC, hardIO},
        {ERROR_BAD_LENGTH, badSeek},
        {ERROR_SEEK, badSeek},
        {ERROR_NOT_DOS_DISK, invalidFile},
        {ERROR_SECTOR_NOT_FOUND, badSeek},
        {ERROR_WRITE_FAULT, accessDenied},
        {ERROR_READ_FAULT, badSeek},
        {ERROR_SHARING_VIOLATION, sharingViolation},
        {ERROR_LOCK_VIOLATION, lockViolation},
        {ERROR_WRONG_DISK, badPath},
        {ERROR_SHARING_BUFFER_EXCEEDED, tooManyOpenFiles},
        {ERROR_HANDLE_EOF, endOfFile},
        {ERROR_HANDLE_DISK_FULL, diskFull},
        {ERROR_BAD_NETPATH, badPath},
        {ERROR_NETWORK_BUSY, accessDenied},
        {ERROR_BAD_NET_NAME, badPath},
        {ERROR_FILE_EXISTS, accessDenied},
        {ERROR_CANNOT_MAKE, accessDenied},
        {ERROR_INVALID_PASSWORD, accessDenied},
        {ERROR_DRIVE_LOCKED, lockViolation},
        {ERROR_BUFFER_OVERFLOW, badPath},
        {ERROR_DISK_FULL, diskFull},
        {ERROR_INVALID_NAME, badPath},
        {ERROR_NEGATIVE_SEEK, badSeek},
        {ERROR_SEEK_ON_DEVICE, badSeek},
        {ERROR_DIR_NOT_EMPTY, removeCurrentDir},
        {ERROR_BAD_PATHNAME, badPath},
        {ERROR_LOCK_FAILED, lockViolation},
        {ERROR_BUSY, accessDenied},
        {ERROR_ALREADY_EXISTS, accessDenied},
        {ERROR_FILENAME_EXCED_RANGE, badPath},
        {ERROR_DIRECTORY, badPath},
        {ERROR_OPERATION_ABORTED, hardIO},
    };
    // A linear search maps several system codes to one cause, and any unlisted code becomes
    // generic.
    for (const auto& entry : s_map)
        if (entry.lOsError == lOsError)
            return entry.cause;
    return generic;
}

void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCSTR lpszFileName)
{
    // 0 means success, so nothing is thrown.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AFXAPI AfxThrowMemoryException()
{
    // Every AfxThrow function throws a heap pointer, and handlers release it with Delete so
    // handler frames are unlinked first.
    throw new CMemoryException;
}

void AFXAPI AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}

void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}
