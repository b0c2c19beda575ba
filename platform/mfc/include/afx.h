// Core of the MFC subset: diagnostics, CObject and run-time classes, CString, exceptions, CFile, CArchive.
#pragma once

#include <windows.h>
#include <stdarg.h>
#include <stddef.h>
#include <string.h>
#include <tchar.h>

#define AFXAPI
#define AFX_CDECL
#define AFX_DATA
#define AFX_API
#define AFX_INLINE inline

// Forward declarations let the macros and member signatures below name these types before their
// definitions; CDocument is never defined in this header, so code here may only hold pointers to
// it, such as CArchive::m_pDocument.
class CObject;
class CArchive;
class CFile;
class CString;
class CDumpContext;
class CDocument;
struct CRuntimeClass;

// Position of an element in a list or map; NULL when past the end.
struct __POSITION
{
};
// An opaque handle: the empty struct gives the pointer a type distinct from other pointers, and no
// code is meant to look through it.
typedef __POSITION* POSITION;
// A marker that is all bits set, so it can never equal NULL or the address of a real list or map
// element.
#define BEFORE_START_POSITION ((POSITION)-1L)

/////////////////////////////////////////////////////////////////////////////
// Diagnostics: active only in builds that define _DEBUG.

void AFX_CDECL AfxTrace(LPCSTR lpszFormat, ...);
// Only the debug ASSERT calls this, with the source file and line of the failed test.
BOOL AFXAPI AfxAssertFailedLine(LPCSTR lpszFileName, int nLine);

#ifdef _DEBUG
#define TRACE AfxTrace
// The || short-circuits, so AfxAssertFailedLine runs only when f is false; the whole expression is
// cast to void so it can stand as a statement.
#define ASSERT(f) ((void)((f) || AfxAssertFailedLine(__FILE__, __LINE__)))
// In debug builds VERIFY is just an assertion on f.
#define VERIFY(f) ASSERT(f)
#else
// The variadic form swallows any argument list, so the TRACE0 to TRACE3 macros below also vanish
// in release builds.
#define TRACE(...) ((void)0)
#define ASSERT(f) ((void)0)
// Unlike ASSERT, the release form still evaluates f, so side effects in the expression such as a
// call that must happen are kept.
#define VERIFY(f) ((void)(f))
#endif
// The text goes in as an argument to "%s", so a percent sign inside sz is printed and is not read
// as a format directive.
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define ASSERT_VALID(pOb) ((void)0)
// The test walks through IsKindOf, so it needs a class declared with DECLARE_DYNAMIC or one of the
// macros built on it.
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
// Allocations written as DEBUG_NEW are plain new here; no file and line are recorded.
#define DEBUG_NEW new
#define THIS_FILE __FILE__
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))

// Placeholder of MFC's dump context: Dump overrides compile and do nothing.
class CDumpContext
{
};

/////////////////////////////////////////////////////////////////////////////
// Module: each program or DLL that links this library finds its resources in its own image, as an MFC
// regular DLL does. The window part of the library may redirect them (AfxSetResourceHandle).

HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
// Later string, bitmap and dialog loads that go through AfxGetResourceHandle use this module
// instead of the program's own image.
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

/////////////////////////////////////////////////////////////////////////////
// Run-time classes

#define VERSIONABLE_SCHEMA (0x80000000)

// One static, constant record per dynamic class, built by IMPLEMENT_RUNTIMECLASS; its fields are
// in the order of that macro's initializer, so they must not be reordered.
struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    // Filled with sizeof of the class by IMPLEMENT_RUNTIMECLASS.
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF: not serializable
    // NULL for classes built with IMPLEMENT_DYNAMIC; IMPLEMENT_DYNCREATE and IMPLEMENT_SERIAL
    // store the class's own CreateObject, which calls new with no arguments, so such a class needs
    // a default constructor.
    CObject*(PASCAL* m_pfnCreateObject)();
    // Set from RUNTIME_CLASS of the base named in the IMPLEMENT macro.
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // unused: the module's class list lives in AFX_CLASSINIT

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Classes registered in this module by IMPLEMENT_DYNCREATE and IMPLEMENT_SERIAL.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    // Looks up the name among the registered classes, as FromName does, and then creates an object
    // of that class.
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);

    // Archive form of a class: u16 schema, u16 name length, the name without terminator.
    void Store(CArchive& ar) const;
    // The schema read with the class is handed back through pwSchemaNum.
    static CRuntimeClass* PASCAL Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a class in the module's class list at start-up.
