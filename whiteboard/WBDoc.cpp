// CWBDoc: pages, objects, page images and the .vwb document file; object ids and picture sizes.
#include "WBDoc.h"

#include "DrawObjFactory.h"
#include "WBUtil.h"

#include <ScopedGuards.h>
#include <SkinConfig.h>

#include <afxcoll.h>

#include <ole2.h>
#include <olectl.h>

#include <algorithm>
#include <new>
#include <set>

namespace
{
// Five bytes without a terminator, written and compared by sizeof, so no NUL goes into the file.
const char kMagic[5] = {'W', 'B', 'D', 'O', 'C'};
// Each page takes at least an empty object list (2 bytes) and an image length (4 bytes) in the file.
const ULONGLONG kMinBytesPerPage = 6;

LONG g_nNextObjectCounter = 0;
LONG g_nNextImageName = 0;

// Opens a new page image file under a name no other document, load or process uses.
HANDLE CreateUniqueImageFile(DWORD dwTick, int nPage, CString& strPath)
{
    // Up to 100 names are tried. CREATE_NEW refuses a name that exists, which only moves on to the
    // next counter value; any other failure, or running out of tries, returns
    // INVALID_HANDLE_VALUE.
    for (int nTry = 0; nTry < 100; nTry++)
    {
        strPath.Format("%s\\%lu_%lu_%ld_%d", (LPCSTR)g_strWBTempDir, (unsigned long)dwTick,
                       (unsigned long)GetCurrentProcessId(), InterlockedIncrement(&g_nNextImageName), nPage);
        HANDLE h = CreateFileA(strPath, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    return INVALID_HANDLE_VALUE;
}
} // namespace

DWORD NewObjectId()
{
    DWORD c = (DWORD)InterlockedIncrement(&g_nNextObjectCounter) - 1;
    // The parts overlap and wrap in 32 bits: tick 0x12345, thread 0x10 and counter 3 give
    // 0x23450000 + 0x1000 + 3 = 0x23451003.
    return (GetTickCount() << 16) + (GetCurrentThreadId() << 8) + c;
}

BOOL GetPictureSize(LPCSTR lpszPath, SIZE& size)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    int nWide = MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, NULL, 0);
    if (nWide <= 0)
        return FALSE;
    std::vector<WCHAR> wide(nWide);
    MultiByteToWideChar(CP_ACP, 0, lpszPath, -1, wide.data(), nWide);
    IPicture* pPicture = NULL;
    HRESULT hr = OleLoadPicturePath(wide.data(), NULL, 0, 0, IID_IPicture, (void**)&pPicture);
    if (FAILED(hr) || pPicture == NULL)
        return FALSE;
    // HIMETRIC sizes, in hundredths of a millimetre; a failed get_Width or get_Height leaves 0.
    OLE_XSIZE_HIMETRIC cx = 0;
    OLE_YSIZE_HIMETRIC cy = 0;
    pPicture->get_Width(&cx);
    pPicture->get_Height(&cy);
    pPicture->Release();
    HDC hScreen = GetDC(NULL);
    int dpiX = GetDeviceCaps(hScreen, LOGPIXELSX), dpiY = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(NULL, hScreen);
    // An inch is 2540 HIMETRIC, rounded to the nearest pixel: at 96 dpi a width of 26458 gives
    // (2539968 + 1270) / 2540 = 1000 pixels.
    size.cx = (LONG)(((long long)dpiX * cx + 1270) / 2540);
    size.cy = (LONG)(((long long)dpiY * cy + 1270) / 2540);
    return TRUE;
}

CString GetFileExt(LPCSTR lpszPath)
{
    CString strPath(lpszPath != NULL ? lpszPath : "");
    // No dot gives an empty extension; otherwise the result is the text after the last dot, in
    // lower case, so "Page.VWB" gives "vwb".
    int nDot = strPath.ReverseFind('.');
    if (nDot < 0)
        return CString();
    CString strExt = strPath.Mid(nDot + 1);
    strExt.MakeLower();
    return strExt;
}

CString GetFileTitle(LPCSTR lpszPath)
{
    CString strName(lpszPath != NULL ? lpszPath : "");
    // ReverseFind gives -1 when there is no separator, so Mid(0) keeps the whole name;
    // C:\a\pic.v1.png gives "pic.v1".
    int nSlash = std::max(strName.ReverseFind('\\'), strName.ReverseFind('/'));
    strName = strName.Mid(nSlash + 1);
    int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}

