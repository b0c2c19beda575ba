// CFileTrsMgr: the whiteboard's file-store interface as the host's shared-document tree calls it.
#pragma once

#include <afx.h>

#include "IWBFileListSink.h"
#include "WBStoredFileItem.h"

// Every request is answered later through the list sink. Slot order is fixed (12 operations, then the
// destructor): the host and the library are built separately. Ids are 16 bytes.
class CFileTrsMgr
{
public:
    virtual int SetListSink(IWBFileListSink* pSink) = 0;
    // Asks for a local file and shares it.
    virtual BOOL BrowseAndShare() = 0;
    virtual BOOL ShareFile(CString strPath) = 0;
    // bOpen: opens the document as a board; else uploads the local file into the store under pFileId.
    virtual BOOL OpenOrShareFile(const BYTE* pFileId, const char* pszPath, int nFlag, BYTE bOpen, int nValue) = 0;
    virtual BOOL CloseActiveDoc() = 0;
    virtual int RenameItem(const BYTE* pId, const char* pszName) = 0;
    virtual int DeleteItem(const BYTE* pId) = 0;
    virtual int MoveItem(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) = 0;
    virtual int NewFolder(const BYTE* pParentId, const char* pszName) = 0;
    // Shows the stored document as a board, fetching its pages when needed.
    virtual BOOL OpenStoredDoc(const WBStoredFileItem* pItem) = 0;
    virtual BOOL RefreshList() = 0;
    virtual void GetDocTitle(CString* pTitle) = 0;
    virtual ~CFileTrsMgr() {}
};
