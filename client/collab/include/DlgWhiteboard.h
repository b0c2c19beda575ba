// CDlgWhiteboard: the whiteboard host panel: login and rights recorded, no whiteboard library yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfSinks.h"
#include "ShellPanel.h"

class CDlgWhiteboard : public CShellPanel
{
public:
    explicit CDlgWhiteboard(CWnd* pParent);
    enum
    {
        IDD = 131
    };

    void SetStatusSink(IDocDbEvent* pSink);
    int Login(const char* pszServer, uint16_t wPort, uint32_t dwConfID, uint32_t dwUserNumber, uint32_t dwPassword, const char* pszFileServer, uint16_t wFilePort);
    void Logout();
    void* GetFileTrsMgr();
    void EnableOperate(BOOL bEnable);
    void EnablePointerSync(BOOL bEnable);
    void ReloadSkin();
    // A page key (Page Up or Down) that the desktop hook reported: turns the page.
    void OnHookKey(UINT nVirtualKey);

    IDocDbEvent* m_pStatusSink = NULL;
};