struct AFX_CLASSINIT
{
    // Each IMPLEMENT_DYNCREATE or IMPLEMENT_SERIAL defines one static instance of this type, so
    // the constructor runs during static initialization, before main, once per class.
    explicit AFX_CLASSINIT(const CRuntimeClass* pNewClass);
    const CRuntimeClass* m_pClass;
    // Links the registrations of one module into a single list.
    AFX_CLASSINIT* m_pNext;
};

// Takes the address of the static class##class_name member and casts away its const; for example,
// RUNTIME_CLASS(CFile) yields &CFile::classCFile.
#define RUNTIME_CLASS(class_name) ((CRuntimeClass*)(&class_name::class##class_name))

// The macro opens with public:, so members that follow it in a class body stay public until
// another access specifier appears.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static const CRuntimeClass class##class_name;                                                            \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* PASCAL CreateObject();

// The friend operator>> lets code read a typed pointer straight from an archive; IMPLEMENT_SERIAL
// defines it.
#define DECLARE_SERIAL(class_name)                                                                           \
    DECLARE_DYNCREATE(class_name)                                                                            \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

// The initializer fills the CRuntimeClass fields in order: the class name as a string literal, the
// size, the schema, the factory, the base class record and a NULL next link.
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                                 \
    const CRuntimeClass class_name::class##class_name = {                                                    \
        #class_name, sizeof(class class_name), wSchema, pfnNew, RUNTIME_CLASS(base_class_name), NULL};       \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                       \
    {                                                                                                        \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

// The schema 0xFFFF marks the class as not serializable, and the NULL factory means CreateObject
// cannot build it; no AFX_CLASSINIT is emitted, so FromName cannot find such a class.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

// Besides the factory, this emits the static AFX_CLASSINIT that registers the class; defining it
// twice in one module fails to compile because _init_##class_name would be duplicated.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* PASCAL class_name::CreateObject()                                                               \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)                    \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

// Same as IMPLEMENT_DYNCREATE, but with the caller's schema, plus an extraction operator that
// passes the expected class to ReadObject and casts the result to the class's own pointer type.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                               \
    CObject* PASCAL class_name::CreateObject()                                                               \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject)                   \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                                \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb)                                              \
    {                                                                                                        \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name));                                         \
        return ar;                                                                                           \
    }

/////////////////////////////////////////////////////////////////////////////
// CObject

class CObject
{
public:
    // Redefined by every class that uses DECLARE_DYNAMIC, so it gives the most derived registered
    // class of the object.
    virtual CRuntimeClass* GetRuntimeClass() const;
    // Virtual, so deleting any derived object, exceptions included, through a CObject* runs the
    // full chain of destructors.
    virtual ~CObject();

protected:
    // Protected, so only derived classes can be constructed.
    CObject();

private:
    // Copying and assignment are deleted, so CObject-derived classes cannot be copied unless they
    // define their own copy members.
    CObject(const CObject&) = delete;
    void operator=(const CObject&) = delete;

public:
    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    // Called by the archive for each stored or loaded object; overrides branch on ar.IsStoring()
    // or ar.IsLoading().
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const;
    virtual void Dump(CDumpContext& dc) const;

    static const CRuntimeClass classCObject;
};

/////////////////////////////////////////////////////////////////////////////
// CString: a byte string in the ANSI code page (936 here). Its only member is a pointer to the characters,
// which follow a small header; every buffer comes from the C runtime heap, so a CString may be handed to,
// changed and freed by another module of the suite. Searching, trimming, case mapping and reversing step
// over double-byte characters whole; indexes and lengths count bytes.