CWBDoc::CWBDoc() : m_nPageCount(0), m_sizePage{1050, 1280}, m_bImagesCarried(FALSE)
{
    InitializeCriticalSection(&m_cs);
}

CWBDoc::~CWBDoc()
{
    Clear();
    DeleteCriticalSection(&m_cs);
}

void CWBDoc::ClearPages()
{
    // Objects belong to their page and are deleted here; every caller shown holds m_cs. Image
    // files named by pages stay on disk.
    for (auto& page : m_pages)
    {
        for (POSITION pos = page->m_objects.GetHeadPosition(); pos != NULL;)
            delete page->m_objects.GetNext(pos);
        page->m_objects.RemoveAll();
    }
    m_pages.clear();
    m_nPageCount = 0;
}

void CWBDoc::Clear()
{
    CScopedLock lock(m_cs);
    ClearPages();
}

bool CWBDoc::MakePages(int nCount)
{
    try
    {
        // Old entries are dropped without deleting their objects, so callers clear pages first.
        // m_nPageCount is left to the caller; on allocation failure the list is left empty.
        m_pages.clear();
        m_pages.reserve(nCount);
        for (int i = 0; i < nCount; i++)
            m_pages.emplace_back(new WBPage);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        m_pages.clear();
        return false;
    }
}

BOOL CWBDoc::Open(int nCount, const CString* pPaths)
{
    // A NULL path array makes the blank board. A first path with extension vwb loads a saved
    // document, and further paths are ignored. Otherwise each path is one page's image.
    Clear();
    if (pPaths == NULL)
        return InitBlank();
    if (nCount > 0 && GetFileExt(pPaths[0]) == "vwb")
    {
        m_strPath = pPaths[0];
        return Load(pPaths[0]);
    }
    return InitFromImages(nCount, pPaths);
}

BOOL CWBDoc::InitBlank()
{
    CScopedLock lock(m_cs);
    ClearPages();
    // BLANK_PAGES pages are always allocated; the configured count only sets how many are visible,
    // clamped to 0..BLANK_PAGES, so a negative setting shows none.
    if (!MakePages(BLANK_PAGES))
        return FALSE;
    int nPages =
        (int)GetPrivateProfileIntA("AudioConfig", "wMaxWBPages", DEFAULT_BLANK_PAGES, g_strConfigIni);
    m_nPageCount = nPages < 0 ? 0 : std::min(nPages, (int)BLANK_PAGES);
    return TRUE;
}

BOOL CWBDoc::InitFromImages(int nCount, const CString* pPaths)
{
    CScopedLock lock(m_cs);
    ClearPages();
    if (nCount <= 0 || nCount > MAX_PAGES || pPaths == NULL || !MakePages(nCount))
        return FALSE;
    m_nPageCount = nCount;
    // The page size comes from the first image alone. If that image cannot be read, the call fails
    // with the pages still allocated and counted. An empty first path keeps the current size.
    if (!pPaths[0].IsEmpty())
    {
        SIZE size;
        if (!GetPictureSize(pPaths[0], size))
            return FALSE;
        m_sizePage = size;
    }
    for (int i = 0; i < nCount; i++)
        if (!pPaths[i].IsEmpty())
            m_pages[i]->m_strImagePath = pPaths[i];
    return TRUE;
}

BOOL CWBDoc::InitRemote(int nPageCount, WORD wImageCount, const BYTE* pFileId)
{
    Clear();
    CScopedLock lock(m_cs);
    if (nPageCount <= 0 || nPageCount > MAX_PAGES || !MakePages(nPageCount))
        return FALSE;
    m_nPageCount = nPageCount;
    if (wImageCount == 0 || pFileId == NULL)
        return TRUE;
    GUID guid;
    // pFileId is read as 16 bytes of GUID; its text, 36 characters plus the terminator, names the
    // images.
    memcpy(&guid, pFileId, sizeof guid);
    char szId[37];
    GuidToText(guid, szId, sizeof szId);
    // Only the first wImageCount pages, capped at the page count, get a path of the form <temp
    // dir>\<id>_<index>; the files are not made here.
    for (int i = 0; i < wImageCount && i < nPageCount; i++)
        m_pages[i]->m_strImagePath.Format("%s\\%s_%d", (LPCSTR)g_strWBTempDir, szId, i);
    return TRUE;
}

