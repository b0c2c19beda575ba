// IWBFileListSink: the host's shared-document tree, told what the meeting's file store answered.
#pragma once

#include <windows.h>

// Called on the host's user-interface thread. A NULL first argument means the server refused the request.
// Slot order is fixed: the host and the library are built separately.
class IWBFileListSink
{
public:
    // Kind 1: a new folder (id, 0, 1, parent, 0, 0, 0, 0, name, NULL); kind 2: an upload whose transfer has
    // started (file id, access value, 2, parent folder, 0, file count, page width, page height, title,
    // server path); kind 2 with everything empty but the title: the upload failed.
    virtual void OnItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                             WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                             const char* pszServerPath) = 0;
    virtual void OnItemDeleted(const BYTE* pId) = 0;
    virtual void OnItemRenamed(const BYTE* pId, const char* pszName) = 0;
    virtual void OnItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) = 0;
    // The whole file-store list once all its chunks arrived (NULL, 0 on failure).
    virtual void OnListData(const void* pData, int nLength) = 0;

protected:
    ~IWBFileListSink() {}
};