struct CStringData
{
    // Every string holds one of these header blocks directly in front of its first character.
    long nRefs; // -1 for the static empty string, 1 otherwise (buffers are never shared)
    int nDataLength;
    // The number of bytes the buffer can hold, while nDataLength is how many are in use.
    int nAllocLength;
    // The characters start right after the header: this + 1 steps one whole CStringData forward.
    char* data() { return (char*)(this + 1); }
};

class CString
{
public:
    CString();
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    CString(char ch, int nRepeat = 1);
    CString(LPCSTR lpsz); // a MAKEINTRESOURCE value loads that string resource
    CString(LPCSTR lpch, int nLength);
    CString(const unsigned char* psz);
    CString(LPCWSTR lpsz); // converted to the ANSI code page
    ~CString();

    int GetLength() const { return GetData()->nDataLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();

    // Reads the byte at nIndex with no range check; the caller keeps nIndex within 0 to
    // GetLength() - 1, and a double-byte character spans two indexes.
    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch);
    // The pointer stays valid only until the next change to this string, since a change may move
    // it to a new buffer.
    operator LPCSTR() const { return m_pchData; }

    const CString& operator=(const CString& stringSrc);
    const CString& operator=(CString&& stringSrc) noexcept;
    const CString& operator=(char ch);
    const CString& operator=(LPCSTR lpsz);
    const CString& operator=(const unsigned char* psz);
    const CString& operator=(LPCWSTR lpsz);

    const CString& operator+=(const CString& string);
    const CString& operator+=(char ch);
    const CString& operator+=(LPCSTR lpsz);

    friend CString AFXAPI operator+(const CString& string1, const CString& string2);
    friend CString AFXAPI operator+(const CString& string, char ch);
    friend CString AFXAPI operator+(char ch, const CString& string);
    friend CString AFXAPI operator+(const CString& string, LPCSTR lpsz);
    friend CString AFXAPI operator+(LPCSTR lpsz, const CString& string);

    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;
    int Collate(LPCSTR lpsz) const;
    int CollateNoCase(LPCSTR lpsz) const;

    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCSTR lpszCharSet) const;
    CString SpanExcluding(LPCSTR lpszCharSet) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();

    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    void Trim();
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR lpszTargets);
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR lpszTargets);

    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const;
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    void AFX_CDECL Format(LPCSTR lpszFormat, ...);
    void AFX_CDECL Format(UINT nFormatID, ...);
    void FormatV(LPCSTR lpszFormat, va_list argList);

    // Loads a string resource of the module (AfxGetResourceHandle); FALSE when there is none.
    BOOL LoadString(UINT nID);

    // The text as a new BSTR in UTF-16 (from the ANSI code page), freed by the caller with SysFreeString;
    // SetSysString replaces *pbstr with it. Both throw CMemoryException when out of memory.
    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    // GetBuffer(0) gives the writable buffer without growing it; UnlockBuffer does nothing, so
    // lock and unlock need not be paired.
    LPSTR LockBuffer() { return GetBuffer(0); }
    void UnlockBuffer() {}

    // The reverse of CStringData::data(): one header back from the first character.
    CStringData* GetData() const { return ((CStringData*)m_pchData) - 1; }

protected:
    // Points at the characters, never at the header, which is why the string can be passed
    // wherever an LPCSTR is expected.
    LPSTR m_pchData;

    void Init();
    void AllocBuffer(int nLen);
    void AssignCopy(int nSrcLen, LPCSTR lpszSrcData);
    void ConcatInPlace(int nSrcLen, LPCSTR lpszSrcData);
    void SetLength(int nNewLength);
    static void FreeData(CStringData* pData);
};

