// RecordingTree: a host's document tree that records what the whiteboard library tells it, and on which
// thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "IWBFileListSink.h"

// Each callback becomes one line in calls, built from the callback name and its arguments joined
// by spaces. The thread it ran on goes to threads at the same index.
class RecordingTree : public IWBFileListSink
{
public:
    // A typed copy of each add, kept alongside its text line.
    struct Added
    {
        // These flags tell a NULL pointer apart from a title or path that is literally the text
        // NULL, since both give the same string.
        bool bId, bParent, bPath;
        std::string strId, strParent;
        DWORD dwAccess;
        int nKind, nZero;
        WORD wCount;
        DWORD dwValue1, dwValue2;
        std::string strTitle, strPath;
    };
    std::vector<std::string> calls;
    std::vector<DWORD> threads;
    std::vector<Added> added;

    // Exactly sixteen bytes are copied, so zero bytes inside an id are kept. NULL becomes the text
    // NULL.
    static std::string Id(const BYTE* p) { return p == NULL ? "NULL" : std::string((const char*)p, 16); }
    static std::string Text(const char* p) { return p == NULL ? "NULL" : std::string(p); }

    void OnItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero, WORD wCount,
                     DWORD v1, DWORD v2, const char* pszTitle, const char* pszPath) override
    {
        added.push_back(Added{pId != NULL, pParentId != NULL, pszPath != NULL, Id(pId), Id(pParentId), dwAccess,
                              nKind, nZero, wCount, v1, v2, Text(pszTitle), Text(pszPath)});
        Note("added " + Id(pId) + " " + std::to_string(dwAccess) + " " + std::to_string(nKind) + " " +
             Id(pParentId) + " " + std::to_string(nZero) + " " + std::to_string(wCount) + " " + std::to_string(v1) +
             " " + std::to_string(v2) + " " + Text(pszTitle) + " " + Text(pszPath));
    }
    void OnItemDeleted(const BYTE* pId) override { Note("deleted " + Id(pId)); }
    void OnItemRenamed(const BYTE* pId, const char* pszName) override
    {
        Note("renamed " + Id(pId) + " " + Text(pszName));
    }
    void OnItemMoved(const BYTE* pId, const BYTE* pOld, const BYTE* pNew) override
    {
        Note("moved " + Id(pId) + " " + Id(pOld) + " " + Id(pNew));
    }
    void OnListData(const void* pData, int n) override
    {
        // The text is built from exactly n bytes. A non-NULL pointer with n equal to zero gives
        // "list " with nothing after the space.
        Note("list " + (pData == NULL ? std::string("NULL") : std::string((const char*)pData, n)));
    }

private:
    // Both vectors are appended together, so calls and threads always stay the same length and
    // aligned.
    void Note(const std::string& s)
    {
        calls.push_back(s);
        threads.push_back(::GetCurrentThreadId());
    }
};