void CWBDoc::AddObj(int nPage, CDrawObj* pObj)
{
    CScopedLock lock(m_cs);
    // Pages beyond the visible count and NULL objects are refused, and a refused object stays the
    // caller's. An added object is owned by its page and deleted with it.
    if (nPage < 0 || nPage >= m_nPageCount || nPage >= (int)m_pages.size() || pObj == NULL)
        return;
    m_pages[nPage]->m_objects.AddTail(pObj);
}

CDrawObj* CWBDoc::RemoveObj(int nPage, DWORD dwId)
{
    CScopedLock lock(m_cs);
    if (nPage < 0 || nPage >= m_nPageCount || nPage >= (int)m_pages.size())
        return NULL;
    CList<CDrawObj*, CDrawObj*>& objects = m_pages[nPage]->m_objects;
    for (POSITION pos = objects.GetHeadPosition(); pos != NULL;)
    {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt. The first match
        // is unlinked and handed back, no longer owned by the page.
        POSITION posThis = pos;
        CDrawObj* pObj = objects.GetNext(pos);
        if (pObj->GetObjectId() == dwId)
        {
            objects.RemoveAt(posThis);
            return pObj;
        }
    }
    return NULL;
}

CDrawObj* CWBDoc::FindObj(int nPage, DWORD dwId)
{
    CScopedLock lock(m_cs);
    if (nPage < 0 || nPage >= m_nPageCount || nPage >= (int)m_pages.size())
        return NULL;
    CList<CDrawObj*, CDrawObj*>& objects = m_pages[nPage]->m_objects;
    for (POSITION pos = objects.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = objects.GetNext(pos);
        if (pObj->GetObjectId() == dwId)
            return pObj;
    }
    return NULL;
}

WBPage* CWBDoc::GetPage(int nIndex)
{
    // m_pages can hold more pages than are visible (InitBlank), so both bounds are checked.
    if (nIndex < 0 || nIndex >= m_nPageCount || nIndex >= (int)m_pages.size())
        return NULL;
    return m_pages[nIndex].get();
}

int CWBDoc::GetImagePageCount()
{
    int n = 0;
    for (int i = 0; i < m_nPageCount && i < (int)m_pages.size(); i++)
        if (!m_pages[i]->m_strImagePath.IsEmpty())
            n++;
    return n;
}

void CWBDoc::GetImagePaths(CString* pPaths, int n)
{
    for (int i = 0; pPaths != NULL && i < n && i < m_nPageCount && i < (int)m_pages.size(); i++)
        pPaths[i] = m_pages[i]->m_strImagePath;
}

int CWBDoc::GetObjectCount()
{
    CScopedLock lock(m_cs);
    int n = 0;
    for (auto& page : m_pages)
        n += (int)page->m_objects.GetCount();
    return n;
}

int CWBDoc::GetTotalBlobSize()
{
    CScopedLock lock(m_cs);
    int n = 0;
    for (auto& page : m_pages)
        for (POSITION pos = page->m_objects.GetHeadPosition(); pos != NULL;)
            n += (int)page->m_objects.GetNext(pos)->WriteBlob(NULL, 0);
    return n;
}

BOOL CWBDoc::SaveAs(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    CFile file;
    if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    BOOL bResult = TRUE;
    try
    {
        CArchive ar(&file, CArchive::store, ARCHIVE_BUFFER);
        {
            CScopedLock lock(m_cs);
            Store(ar);
            // One image entry per visible page follows the object lists; bResult stays TRUE only
            // if every image was copied whole.
            if (m_nPageCount > 0 && !m_pages.empty())
                for (int i = 0; i < m_nPageCount && i < (int)m_pages.size(); i++)
                    bResult &= WriteImage(ar, m_pages[i]->m_strImagePath);
        }
        // The archive is closed before the file so that its buffer reaches the file; an exception
        // in either gives FALSE.
        ar.Close();
        file.Close();
    }
    catch (CException* e)
    {
        e->Delete();
        bResult = FALSE;
    }
    catch (const std::bad_alloc&)
    {
        bResult = FALSE;
    }
    m_strPath = lpszPath;
    return bResult;
}