// These free comparisons let a CString and a plain LPCSTR be compared in either order without
// building a temporary string.
bool AFXAPI operator==(const CString& s1, const CString& s2);
bool AFXAPI operator==(const CString& s1, LPCSTR s2);
bool AFXAPI operator==(LPCSTR s1, const CString& s2);
bool AFXAPI operator!=(const CString& s1, const CString& s2);
bool AFXAPI operator!=(const CString& s1, LPCSTR s2);
bool AFXAPI operator!=(LPCSTR s1, const CString& s2);
bool AFXAPI operator<(const CString& s1, const CString& s2);
bool AFXAPI operator<(const CString& s1, LPCSTR s2);
bool AFXAPI operator<(LPCSTR s1, const CString& s2);
bool AFXAPI operator>(const CString& s1, const CString& s2);
bool AFXAPI operator>(const CString& s1, LPCSTR s2);
bool AFXAPI operator>(LPCSTR s1, const CString& s2);
bool AFXAPI operator<=(const CString& s1, const CString& s2);
bool AFXAPI operator<=(const CString& s1, LPCSTR s2);
bool AFXAPI operator<=(LPCSTR s1, const CString& s2);
bool AFXAPI operator>=(const CString& s1, const CString& s2);
bool AFXAPI operator>=(const CString& s1, LPCSTR s2);
bool AFXAPI operator>=(LPCSTR s1, const CString& s2);

/////////////////////////////////////////////////////////////////////////////
// Exceptions: thrown as pointers inside one module only; TRY/CATCH delete the caught exception when the
// handler ends, unless THROW_LAST passes it on.

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    CException();
    // Passing FALSE is meant for exceptions that must not be deleted after their handler ends.
    explicit CException(BOOL bAutoDelete);
    virtual ~CException();
    void Delete();
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);

    // Read by Delete to decide whether the exception frees itself.
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException() {}
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

class CNotSupportedException : public CException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() {}
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

class CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() {}
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        generic,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };
    // The cause is one of the enum values above; the archive name, if given, is kept in
    // m_strFileName for messages.
    CArchiveException(int cause = CArchiveException::none, LPCSTR lpszArchiveName = NULL);
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);

    // One of the CArchiveException enum values, from none (0) to badSchema (7).
    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    // lOsError defaults to -1 when no operating-system error code is attached.
    CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCSTR lpszArchiveName = NULL);
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);

    // Turns a Win32 error code into one of the cause values above.
    static int PASCAL OsErrorToException(LONG lOsError);
    static void PASCAL ThrowOsError(LONG lOsError, LPCSTR lpszFileName = NULL);

    // One of the CFileException enum values, from none (0) to endOfFile (14).
    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

// All of these are [[noreturn]]: they throw a new exception object, so the compiler knows no code
// after such a call runs.
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCSTR lpszArchiveName = NULL);
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCSTR lpszFileName = NULL);

// The handlers of the current thread's TRY blocks; CException::Delete clears its own entry so that an
// exception deleted inside a CATCH block is not deleted a second time.
struct AFX_EXCEPTION_LINK
{
    AFX_EXCEPTION_LINK();
    ~AFX_EXCEPTION_LINK();
    AFX_EXCEPTION_LINK* m_pLinkPrev;
    // The exception the current CATCH block caught; THROW_LAST sets it to NULL before rethrowing
    // so the same object reaches the outer handler alive.
    CException* m_pException;
};

// TRY opens an extra scope holding the link object, so the link's destructor runs after the last
// handler; END_CATCH closes that scope.
#define TRY                                                                                                  \
    {                                                                                                        \
        AFX_EXCEPTION_LINK _afxExceptionLink;                                                                \
        try                                                                                                  \
        {
// The leading brace closes the try block, or the body of the previous handler when used as
// AND_CATCH, so handlers chain; exceptions are caught by pointer, so they must be thrown as
// pointers too.
#define CATCH(class_name, e)                                                                                 \
    }                                                                                                        \
    catch (class_name * e)                                                                                   \
    {                                                                                                        \
        _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define END_CATCH                                                                                            \
    }                                                                                                        \
    }
// Catching CException* catches every exception class declared here, since all of them derive from
// it.
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
#define THROW(e) throw e
// Valid only inside a CATCH body, since it uses the link object declared by TRY; the bare throw;
// rethrows the current pointer.
#define THROW_LAST()                                                                                         \
    {                                                                                                        \
        _afxExceptionLink.m_pException = NULL;                                                               \
        throw;                                                                                               \
    }

