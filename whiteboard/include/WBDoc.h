// CWBDoc: the content of one board: pages of draw objects over page images, and the .vwb document file.
#pragma once

#include "WBPage.h"

#include <memory>
#include <set>
#include <vector>

class CWBDoc
{
public:
    CWBDoc();
    virtual ~CWBDoc();

    enum
    {
        BLANK_PAGES = 100, // pages a blank board has room for
        DEFAULT_BLANK_PAGES = 10,
        MAX_PAGES = 0xFFFF,   // the most pages a board can have (its page count travels as 16 bits)
        IMAGE_CHUNK = 0xC000, // image bytes are copied in pieces of this size
        ARCHIVE_BUFFER = 4096,
    };

    // Clear, then: no paths: a blank board; a first path ending in ".vwb" (any case): that document;
    // otherwise one page per image path.
    BOOL Open(int nCount, const CString* pPaths);
    BOOL InitBlank();
    BOOL InitFromImages(int nCount, const CString* pPaths);
    // Empty pages whose images will arrive as "<temp dir>\<file id text>_<page>".
    BOOL InitRemote(int nPageCount, WORD wImageCount, const BYTE* pFileId);
    BOOL Load(LPCSTR lpszPath);
    BOOL SaveAs(LPCSTR lpszPath);
    void Clear();

    void AddObj(int nPage, CDrawObj* pObj);
    // Unlinks the first object with that id and hands it to the caller.
    CDrawObj* RemoveObj(int nPage, DWORD dwId);
    CDrawObj* FindObj(int nPage, DWORD dwId);
    WBPage* GetPage(int nIndex);
    int GetPageCount() const { return m_nPageCount; }
    SIZE GetPageSize() const { return m_sizePage; }
    int GetImagePageCount();
    void GetImagePaths(CString* pPaths, int n);
    int GetObjectCount();
    int GetTotalBlobSize();
    const CString& GetPath() const { return m_strPath; }
    BOOL HasCarriedImages() const { return m_bImagesCarried; }

    // The lock over the page lists, for callers that walk them (the view packing all objects).
    CRITICAL_SECTION& GetLock() { return m_cs; }

protected:
    void ClearPages();
    bool MakePages(int nCount);
    void Store(CArchive& ar);
    BOOL LoadFrom(CArchive& ar, ULONGLONG nFileLength);
    void ReadObjectList(CArchive& ar, WBPage* pPage, std::set<CDrawObj*>& read);
    void ReadImages(CArchive& ar);
    BOOL WriteImage(CArchive& ar, const CString& strPath);
    void DeleteExtractedImages();

    std::vector<std::unique_ptr<WBPage>> m_pages;
    int m_nPageCount;
    SIZE m_sizePage;
    CString m_strPath;
    CRITICAL_SECTION m_cs;
    BOOL m_bImagesCarried;
    // The page image files the running Load made.
    std::vector<CString> m_extracted;
};

// A new object id: (tick << 16) + (thread id << 8) + a process-wide counter, wrapping in 32 bits.
DWORD NewObjectId();
// The size of a picture file in screen pixels; FALSE when it cannot be loaded as a picture.
BOOL GetPictureSize(LPCSTR lpszPath, SIZE& size);
// The text after the last '.', lower-cased; empty without a '.'.
CString GetFileExt(LPCSTR lpszPath);
// The file name without directory and extension.
CString GetFileTitle(LPCSTR lpszPath);
