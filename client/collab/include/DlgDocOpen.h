// CDlgDocOpen: the shared-document open dialog: an empty hidden window until it is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgDocOpen : public CShellPanel
{
public:
    explicit CDlgDocOpen(CWnd* pParent);
    enum
    {
        IDD = 408
    };

    void ReloadSkin();
    void UpdateTexts();
};