/////////////////////////////////////////////////////////////////////////////
// CTime: seconds since 1970 (UTC), as much as file status needs.

class CTime
{
public:
    CTime() : m_time(0) {}
    CTime(__time64_t time) : m_time(time) {}
    // FILETIME counts 100-nanosecond ticks since 1601, so this constructor has to convert it to
    // the seconds-since-1970 value kept here.
    CTime(const FILETIME& fileTime);
    __time64_t GetTime() const { return m_time; }
    bool operator==(CTime t) const { return m_time == t.m_time; }
    bool operator!=(CTime t) const { return m_time != t.m_time; }
    bool operator<(CTime t) const { return m_time < t.m_time; }
    bool operator>(CTime t) const { return m_time > t.m_time; }

private:
    __time64_t m_time;
};

/////////////////////////////////////////////////////////////////////////////
// CFile: a Win32 file handle with MFC's open modes; failures throw CFileException (Open returns FALSE).

struct CFileStatus
{
    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size;
    // Holds CFile::Attribute bits; those values match the low Win32 FILE_ATTRIBUTE_ flags, for
    // example 0x01 read-only and 0x10 directory.
    BYTE m_attribute;
    char m_szFullName[MAX_PATH];
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags
    {
        // The low two bits choose the access; since modeRead is 0, flags with neither modeWrite
        // nor modeReadWrite open a file for reading.
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        // The sharing choices are values in bits 4 to 6, not independent flags, so only one of
        // them belongs in nOpenFlags.
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        // Flags are ORed together, for example modeCreate | modeWrite | shareDenyWrite gives
        // 0x1021; adding modeNoTruncate keeps an existing file's content instead of emptying it.
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = (int)0x8000
    };
    enum Attribute
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition
    {
        // These equal the Win32 FILE_BEGIN, FILE_CURRENT and FILE_END values 0, 1 and 2.
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };

    static const HANDLE hFileNull;

    CFile();
    CFile(HANDLE hFile);
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    virtual ~CFile();

    HANDLE m_hFile;
    operator HANDLE() const { return m_hFile; }

    // Positions and lengths are 64-bit, so files larger than 4 GB are handled.
    virtual ULONGLONG GetPosition() const;
    BOOL GetStatus(CFileStatus& rStatus) const;
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual CString GetFilePath() const;
    virtual void SetFilePath(LPCSTR lpszNewName);

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    static void PASCAL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static void PASCAL Remove(LPCSTR lpszFileName);
    static BOOL PASCAL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);

    ULONGLONG SeekToEnd();
    void SeekToBegin();
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;
    // Returns how many bytes were read, which is less than nCount at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Abort();
    virtual void Flush();
    virtual void Close();

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