// "WBDOC", the page count and one object list per page; the images follow (WriteImage).
void CWBDoc::Store(CArchive& ar)
{
    // A document with no pages writes nothing, leaving an empty file that Load refuses for its
    // missing magic.
    if (m_pages.empty() || m_nPageCount <= 0)
        return;
    ar.Write(kMagic, sizeof kMagic);
    ar << (DWORD)m_nPageCount;
    for (int i = 0; i < m_nPageCount && i < (int)m_pages.size(); i++)
    {
        // The pointers are copied into a CObList so that its Serialize writes the count and each
        // object through the archive; RemoveAll then drops only the copies.
        CObList list(10);
        CList<CDrawObj*, CDrawObj*>& objects = m_pages[i]->m_objects;
        for (POSITION pos = objects.GetHeadPosition(); pos != NULL;)
            list.AddTail(objects.GetNext(pos));
        list.Serialize(ar);
        list.RemoveAll();
    }
}

// One image entry: the file's length and bytes, or 0 when there is no readable image. FALSE when the file
// gave fewer bytes than its length said: the entry is then filled up with zeros so the document stays whole.
BOOL CWBDoc::WriteImage(CArchive& ar, const CString& strPath)
{
    CFileStatus status;
    CFile image;
    // A missing or unopenable file, or one over 4 GiB, becomes a zero-length entry, which loading
    // reads as a page without an image.
    if (strPath.IsEmpty() || !CFile::GetStatus(strPath, status) || status.m_size > 0xFFFFFFFFull ||
        !image.Open(strPath, CFile::modeRead | CFile::shareDenyWrite))
    {
        ar << (DWORD)0;
        return TRUE;
    }
    DWORD dwLength = (DWORD)status.m_size;
    ar << dwLength;
    std::vector<BYTE> chunk(IMAGE_CHUNK);
    DWORD dwDone = 0;
    while (dwDone < dwLength)
    {
        UINT nWant = (UINT)std::min((DWORD)IMAGE_CHUNK, dwLength - dwDone);
        UINT nRead = image.Read(chunk.data(), nWant);
        if (nRead == 0)
            break;
        ar.Write(chunk.data(), nRead);
        dwDone += nRead;
    }
    if (dwDone == dwLength)
        return TRUE;
    // The header already promised dwLength bytes, so zeros make up the rest and the next entry
    // starts where a reader expects it.
    memset(chunk.data(), 0, chunk.size());
    while (dwDone < dwLength)
    {
        UINT n = (UINT)std::min((DWORD)IMAGE_CHUNK, dwLength - dwDone);
        ar.Write(chunk.data(), n);
        dwDone += n;
    }
    return FALSE;
}

BOOL CWBDoc::Load(LPCSTR lpszPath)
{
    if (lpszPath == NULL || *lpszPath == '\0')
        return FALSE;
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    // m_extracted lists the image files this load creates, so that a failure can delete them.
    m_strPath = lpszPath;
    m_extracted.clear();
    BOOL bResult = FALSE;
    try
    {
        CArchive ar(&file, CArchive::load, ARCHIVE_BUFFER);
        {
            CScopedLock lock(m_cs);
            bResult = LoadFrom(ar, file.GetLength());
        }
        ar.Close();
        file.Close();
    }
    catch (CException* e)
    {
        e->Delete();
        bResult = FALSE;
    }
    catch (const std::bad_alloc&)
    {
        bResult = FALSE;
    }
    if (!bResult)
        DeleteExtractedImages();
    m_extracted.clear();
    return bResult;
}

// A load that failed leaves no page image behind in the temporary directory: the files it made are
// deleted and the pages that named them are left without an image.
void CWBDoc::DeleteExtractedImages()
{
    CScopedLock lock(m_cs);
    for (const CString& strPath : m_extracted)
    {
        // Each file is deleted, and any page naming it loses its path; m_bImagesCarried is cleared
        // only when this load had made files.
        DeleteFileA(strPath);
        for (auto& page : m_pages)
            if (page->m_strImagePath == strPath)
                page->m_strImagePath.Empty();
    }
    if (!m_extracted.empty())
        m_bImagesCarried = FALSE;
}

