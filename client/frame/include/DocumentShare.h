// CDocumentShare: the main window's document share: the check before a new document, the document open
// dialog shown, and its choice carried out on the whiteboard and the document list.
#pragma once

#include <afxwin.h>
#include "DlgDocOpen.h"

class VMainFrame;

class CDocumentShare : public IDocOpenHost
{
public:
    explicit CDocumentShare(VMainFrame& frame) : m_frame(frame) {}

    // 0 when a conversion or an upload still runs (its dialog is brought forward); otherwise the page images
    // of the program's Temp\WBTemp folder are deleted and 1 comes back.
    int ResetDocumentShare();
    // The menu's document share: the same check, then the document list lets the user pick a local file
    // and shares it. FALSE when the check stopped it or there is no document list.
    BOOL ShareDocument();
    // Resets, centres and shows the document open dialog; FALSE without it.
    BOOL ShowDocumentOpen(BOOL bWhiteboardAllowed);
    // Deletes every "*.jpg" directly in the folder (not in sub-folders); the number deleted.
    static int DeleteWBTempImages(const char* pszFolder);

    // IDocOpenHost
    BOOL GetDocOpenLoginState(uint8_t& bConfMode, uint8_t& bLeadState) override;
    BOOL OpenSharedDocument(const CString& strPath, BOOL bOpen, BOOL bStore) override;

private:
    VMainFrame& m_frame;
};