/////////////////////////////////////////////////////////////////////////////
// CArchive: MFC's binary serialisation on a CFile, little-endian, with its object and class tags and one
// map index counter (from 1) over the classes and objects of the whole archive.

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        // Modes are bit flags: bit 0 set means loading, so store is any mode without it, and the
        // other two bits may be added to either.
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = NULL);
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    // Always FALSE: values are copied in the machine's own layout, which is little-endian on
    // Windows.
    BOOL IsByteSwapping() const { return FALSE; }
    // True when the current pointer has reached the end of the buffered data.
    BOOL IsBufferEmpty() const { return m_lpBufCur == m_lpBufMax; }
    CFile* GetFile() const { return m_pFile; }
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Not used by the archive itself; serialization code can reach the owning document through it.
    CDocument* m_pDocument; // for the document/view classes of the window part

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    // Objects and classes
    CObject* ReadObject(const CRuntimeClass* pClass);
    // Writes a class or object tag followed by the object's own Serialize output.
    void WriteObject(const CObject* pOb);
    void MapObject(const CObject* pOb);
    void WriteClass(const CRuntimeClass* pClassRef);
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                             DWORD* pObTag = NULL);
    void SerializeClass(const CRuntimeClass* pClassRef);

    // Counts: u16, or u16 0xFFFF followed by u32.
    void WriteCount(DWORD dwCount);
    // For example, 5 is stored as 05 00, and 70000 as FF FF followed by 70 11 01 00.
    DWORD ReadCount();

    CArchive& operator<<(BYTE by) { return WriteRaw(&by, sizeof by); }
    CArchive& operator<<(WORD w) { return WriteRaw(&w, sizeof w); }
    CArchive& operator<<(LONG l) { return WriteRaw(&l, sizeof l); }
    CArchive& operator<<(DWORD dw) { return WriteRaw(&dw, sizeof dw); }
    CArchive& operator<<(float f) { return WriteRaw(&f, sizeof f); }
    CArchive& operator<<(double d) { return WriteRaw(&d, sizeof d); }
    CArchive& operator<<(LONGLONG ll) { return WriteRaw(&ll, sizeof ll); }
    CArchive& operator<<(ULONGLONG ull) { return WriteRaw(&ull, sizeof ull); }
    // Widening rules: int and unsigned go out as 4-byte LONG, short as 2-byte WORD and char as 1
    // byte, so a reader must use the same widths.
    CArchive& operator<<(int i) { return *this << (LONG)i; }
    CArchive& operator<<(short w) { return *this << (WORD)w; }
    CArchive& operator<<(char ch) { return *this << (BYTE)ch; }
    CArchive& operator<<(unsigned u) { return *this << (LONG)u; }

    CArchive& operator>>(BYTE& by) { return ReadRaw(&by, sizeof by); }
    CArchive& operator>>(WORD& w) { return ReadRaw(&w, sizeof w); }
    CArchive& operator>>(LONG& l) { return ReadRaw(&l, sizeof l); }
    CArchive& operator>>(DWORD& dw) { return ReadRaw(&dw, sizeof dw); }
    CArchive& operator>>(float& f) { return ReadRaw(&f, sizeof f); }
    CArchive& operator>>(double& d) { return ReadRaw(&d, sizeof d); }
    CArchive& operator>>(LONGLONG& ll) { return ReadRaw(&ll, sizeof ll); }
    CArchive& operator>>(ULONGLONG& ull) { return ReadRaw(&ull, sizeof ull); }
    // These four are declared out of line, while the others above read their bytes directly.
    CArchive& operator>>(int& i);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(unsigned& u);

    friend CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
    friend CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
    friend CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);

    // Strings: length u8 (< 0xFF), or 0xFF + u16 (< 0xFFFE), or 0xFF 0xFFFF + u32; then the bytes.
    friend CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
    // For example, a 300-byte string is stored as FF 2C 01 followed by the 300 bytes; a 255-byte
    // string already needs the FF escape, since the one-byte form must be below 0xFF.
    friend CArchive& AFXAPI operator>>(CArchive& ar, CString& string);

    CString m_strFileName;

private:
    // Copying and assignment are deleted, so each archive keeps sole use of its buffer and maps.
    CArchive(const CArchive&) = delete;
    void operator=(const CArchive&) = delete;

    CArchive& WriteRaw(const void* p, UINT n);
    CArchive& ReadRaw(void* p, UINT n);
    void FillBuffer(UINT nBytesNeeded);
    void WriteBuffer();
    void CheckCount();

    // The tables of classes and objects seen so far; only a pointer is kept, so the header does
    // not need the layout.
    struct Maps;
    UINT m_nMode;
    // Set when the caller passed lpBuf, so the buffer is not the archive's own.
    BOOL m_bUserBuf;
    int m_nBufSize;
    CFile* m_pFile;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    // Buffered bytes lie between m_lpBufStart and m_lpBufMax; m_lpBufCur is the next byte to read
    // or write.
    BYTE* m_lpBufStart;
    // Returned by GetObjectSchema while an object is being loaded.
    UINT m_nObjectSchema;
    // The next index handed out in the class and object maps.
    UINT m_nMapCount;
    Maps* m_pMaps;
};