BOOL CWBDoc::LoadFrom(CArchive& ar, ULONGLONG nFileLength)
{
    char magic[sizeof kMagic];
    // Refused before ClearPages, so a file without the magic leaves the current pages as they
    // were.
    if (ar.Read(magic, sizeof magic) != sizeof magic || memcmp(magic, kMagic, sizeof magic) != 0)
        return FALSE;
    LONG nPages;
    // The count is written as a DWORD but read signed, so a value with the top bit set is
    // negative.
    ar >> nPages;
    ClearPages();
    if (nPages <= 0)
        return TRUE;
    // A count the file cannot hold is refused before anything is allocated.
    ULONGLONG nLeft = nFileLength > sizeof kMagic + 4 ? nFileLength - sizeof kMagic - 4 : 0;
    if (nPages > MAX_PAGES || (ULONGLONG)nPages * kMinBytesPerPage > nLeft)
        return FALSE;
    if (!MakePages(nPages))
        return FALSE;
    m_nPageCount = nPages;

    // Collects every object read across all pages; a repeated reference in an archive yields the
    // same pointer, which is how shared objects are found.
    std::set<CDrawObj*> read;
    for (int i = 0; i < nPages; i++)
        ReadObjectList(ar, m_pages[i].get(), read);
    // Images follow all the object lists; the page size comes from the first page's image when it
    // loads.
    ReadImages(ar);
    if (!m_pages[0]->m_strImagePath.IsEmpty())
    {
        SIZE size;
        if (GetPictureSize(m_pages[0]->m_strImagePath, size))
            m_sizePage = size;
    }
    return TRUE;
}

// An object list of draw objects only. An entry that names an object read before would make two pages own
// one object: such a file is refused.
void CWBDoc::ReadObjectList(CArchive& ar, WBPage* pPage, std::set<CDrawObj*>& read)
{
    DWORD nCount = ar.ReadCount();
    for (DWORD n = 0; n < nCount; n++)
    {
        // ReadObject throws for a class not derived from CDrawObj. An object that IsDrawObjClass
        // rejects is deleted before throwing, since no page holds it yet.
        CDrawObj* pObj = (CDrawObj*)ar.ReadObject(RUNTIME_CLASS(CDrawObj));
        if (pObj == NULL)
            continue;
        if (!IsDrawObjClass(pObj->GetRuntimeClass()))
        {
            delete pObj;
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        // A repeat is not deleted: the page that took it first owns it and frees it when pages are
        // cleared.
        if (!read.insert(pObj).second)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        pPage->m_objects.AddTail(pObj);
    }
}

// The page images, copied into new files of the temporary directory.
void CWBDoc::ReadImages(CArchive& ar)
{
    // One tick names all images of this load; the counter and the page index keep the names apart.
    DWORD dwTick = GetTickCount();
    std::vector<BYTE> chunk(IMAGE_CHUNK);
    for (int i = 0; i < m_nPageCount; i++)
    {
        DWORD dwLength;
        ar >> dwLength;
        if (dwLength == 0)
            continue;
        CString strPath;
        HANDLE hFile = CreateUniqueImageFile(dwTick, i, strPath);
        // If no file can be made, this image and the later ones are left unread, and the load
        // still succeeds.
        if (hFile == INVALID_HANDLE_VALUE)
            return;
        // Recorded before any byte is written, so a failed load deletes this file too.
        m_extracted.push_back(strPath);
        m_pages[i]->m_strImagePath = strPath;
        m_bImagesCarried = TRUE;
        DWORD dwDone = 0;
        bool bWhole = true;
        while (dwDone < dwLength)
        {
            UINT nWant = (UINT)std::min((DWORD)IMAGE_CHUNK, dwLength - dwDone);
            UINT nRead = ar.Read(chunk.data(), nWant);
            DWORD dwWritten = 0;
            if (nRead != 0)
                WriteFile(hFile, chunk.data(), nRead, &dwWritten, NULL);
            dwDone += nRead;
            // A short read means the archive ran out: the partly written file stays this page's
            // image, and later pages get none.
            if (nRead < nWant)
            {
                bWhole = false;
                break;
            }
        }
        CloseHandle(hFile);
        if (!bWhole)
            return;
    }
}
