// ICmdFileTrs: what the whiteboard's command channel hands to the file transfer manager.
#pragma once

#include <windows.h>

// Upload replies and the file-store replies, called on the command thread. The relays mirror the
// shared-document tree's list sink: a NULL first argument means the server refused the request.
// Names and paths are zero-terminated copies that live for the call.
class ICmdFileTrs
{
public:
    virtual void OnUploadRefused(WORD wRequest) = 0;
    virtual void OnUploadAccepted(WORD wRequest, const BYTE* pFileId, const char* pszServerPath,
                                  DWORD dwAccess) = 0;
    virtual void RelayItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                                WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                                const char* pszServerPath) = 0;
    virtual void RelayItemDeleted(const BYTE* pId) = 0;
    virtual void RelayItemRenamed(const BYTE* pId, const char* pszName) = 0;
    virtual void RelayItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) = 0;
    virtual void RelayListData(const void* pData, int nLength) = 0;

protected:
    ~ICmdFileTrs() {}
};
