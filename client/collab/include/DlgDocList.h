// CDlgDocList: the shared-document list panel: rights and refreshes recorded, no document tree yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfSinks.h"
#include "ShellPanel.h"

class CDlgDocList : public CShellPanel
{
public:
    explicit CDlgDocList(uint32_t dwConfID, CWnd* pParent);
    enum
    {
        IDD = 130
    };

    void SetOwnerCallback(IDocListEvent* pSink);
    void SetFileTrsMgr(void* pManager);
    void EnableOperate(BOOL bEnable, BOOL bRefresh);
    void RefreshList();
    void ReloadSkin();
    void UpdateTexts();

    uint32_t m_dwConfID;
    IDocListEvent* m_pOwner = NULL;
};
